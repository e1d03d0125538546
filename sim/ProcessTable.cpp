/*
 * Lists processes by resolving each /proc/<pid>/exe link, then filters that list by folder and, in
 * named(), by file name too. The list is a snapshot: a process may have ended by the time a caller
 * uses its pid.
 */
#include "sim/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <unistd.h>

namespace ProcessTable {

namespace {

const QString deletedSuffix = QStringLiteral(" (deleted)");

// The added slash keeps "/tmp/mac2/Dock" out of "/tmp/mac". An empty folder, which
// canonicalFilePath() gives for a root that does not exist, would otherwise match every absolute
// path, and "/" is refused as well.
bool startsWithFolder(const QString& path, const QString& folder) {
    return !folder.isEmpty() && folder != "/" && path.startsWith(folder + "/");
}

// The kernel reports executables by their real path, so a root reached through a symbolic link is
// matched by its real path too.
class RootFolder {
public:
    explicit RootFolder(const QString& root)
        : m_clean(QDir::cleanPath(root)), m_canonical(QFileInfo(m_clean).canonicalFilePath()) {}
    bool contains(const QString& path) const {
        return startsWithFolder(path, m_clean) || startsWithFolder(path, m_canonical);
    }

private:
    QString m_clean;
    QString m_canonical;
};

QString readLink(const QString& path) {
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), buffer.data(), buffer.size());
    // readlink() cuts a long target without an error, so a completely filled buffer counts as a
    // failure rather than as a shortened path.
    if (length <= 0 || length >= buffer.size()) return {};
    return QFile::decodeName(buffer.left(length));
}

} // namespace

QList<Entry> list() {
    QList<Entry> entries;
    const QStringList names = QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool isNumber = false;
        const qint32 pid = name.toInt(&isNumber);
        // /proc also holds folders that are not processes, such as "sys".
        if (!isNumber || pid <= 0) continue;
        QString executable = readLink("/proc/" + name + "/exe");
        // Kernel threads have no executable, and a process may end between the listing and this
        // read.
        if (executable.isEmpty()) continue;
        // The Dock's file may be replaced while it runs (a rebuilt demo Mac); it is still that Mac's Dock.
        if (executable.endsWith(deletedSuffix)) executable.chop(deletedSuffix.size());
        entries.append({pid, executable});
    }
    // The folder names come sorted as text, with "10" before "9"; this puts them in numeric order.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.pid < b.pid; });
    return entries;
}

QList<qint32> named(const QList<Entry>& processes, const QString& name, const QString& root) {
    const RootFolder folder(root);
    QList<qint32> pids;
    // The whole file name must match, including case: "Dock" does not find "Dock Helper".
    for (const Entry& entry : processes)
        if (folder.contains(entry.executable) && QFileInfo(entry.executable).fileName() == name)
            pids.append(entry.pid);
    return pids;
}

QList<qint32> inside(const QList<Entry>& processes, const QString& root) {
    const RootFolder folder(root);
    QList<qint32> pids;
    for (const Entry& entry : processes)
        if (folder.contains(entry.executable)) pids.append(entry.pid);
    return pids;
}

} // namespace ProcessTable
