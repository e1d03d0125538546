#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

// The most each kind of file is read to; no real file of its kind comes near.
namespace ReadLimit {
inline constexpr qint64 infoPlist = 8 << 20;    // a bundle's Contents/Info.plist
inline constexpr qint64 preferences = 16 << 20; // a preferences domain, the Dock's among them
inline constexpr qint64 storeFile = 16 << 20;   // the state file and the two tile lists
inline constexpr qint64 desktopEntry = 1 << 20; // a login entry in the autostart folder
} // namespace ReadLimit

// The whole content of the file at `path` when, once links are resolved, it is a regular file of at most
// `limit` bytes; nothing when it is missing, unreadable, larger, or anything else (a folder, a FIFO, a
// device). A FIFO or a device could block the read or never end it, so the file is opened without blocking
// and checked after it is open, on the very thing opened.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 limit);

// What a file that could not be used is renamed to: its name, this, and the UTC time it failed, so what it
// held can still be recovered by hand.
inline const QString unreadableSuffix = QStringLiteral(".ilegible-");

// Renames whatever lies at `path` (a link itself, never what it points to) to `path` + unreadableSuffix +
// the time `since`, with "-2", "-3"… when that name is taken. The new name, or nothing when it could not
// be moved, in which case it must not be overwritten either.
std::optional<QString> moveAside(const QString& path, const QDateTime& since);
// The same for the entry `name` of the folder open as `folder` (or AT_FDCWD), for a caller that must act on
// the very folder it checked. The new name within that folder.
std::optional<QByteArray> moveAsideAt(int folder, const QByteArray& name, const QDateTime& since);

} // namespace platform
