#pragma once

#include "platform/MacPaths.h"
#include "platform/Workspace.h"

#include <QHash>

namespace platform {

// The workspace of a simulated Mac: applications are the bundles in the Mac root's application folders,
// icons come from the bundle's CFBundleIconFile, and reduce-motion from QUORVANE_REDUCE_MOTION=1.
class MacRootWorkspace final : public Workspace {
public:
    explicit MacRootWorkspace(MacPaths paths);

    // The first bundle with this identifier among candidateBundles(searchFolders()), symbolic links
    // resolved; the Info.plist's identifier is all that is read. The index is built on the first
    // call and kept: built again when a bundle it names has gone (so a moved application is found) and
    // after applicationsRescanned(), never for an identifier it does not hold, which costs only a lookup.
    std::optional<QString> applicationPath(const QString& bundleID) const override;
    void applicationsRescanned() override;
    // The file name of the cleaned path ("/Applications/Safari.app/" gives "Safari.app").
    QString displayName(const QString& path) const override;
    // The image of Contents/Resources/<CFBundleIconFile> (".icns" added when it has no suffix, a ".png" of
    // the same name tried next) that serves `longestSide` pixels best, scaled down to it; the largest one
    // for 0. A generic application icon, drawn once and shared, when there is none that can be read. A
    // null image only for a path that is no bundle (a folder named "….app" or one with
    // Contents/Info.plist) or does not exist.
    QImage icon(const QString& bundlePath, int longestSide) const override;
    bool reduceMotion() const override;

    // The host folders searched for applications, in search order: the Mac's application folders, then
    // CoreServices.
    QStringList searchFolders() const;
    // How often the index was built, each a walk of every application folder.
    int indexBuilds() const { return m_indexBuilds; }

private:
    void rebuildIndex() const;

    MacPaths m_paths;
    mutable QHash<QString, QString> m_index; // bundle identifier -> bundle path
    mutable bool m_indexBuilt = false;
    mutable int m_indexBuilds = 0;
};

} // namespace platform
