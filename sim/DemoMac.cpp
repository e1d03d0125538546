/*
 * Lays out a demonstration Mac on disk: application bundles, the Dock's preferences, two
 * executables and a marker file. apps() is the one table behind both the bundles and the Dock's
 * tiles. build() looks at the marker and the root folder to choose between refusing, refreshing
 * only the executables and writing everything, and it stops at the first step that fails. The
 * helpers that write return false and put a message for the user in `problem`, which build() hands
 * back in its result.
 */
#include "sim/DemoMac.h"

#include "platform/AtomicFile.h"
#include "platform/FilePreferencesDomain.h"
#include "platform/PropertyList.h"
#include "sim/AppIcon.h"
#include "sim/SimMac.h"
#include "sim/TileMerge.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QUrl>

namespace DemoMac {

namespace {

// These are paths as macOS names them; hostFolder turns them into places under the demo's own
// folders.
const QString applications = QStringLiteral("/Applications");
const QString systemApplications = QStringLiteral("/System/Applications");
const QString systemUtilities = QStringLiteral("/System/Applications/Utilities");
const QString utilities = QStringLiteral("/Applications/Utilities");
const QString xcodeApplications = QStringLiteral("/Applications/Xcode.app/Contents/Applications");
const QString coreServices = QStringLiteral("/System/Library/CoreServices");
const QString userApplications = QStringLiteral("~/Applications");

const QString iconFile = QStringLiteral("AppIcon.png");
const QString dockDomain = QStringLiteral("com.apple.dock");

QString hostFolder(const platform::MacPaths& mac, const QString& folder) {
    // The user's folder is matched as a whole string, since "~" is not a path that starts at the
    // root; MacPaths supplies its place.
    if (folder == userApplications) return mac.userApplications();
    return mac.resolve(folder);
}

// Creates missing parent folders first, so callers can write in any order. `problem` is touched
// only on failure.
bool writeFile(const QString& path, const QByteArray& bytes, QString& problem) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        problem = QStringLiteral("no pude crear la carpeta de %1").arg(path);
        return false;
    }
    if (!platform::writeFileAtomically(path, bytes)) {
        problem = QStringLiteral("no pude escribir %1").arg(path);
        return false;
    }
    return true;
}

// The image is encoded in memory, so the icon goes through writeFile like the other files of a
// bundle.
QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QVariantMap infoOf(const App& app) {
    const QString executable =
        app.bundleID == QLatin1String("com.apple.dock") ? QStringLiteral("Dock") : app.name;
    QVariantMap info{
        {"CFBundleIdentifier", app.bundleID},
        {"CFBundleName", app.name},
        {"CFBundleIconFile", iconFile},
        {"CFBundleExecutable", executable},
        {"CFBundlePackageType", QStringLiteral("APPL")},
        {"CFBundleInfoDictionaryVersion", QStringLiteral("6.0")},
        {"CFBundleShortVersionString", QStringLiteral("1.0")},
    };
    // The key is present only for a background application; for the others it is left out, not
    // stored as false.
    if (app.backgroundOnly) info.insert("LSBackgroundOnly", true);
    return info;
}

// Info.plist is encoded before anything is written, so an encoding failure leaves no part of the
// bundle behind. A later failure leaves the files already written in place.
bool writeBundle(const platform::MacPaths& mac, const App& app, QString& problem) {
    const QString contents = bundlePath(mac, app) + "/Contents";
    const std::optional<QByteArray> info = platform::PropertyList::encodeXml(infoOf(app));
    if (!info) {
        problem = QStringLiteral("no pude codificar Info.plist de %1").arg(app.bundleID);
        return false;
    }
    if (!writeFile(contents + "/Info.plist", *info, problem)) return false;
    if (!writeFile(contents + "/Resources/" + iconFile, pngOf(drawAppIcon(app.name, app.bundleID)), problem))
        return false;
    if (app.storeReceipt &&
        !writeFile(contents + "/_MASReceipt/receipt", "receipt:" + app.bundleID.toUtf8(), problem))
        return false;
    return true;
}

// Puts an executable in place by temporary copy and rename, so a running copy keeps running and a
// reader never sees half a file. An identical file is left alone.
bool installExecutable(const QString& source, const QString& target, QString& problem) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        problem = QStringLiteral("no encuentro %1").arg(source);
        return false;
    }
    const QByteArray bytes = in.readAll();
    QFile existing(target);
    // Compares contents only, and returns before both the write and the change of permissions.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes) return true;
    // The old file is closed before a new one takes its name.
    existing.close();
    if (!writeFile(target, bytes, problem)) return false;
    // Read, write and execute for the owner, read and execute for everyone else (0755). Set after
    // the write, because the file has to exist under its final name.
    if (!QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                           QFile::ExeOther)) {
        problem = QStringLiteral("no pude hacer ejecutable %1").arg(target);
        return false;
    }
    return true;
}

