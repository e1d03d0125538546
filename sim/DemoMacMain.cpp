// quorvane-demo-mac [--force] [<mac root>]: builds a demo Mac, by default at $QUORVANE_MAC_ROOT.
#include "sim/DemoMac.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>

// Exits with 2 on wrong usage, 1 when the build reports a problem, and 0 both for a newly built
// Mac and for a refreshed one.
int main(int argc, char** argv) {
    // The icons are drawn off screen; the tool never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin inside this constructor, so the variable has to be in the
    // environment before this line.
    QGuiApplication app(argc, argv);

    DemoMac::Options options;
    QStringList roots;
    bool unknownOption = false;
    for (const QString& argument : app.arguments().mid(1)) {
        if (argument == QLatin1String("--force"))
            options.force = true;
        else if (argument.startsWith('-'))
            unknownOption = true;
        else
            roots.append(argument);
    }
    // Checked after the whole command line is read, so --force may stand before or after the root,
    // and nothing is built when the usage is wrong.
    if (unknownOption || roots.size() > 1) {
        std::fprintf(stderr, "uso: quorvane-demo-mac [--force] [<raíz del Mac>]\n");
        return 2;
    }
    const platform::MacPaths mac =
        roots.isEmpty() ? platform::MacPaths::fromEnvironment() : platform::MacPaths(roots[0]);
    // The tools are looked for beside this executable, so the working directory does not matter.
    const QString here = QCoreApplication::applicationDirPath();
    const DemoMac::Tools tools{here + "/quorvane-dock", here + "/quorvane-killall"};

    const DemoMac::Result result = DemoMac::build(mac, tools, options);
    if (!result.outcome) {
        std::fprintf(stderr, "quorvane-demo-mac: %s\n", qPrintable(result.problem));
        return 1;
    }
    if (*result.outcome == DemoMac::Outcome::built)
        std::printf("Mac de demostración listo en %s\n", qPrintable(mac.root()));
    else
        std::printf("El Mac de demostración ya existe en %s (herramientas al día)\n", qPrintable(mac.root()));
    return 0;
}
