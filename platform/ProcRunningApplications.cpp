#include "platform/ProcRunningApplications.h"

#include "platform/PropertyList.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <unistd.h>

namespace platform {

namespace {

// A process id as /proc names its folder: digits only, above zero; nothing for any other entry.
std::optional<qint32> processIDOf(const char* name) {
    qint64 pid = 0;
    for (const char* c = name; *c; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        pid = pid * 10 + (*c - '0');
        if (pid > INT32_MAX) return std::nullopt;
    }
    if (pid <= 0) return std::nullopt;
    return static_cast<qint32>(pid);
}

// The executable of a process, or nothing for a process that has none, that we may not inspect, or whose
// executable lies in no bundle. Every process is looked at on each poll of a restart, and nearly none is an
// application: those are told from the link's bytes, before any text is made of it. The kernel gives the
// path resolved and clean, so an executable of a bundle always holds the part looked for.
// `none` tells a process that has no executable at all.
std::optional<QString> bundleExecutableOf(int procFolder, qint32 pid, bool& none) {
    char link[32];
    std::snprintf(link, sizeof link, "%d/exe", pid);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlinkat(procFolder, link, buffer, sizeof buffer);
    none = length < 0 && errno == ENOENT;
    if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::nullopt;
    static constexpr char inBundle[] = ".app/Contents/MacOS/";
    if (!::memmem(buffer, static_cast<size_t>(length), inBundle, sizeof inBundle - 1)) return std::nullopt;
    QString path = QFile::decodeName(QByteArray(buffer, static_cast<qsizetype>(length)));
    // An executable replaced or removed while it runs still belongs to its bundle.
    const QLatin1String deleted(" (deleted)");
    if (path.endsWith(deleted)) path.chop(deleted.size());
    return path;
}

struct DirCloser {
    void operator()(DIR* folder) const { ::closedir(folder); }
};

} // namespace

ProcRunningApplications::ProcRunningApplications(MacPaths paths, QString procFolder)
    : m_paths(std::move(paths)), m_procFolder(std::move(procFolder)) {}

std::optional<QString> ProcRunningApplications::bundleOfExecutable(const QString& executablePath) {
    const QString macOS = QFileInfo(QDir::cleanPath(executablePath)).path();
    if (QFileInfo(macOS).fileName() != QLatin1String("MacOS")) return std::nullopt;
    const QString contents = QFileInfo(macOS).path();
    if (QFileInfo(contents).fileName() != QLatin1String("Contents")) return std::nullopt;
    const QString bundle = QFileInfo(contents).path();
    if (!bundle.endsWith(QLatin1String(".app")) || QFileInfo(bundle).fileName() == QLatin1String(".app"))
        return std::nullopt;
    return bundle;
}

bool ProcRunningApplications::insideRoot(const QString& path) const {
    if (m_paths.contains(path)) return true;
    // /proc shows executables with every symbolic link resolved; the root may have been given through one.
    const QString canonical = QFileInfo(m_paths.root()).canonicalFilePath();
    if (canonical.isEmpty() || canonical == m_paths.root()) return false;
    const QString clean = QDir::cleanPath(path);
    return clean == canonical || clean.startsWith(canonical + "/");
}

std::optional<QString> ProcRunningApplications::bundleIdentifier(const QString& bundlePath) const {
    const QFileInfo info(bundlePath + "/Contents/Info.plist");
    const QDateTime modified = info.lastModified();
    if (!modified.isValid()) return std::nullopt;
    if (const auto it = m_identifiers.constFind(bundlePath);
        it != m_identifiers.cend() && it->infoModified == modified)
        return it->identifier;

    const std::optional<QByteArray> bytes = readRegularFile(info.filePath(), ReadLimit::infoPlist);
    if (!bytes) return std::nullopt;
    const QVariant identifier =
        PropertyList::decode(*bytes).value_or(QVariant()).toMap().value("CFBundleIdentifier");
    if (identifier.typeId() != QMetaType::QString) return std::nullopt;
    m_identifiers.insert(bundlePath, {modified, identifier.toString()});
    return identifier.toString();
}

QList<qint32> ProcRunningApplications::processIDs(const QString& bundleID) const {
    QList<qint32> pids;
    const std::unique_ptr<DIR, DirCloser> folder(::opendir(QFile::encodeName(m_procFolder).constData()));
    if (!folder) return pids;
    QHash<qint32, ino_t> withoutExecutable;
    while (const dirent* entry = ::readdir(folder.get())) {
        const std::optional<qint32> pid = processIDOf(entry->d_name);
        if (!pid) continue;
        // The folder's inode number, which /proc gives anew to every process, tells a process that took up
        // the id of an ended one. 1 is what /proc gives a folder it could not fill in.
        const ino_t inode = entry->d_ino;
        const bool known = inode > 1 && m_withoutExecutable.value(*pid) == inode;
        bool none = known;
        const std::optional<QString> executable =
            known ? std::nullopt : bundleExecutableOf(::dirfd(folder.get()), *pid, none);
        if (none && inode > 1) withoutExecutable.insert(*pid, inode);
        if (!executable) continue;
        const std::optional<QString> bundle = bundleOfExecutable(*executable);
        if (!bundle || !insideRoot(*bundle)) continue;
        if (bundleIdentifier(*bundle) == bundleID) pids.append(*pid);
    }
    m_withoutExecutable = std::move(withoutExecutable);
    std::sort(pids.begin(), pids.end());
    return pids;
}

} // namespace platform
