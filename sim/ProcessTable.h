#pragma once

#include <QList>
#include <QString>

// The host's processes with the executables they run, read from /proc. The simulated Mac tells its own
// processes from everything else by the executable's path: only what runs from inside a Mac root
// belongs to that Mac.
namespace ProcessTable {

struct Entry {
    qint32 pid = 0;
    // The executable's path; a replaced or deleted file keeps the path it had.
    QString executable;
};

// Every process whose executable can be read (other users' processes are usually left out).
QList<Entry> list();

// The processes among `processes` named `name` whose executable lies inside `root`, in list order.
// The name is the executable's file name, as killall matches it.
QList<qint32> named(const QList<Entry>& processes, const QString& name, const QString& root);

// Every process among `processes` whose executable lies inside `root`.
QList<qint32> inside(const QList<Entry>& processes, const QString& root);

} // namespace ProcessTable