bool installTools(const platform::MacPaths& mac, const Tools& tools, QString& problem) {
    // && skips the second tool once the first fails, so `problem` keeps the message of the failure
    // that stopped the work.
    return installExecutable(tools.dock, mac.resolve(SimMac::dockMacPath), problem) &&
           installExecutable(tools.killall, mac.resolve(SimMac::killallMacPath), problem);
}

qint64 randomGUID() {
    // The upper bound is exclusive, so the largest result is 2000000000, which still fits a signed
    // 32-bit integer.
    return QRandomGenerator::global()->bounded(qint64(100000000), qint64(2000000001));
}

QVariantMap tileFor(const platform::MacPaths& mac, const App& app) {
    // The trailing slash marks the bundle as a folder, and encoding escapes spaces: "System
    // Settings.app" ends the URL as "System%20Settings.app/". The bookmark in "book" is made from
    // this same string, so the two agree.
    const QString url = QString::fromUtf8(QUrl::fromLocalFile(bundlePath(mac, app) + "/").toEncoded());
    const QVariantMap fileData{{"_CFURLString", url}, {"_CFURLStringType", qint64(15)}};
    const QVariantMap tileData{
        {"bundle-identifier", app.bundleID},
        {"file-label", app.name},
        {"file-type", qint64(41)},
        {"file-data", fileData},
        {"file-mod-date", qint64(3600000000)},
        {"dock-extra", false},
        {"book", TileMerge::bookFor(url)},
    };
    // The GUID is drawn anew on each call, so two forced builds give the same application
    // different numbers.
    return {{"tile-type", QStringLiteral("file-tile")}, {"GUID", randomGUID()}, {"tile-data", tileData}};
}

// Tiles follow the order of apps(), which makes the table's order the order of the Dock. The whole
// "persistent-apps" list is replaced, so a forced build discards changes made to it since.
bool writeDockPreferences(const platform::MacPaths& mac, QString& problem) {
    QVariantList tiles;
    for (const App& app : apps())
        if (app.inDock) tiles.append(tileFor(mac, app));
    platform::FilePreferencesDomain domain(dockDomain, mac.preferencesFile(dockDomain));
    domain.setValue("persistent-apps", tiles);
    // setValue reports nothing; synchronize() is where a failure to store the list shows.
    if (!domain.synchronize()) {
        problem = QStringLiteral("no pude escribir %1").arg(mac.preferencesFile(dockDomain));
        return false;
    }
    return true;
}

// Hidden and system entries count as content: a folder holding only a dotfile is not empty, and
// build() will not take it over without force.
bool isEmptyOrMissing(const QString& folder) {
    const QDir dir(folder);
    return !dir.exists() ||
           dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

} // namespace

