// The simulated Dock: installed as <root>/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock.
#include "sim/SignalPipe.h"
#include "sim/SimDock.h"
#include "sim/SimMac.h"

#include <QCoreApplication>
#include <csignal>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    SignalPipe signalPipe({SIGTERM, SIGINT});
    QObject::connect(&signalPipe, &SignalPipe::received, &app, [] { QCoreApplication::exit(0); });

    // The root comes from where this executable is installed, if it lies in a Mac.
    const platform::MacPaths mac = SimMac::macFor(QCoreApplication::applicationFilePath());
    platform::SteadyClock clock;
    // The Dock holds a reference to the clock, so the clock is declared first and outlives it.
    SimDock dock(mac, SimMac::DockSwitches::read(mac), clock);
    dock.start();
    return app.exec();
}
