#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The Mac's file-system locations. Every macOS path ("/Applications", "/usr/bin/killall", the user's
// Library) lies under one host folder, the Mac root, so one variable isolates a whole simulated Mac.
class MacPaths {
public:
    // $QUORVANE_MAC_ROOT, by default $XDG_DATA_HOME/quorvane/mac; the login of the current user.
    static MacPaths fromEnvironment();
    // The root is taken absolute, with its symbolic links resolved once, here: every path made from it is
    // in the form the system gives when it resolves a path under it.
    explicit MacPaths(QString root, QString login = currentLogin());

    static QString currentLogin();

    const QString& root() const { return m_root; }
    const QString& login() const { return m_login; }

    // A macOS absolute path ("/System/Applications") as a host path under the root.
    QString resolve(const QString& macPath) const;

    QString home() const;                  // /Users/<login>
    QString userApplications() const;      // ~/Applications
    QString preferencesFolder() const;     // ~/Library/Preferences
    QString applicationSupport() const;    // ~/Library/Application Support
    QString preferencesFile(const QString& domain) const;
    QString coreServices() const;          // /System/Library/CoreServices
    QString dockBundle() const;            // /System/Library/CoreServices/Dock.app
    QString dockExecutable() const;        // Dock.app/Contents/MacOS/Dock
    QString finderBundle() const;          // /System/Library/CoreServices/Finder.app
    // The seven folders applications are installed in, in search order: the first copy of an identifier
    // found there wins.
    QStringList applicationFolders() const;

    // Whether a host path lies inside this Mac root.
    bool contains(const QString& hostPath) const;

private:
    QString m_root;
    QString m_login;
};

} // namespace platform
