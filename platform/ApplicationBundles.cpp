#include "platform/ApplicationBundles.h"

#include "platform/PropertyList.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <dirent.h>

namespace platform {

namespace {

const QString appSuffix = QStringLiteral(".app");

// One entry of a folder, with what the directory entry tells of its type (no stat needed).
struct Entry {
    QString name;
    unsigned char type; // DT_DIR, DT_LNK, DT_REG, … or DT_UNKNOWN
};

// A folder's entries, "." and ".." left out, in the order the file system gives them; nothing when the
// folder cannot be listed. Plain readdir: the scan lists thousands of folders and needs no file
// information for most entries.
std::optional<QList<Entry>> listFolder(const QString& folder) {
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir) return std::nullopt;
    QList<Entry> entries;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        entries.append({QFile::decodeName(name), entry->d_type});
    }
    ::closedir(dir);
    return entries;
}

// Symbolic links followed.
bool isFolder(const Entry& entry, const QString& path) {
    if (entry.type == DT_DIR) return true;
    if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) return false;
    return QFileInfo(path).isDir();
}

// The entry's path with links resolved, from its folder's resolved path: only a link (or an entry of
// unknown type) needs the file system, since the folder is resolved already.
QString resolvedPath(const Entry& entry, const QString& path, const QString& resolvedFolder) {
    if (entry.type == DT_LNK || entry.type == DT_UNKNOWN || resolvedFolder.isEmpty())
        return QFileInfo(path).canonicalFilePath();
    return resolvedFolder + QLatin1Char('/') + entry.name;
}

void append(QStringList& bundles, const QString& resolved) {
    if (!resolved.isEmpty()) bundles.append(resolved);
}

} // namespace

QStringList candidateBundles(const QStringList& folders) {
    QStringList bundles;
    for (const QString& folder : folders) {
        auto entries = listFolder(folder);
        if (!entries) continue;
        // Code-unit order, independent of the locale: it decides which copy of a duplicate wins.
        std::sort(entries->begin(), entries->end(),
                  [](const Entry& a, const Entry& b) { return a.name < b.name; });
        const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
        for (const Entry& entry : *entries) {
            if (entry.name.startsWith(QLatin1Char('.'))) continue;
            const QString path = folder + QLatin1Char('/') + entry.name;
            if (entry.name.endsWith(appSuffix)) {
                append(bundles, resolvedPath(entry, path, resolvedFolder));
                continue;
            }
            if (!isFolder(entry, path)) continue;
            // One level down only, in the file system's order, dot entries included.
            const QString resolvedSub = resolvedPath(entry, path, resolvedFolder);
            for (const Entry& inner : listFolder(path).value_or(QList<Entry>{}))
                if (inner.name.endsWith(appSuffix))
                    append(bundles, resolvedPath(inner, path + QLatin1Char('/') + inner.name, resolvedSub));
        }
    }
    return bundles;
}

std::optional<QVariantMap> infoDictionary(const QString& bundlePath) {
    const auto bytes =
        readRegularFile(bundlePath + QStringLiteral("/Contents/Info.plist"), ReadLimit::infoPlist);
    if (!bytes) return std::nullopt;
    const auto decoded = PropertyList::decode(*bytes);
    if (!decoded || decoded->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return decoded->toMap();
}

} // namespace platform
