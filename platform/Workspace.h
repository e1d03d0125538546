#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace platform {

// What the workspace tells about applications and the user's display settings.
class Workspace {
public:
    virtual ~Workspace() = default;

    // The path of the installed application bundle with this identifier, or nothing when none is found.
    virtual std::optional<QString> applicationPath(const QString& bundleID) const = 0;
    // The catalogue scanned the application folders again: lookups answer from the folders as they are
    // now, also for an identifier that was not found before.
    virtual void applicationsRescanned() {}
    // The display name of a file or bundle, as the file manager shows it.
    virtual QString displayName(const QString& path) const = 0;
    // The bundle's icon for a drawing `longestSide` device pixels on its longest side, never larger than
    // that (0: as large as the bundle has it), or a generic application icon when the bundle has none that
    // can be read; a null image only when the path is no bundle or does not exist. Runs on any thread: it
    // only reads the bundle's files.
    virtual QImage icon(const QString& bundlePath, int longestSide) const = 0;
    // Whether the user asked for reduced motion.
    virtual bool reduceMotion() const = 0;
};

} // namespace platform