const QList<App>& apps() {
    // The fresh Dock's applications are marked inDock, in the Dock's order; Xcode and Terminal are
    // installed but not in it.
    static const QList<App> table = [] {
        // Filled once, on the first call, and shared afterwards; callers get a const reference
        // that stays valid for the whole run.
        QList<App> rows;
        // The returned reference is good only until the next append, which may move the rows.
        // Flags are therefore set in the same statement that adds the row.
        const auto add = [&rows](const QString& folder, const char* name, const char* id) -> App& {
            // Only the folder, name and identifier are given; the flags keep the defaults of App
            // unless the caller sets them.
            rows.append({folder, QString::fromUtf8(name), QString::fromUtf8(id)});
            return rows.last();
        };
        // The order of these rows matters, since writeDockPreferences lays out the tiles by it;
        // moving a line moves its tile.
        add(systemApplications, "Launchpad", "com.apple.launchpad.launcher").inDock = true;
        add(applications, "Safari", "com.apple.Safari").inDock = true;
        add(systemApplications, "Messages", "com.apple.MobileSMS").inDock = true;
        add(systemApplications, "Mail", "com.apple.mail").inDock = true;
        add(systemApplications, "Maps", "com.apple.Maps").inDock = true;
        add(systemApplications, "Photos", "com.apple.Photos").inDock = true;
        add(systemApplications, "FaceTime", "com.apple.FaceTime").inDock = true;
        add(systemApplications, "Calendar", "com.apple.iCal").inDock = true;
        add(systemApplications, "Contacts", "com.apple.AddressBook").inDock = true;
        add(systemApplications, "Notes", "com.apple.Notes").inDock = true;
        add(systemApplications, "Music", "com.apple.Music").inDock = true;
        add(systemApplications, "App Store", "com.apple.AppStore").inDock = true;
        add(systemApplications, "System Settings", "com.apple.systempreferences").inDock = true;

        add(systemApplications, "Calculator", "com.apple.calculator");
        add(systemApplications, "Freeform", "com.apple.freeform");
        add(systemApplications, "Preview", "com.apple.Preview");
        add(systemApplications, "Reminders", "com.apple.reminders");
        add(systemApplications, "TextEdit", "com.apple.TextEdit");
        add(systemApplications, "TV", "com.apple.TV");
        add(systemApplications, "Podcasts", "com.apple.podcasts");
        add(systemUtilities, "Terminal", "com.apple.Terminal");
        add(systemUtilities, "Activity Monitor", "com.apple.ActivityMonitor");
        add(systemUtilities, "Disk Utility", "com.apple.DiskUtility");
        add(systemUtilities, "Console", "com.apple.Console");

        add(applications, "Google Chrome", "com.google.Chrome");
        add(applications, "Microsoft Word", "com.microsoft.Word");
        add(applications, "Microsoft Excel", "com.microsoft.Excel");
        add(applications, "Microsoft Outlook", "com.microsoft.Outlook");
        add(applications, "Claude", "com.anthropic.claudefordesktop");
        add(applications, "Codex", "com.openai.codex");
        add(applications, "ChatGPT", "com.openai.chat");
        add(applications, "Xcode", "com.apple.dt.Xcode");
        add(applications, "Developer", "developer.apple.wwdc-Release");
        add(applications, "Antigravity", "com.google.antigravity");
        // The flag makes writeBundle add a _MASReceipt/receipt file to this bundle.
        add(applications, "Tablero", "io.tablero.Tablero").storeReceipt = true;
        add(applications, "Sincronía Helper", "io.sincronia.helper").backgroundOnly = true;
        add(utilities, "Lupa", "net.lupa.Lupa");
        // This folder lies inside the bundle of Xcode, so these two are applications nested in
        // another.
        add(xcodeApplications, "Instruments", "com.apple.dt.Instruments");
        add(xcodeApplications, "Simulator", "com.apple.iphonesimulator");
        // The same name and identifier as the row in /Applications, in another folder. An
        // identifier is thus not unique in this table, and code that looks one up must expect two
        // bundles.
        add(userApplications, "Google Chrome", "com.google.Chrome");

        add(coreServices, "Finder", "com.apple.finder");
        add(coreServices, "Dock", "com.apple.dock");
        return rows;
    }();
    return table;
}

// Both the bundle's files and its tile's URL are built from this path, so a tile points at the
// place where writeBundle put the application. The result has no trailing slash; "Mail" in
// /System/Applications ends in "/Mail.app".
QString bundlePath(const platform::MacPaths& mac, const App& app) {
    return hostFolder(mac, app.folder) + "/" + app.name + ".app";
}

Result build(const platform::MacPaths& mac, const Tools& tools, const Options& options) {
    Result result;
    const bool exists = QFileInfo::exists(SimMac::demoMarkerFile(mac));
    // A root with other contents and no marker is refused before anything is written. A missing or
    // empty root passes, and force skips the check.
    if (!exists && !options.force && !isEmptyOrMissing(mac.root())) {
        result.problem = QStringLiteral("%1 tiene otras cosas y no es un Mac de demostración (usa --force)")
                             .arg(mac.root());
        return result;
    }
    // An existing demo gets new executables only; its bundles and Dock preferences stay as they
    // were used. A failure returns with `problem` filled and `refreshed` not set.
    if (exists && !options.force) {
        if (installTools(mac, tools, result.problem)) result.outcome = Outcome::refreshed;
        return result;
    }

    // Bundles are written over what is there. Nothing is deleted, so with force an application
    // that is not in the table stays on disk.
    for (const App& app : apps())
        if (!writeBundle(mac, app, result.problem)) return result;
    const QStringList folders{mac.applicationSupport(), mac.preferencesFolder()};
    for (const QString& folder : folders)
        if (!QDir().mkpath(folder)) {
            result.problem = QStringLiteral("no pude crear %1").arg(folder);
            return result;
        }
    // The tools come first: if either cannot be installed, the Dock's preferences are left
    // untouched.
    if (!installTools(mac, tools, result.problem) || !writeDockPreferences(mac, result.problem))
        return result;
    // Written last, so in a new root the marker stands for a finished build. If a first build
    // fails halfway, the folder has contents but no marker, and the next run refuses it unless
    // forced.
    if (!writeFile(SimMac::demoMarkerFile(mac), "demo Mac\n", result.problem)) return result;
    result.outcome = Outcome::built;
    return result;
}

} // namespace DemoMac
