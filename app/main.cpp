#include "engine/EngineSelfTest.h"
#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

namespace {

const QString selfTestArgument = QStringLiteral("--probar-motor");

QCoro::Task<> runSelfTest() {
    const bool passed = co_await EngineSelfTest::run();
    QCoreApplication::exit(passed ? 0 : 1);
}

void startSelfTest() {
    runSelfTest();
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quorvane"));

    // Only the engine self-test exists so far; without it there is nothing to do yet.
    if (!app.arguments().mid(1).contains(selfTestArgument)) return 0;

    const std::unique_ptr<platform::Platform> system =
        platform::Platform::makeLinux(platform::MacPaths::fromEnvironment());
    platform::install(system.get());
    // The program's state folder; the self-test writes its report there but does not make it.
    QDir().mkpath(system->paths.applicationSupport() + QStringLiteral("/Quorvane"));

    // From inside the event loop, so that a test that ends without waiting still ends the loop.
    QTimer::singleShot(0, &app, startSelfTest);
    const int status = app.exec();
    platform::install(nullptr);
    return status;
}
