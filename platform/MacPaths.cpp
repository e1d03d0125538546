#include "platform/MacPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// The root with its links resolved, so that the paths made from it compare with the ones the system
// resolves (a bundle's own location, a process's executable) in one form. A root that does not exist yet
// keeps its missing end, under its nearest existing folder resolved.
QString resolvedRoot(const QString& root) {
    const QString absolute = QDir::cleanPath(QDir(root).absolutePath());
    QString head = absolute;
    QString tail;
    for (;;) {
        const QString canonical = QFileInfo(head).canonicalFilePath();
        if (!canonical.isEmpty()) return QDir::cleanPath(canonical + tail);
        const qsizetype slash = head.lastIndexOf(QLatin1Char('/'));
        if (slash < 0 || head == QLatin1String("/")) return absolute;
        tail = head.mid(slash) + tail;
        head = slash == 0 ? QStringLiteral("/") : head.left(slash);
    }
}

} // namespace

MacPaths MacPaths::fromEnvironment() {
    QString root = qEnvironmentVariable("QUORVANE_MAC_ROOT");
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/quorvane/mac";
    return MacPaths(root);
}

MacPaths::MacPaths(QString root, QString login) : m_root(resolvedRoot(root)), m_login(std::move(login)) {}

QString MacPaths::currentLogin() {
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name && *pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("user") : user;
}

QString MacPaths::resolve(const QString& macPath) const {
    if (macPath.isEmpty() || macPath == "/")
        return m_root;
    return QDir::cleanPath(m_root + (macPath.startsWith('/') ? macPath : "/" + macPath));
}

QString MacPaths::home() const { return resolve("/Users/" + m_login); }
QString MacPaths::userApplications() const { return home() + "/Applications"; }
QString MacPaths::preferencesFolder() const { return home() + "/Library/Preferences"; }
QString MacPaths::applicationSupport() const { return home() + "/Library/Application Support"; }
QString MacPaths::preferencesFile(const QString& domain) const {
    return preferencesFolder() + "/" + domain + ".plist";
}
QString MacPaths::coreServices() const { return resolve("/System/Library/CoreServices"); }
QString MacPaths::dockBundle() const { return coreServices() + "/Dock.app"; }
QString MacPaths::dockExecutable() const { return dockBundle() + "/Contents/MacOS/Dock"; }
QString MacPaths::finderBundle() const { return coreServices() + "/Finder.app"; }

QStringList MacPaths::applicationFolders() const {
    return {
        resolve("/Applications"),
        resolve("/System/Applications"),
        resolve("/System/Applications/Utilities"),
        resolve("/System/Volumes/Preboot/Cryptexes/App/System/Applications"),
        resolve("/Applications/Utilities"),
        userApplications(),
        resolve("/Applications/Xcode.app/Contents/Applications"),
    };
}

bool MacPaths::contains(const QString& hostPath) const {
    const QString clean = QDir::cleanPath(hostPath);
    return clean == m_root || clean.startsWith(m_root + "/");
}

} // namespace platform
