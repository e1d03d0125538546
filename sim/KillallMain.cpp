// The killall stand-in, installed as <root>/usr/bin/killall: "killall NAME…" sends SIGTERM to the
// processes of that name whose executable lies inside this Mac, and to nothing else on the host.
#include "sim/ProcessTable.h"
#include "sim/SimMac.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList names = app.arguments().mid(1);
    if (names.isEmpty() || names.first().startsWith('-')) {
        std::fprintf(stderr, "uso: killall NOMBRE…\n");
        return 2;
    }
    const platform::MacPaths mac = SimMac::macFor(QCoreApplication::applicationFilePath());
    const QList<ProcessTable::Entry> processes = ProcessTable::list();
    const qint32 self = qint32(::getpid());

    bool signalled = false;
    for (const QString& name : names) {
        for (const qint32 pid : ProcessTable::named(processes, name, mac.root())) {
            if (pid != self && ::kill(pid, SIGTERM) == 0) signalled = true;
        }
    }
    if (!signalled) {
        std::fprintf(stderr, "No matching processes belonging to you were found\n");
        return 1;
    }
    return 0;
}
