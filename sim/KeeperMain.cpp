// quorvane-dock-keeper [<mac root>]: keeps the Dock of a simulated Mac running until SIGTERM or SIGINT.
#include "platform/AtomicFile.h"
#include "sim/DockKeeper.h"
#include "sim/SignalPipe.h"
#include "sim/SimMac.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Exit status when another keeper already keeps this Mac's Dock.
constexpr int alreadyKept = 3;

// Held for the keeper's whole life; the kernel drops it when the process ends, however it ends.
int lockKeeper(const platform::MacPaths& mac) {
    QDir().mkpath(SimMac::simFolder(mac));
    const int fd = ::open(QFile::encodeName(SimMac::keeperLockFile(mac)).constData(),
                          O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void writePid(const platform::MacPaths& mac) {
    platform::writeFileAtomically(SimMac::keeperPidFile(mac),
                                  QByteArray::number(QCoreApplication::applicationPid()) + "\n");
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() > 1 || (arguments.size() == 1 && arguments[0].startsWith('-'))) {
        std::fprintf(stderr, "uso: quorvane-dock-keeper [<raíz del Mac>]\n");
        return 2;
    }
    const platform::MacPaths mac =
        arguments.isEmpty() ? platform::MacPaths::fromEnvironment() : platform::MacPaths(arguments[0]);

    const int lock = lockKeeper(mac);
    if (lock < 0) {
        std::fprintf(stderr, "Dock keeper: ya hay otro que cuida el Dock de %s\n", qPrintable(mac.root()));
        return alreadyKept;
    }
    writePid(mac);

    DockKeeper keeper(mac);
    SignalPipe signalPipe({SIGTERM, SIGINT});
    QObject::connect(&signalPipe, &SignalPipe::received, &app, [&keeper] {
        keeper.stop();
        QCoreApplication::exit(0);
    });
    keeper.start();
    const int status = app.exec();

    QFile::remove(SimMac::keeperPidFile(mac));
    ::close(lock);
    return status;
}
