#pragma once

#include "platform/MacPaths.h"

#include <QString>
#include <chrono>
#include <optional>

// Where a tool of the simulated Mac finds its Mac, and the simulator's own files inside it.
namespace SimMac {

// The Mac root a tool belongs to. A tool installed inside a Mac (the Dock at
// <root>/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock, killall at <root>/usr/bin/killall)
// belongs to that Mac whatever the environment says, so it never acts on another Mac. Anywhere else
// it takes $QUORVANE_MAC_ROOT, or the default Mac.
platform::MacPaths macFor(const QString& executablePath);

// The Mac root when `executablePath` is one of the tools installed inside a Mac; nothing otherwise.
std::optional<QString> rootOfInstalledTool(const QString& executablePath);

// The macOS paths of the tools inside a Mac.
inline const QString dockMacPath =
    QStringLiteral("/System/Library/CoreServices/Dock.app/Contents/MacOS/Dock");
inline const QString killallMacPath = QStringLiteral("/usr/bin/killall");

// <root>/.sim: the switches of the Dock and the keeper's lock; no macOS path leads there.
QString simFolder(const platform::MacPaths& mac);
QString dockSwitchesFile(const platform::MacPaths& mac);
QString keeperLockFile(const platform::MacPaths& mac);
QString keeperPidFile(const platform::MacPaths& mac);
// Written last by the demo Mac builder: a Mac root without it is not (completely) built.
QString demoMarkerFile(const platform::MacPaths& mac);

// Ways the Dock misbehaves on purpose, read from <root>/.sim/dock.json when the Dock starts, so a Dock
// that the keeper starts again behaves the same. A missing or unreadable file means a well-behaved Dock.
struct DockSwitches {
    // Before the Dock reads its preferences at all.
    std::chrono::milliseconds startDelay{0};
    // From reading the preferences to adding "book" to the tiles that lack it.
    std::chrono::milliseconds bookDelay{300};
    bool neverBook = false;
    bool dropLastApplication = false;
    bool swapFirstTwoApplications = false;

    static DockSwitches read(const platform::MacPaths& mac);
    // Replaces the file atomically; false when it could not be written.
    bool write(const platform::MacPaths& mac) const;
    static DockSwitches fromJson(const QByteArray& json);
    QByteArray toJson() const;
};

} // namespace SimMac
