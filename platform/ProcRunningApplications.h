#pragma once

#include "platform/MacPaths.h"
#include "platform/RunningApplications.h"

#include <QDateTime>
#include <QHash>
#include <sys/types.h>

namespace platform {

// The running applications of one Mac root, found in /proc: a process whose executable lies at
// "X.app/Contents/MacOS/<name>" belongs to the bundle "X.app", whose Contents/Info.plist names its
// identifier. Bundles outside the root do not count, so two simulated Macs never see each other's Dock.
class ProcRunningApplications final : public RunningApplications {
public:
    explicit ProcRunningApplications(MacPaths paths, QString procFolder = QStringLiteral("/proc"));

    // Ascending process ids.
    QList<qint32> processIDs(const QString& bundleID) const override;

    // The bundle that an executable at `executablePath` belongs to, or nothing.
    static std::optional<QString> bundleOfExecutable(const QString& executablePath);

private:
    bool insideRoot(const QString& path) const;
    std::optional<QString> bundleIdentifier(const QString& bundlePath) const;

    struct CachedIdentifier {
        QDateTime infoModified;
        QString identifier;
    };

    MacPaths m_paths;
    QString m_procFolder;
    mutable QHash<QString, CachedIdentifier> m_identifiers; // by bundle path
    // The processes of the last look that have no executable: kernel threads and processes that are
    // ending, neither of which ever becomes an application, by id, with the inode number of their folder.
    // Most processes of a machine are kernel threads, and a restart looks at the list every few tens of
    // milliseconds.
    mutable QHash<qint32, ino_t> m_withoutExecutable;
};

} // namespace platform
