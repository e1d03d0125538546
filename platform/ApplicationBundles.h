#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace platform {

// Where applications are looked for on a Mac and which entries of those folders count as bundles: the
// catalogue of installed applications and the workspace's lookup by identifier search alike.

// The paths of the candidate bundles in `folders`, in search order, with symbolic links resolved: of each
// folder its entries in code-unit order, those starting with "." skipped, each one named "….app", and of
// each other sub-folder its "….app" entries (dot entries included) in the order the file system gives.
// A path is not opened here: it may hold no bundle at all. One that cannot be resolved is left out, and
// the same bundle can come twice (a sub-folder that is also searched as a folder). Runs on any thread.
QStringList candidateBundles(const QStringList& folders);

// The bundle's Contents/Info.plist as a dictionary; nothing when it is no regular file, exceeds the read
// limit, or holds no property list or none that is a dictionary. Runs on any thread.
std::optional<QVariantMap> infoDictionary(const QString& bundlePath);

} // namespace platform
