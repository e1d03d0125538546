/*
 * Finds which simulated Mac a tool belongs to, names the files kept in that Mac's ".sim" folder,
 * and loads and stores the Dock's switches there as JSON. The root comes first from the tool's own
 * installed path and otherwise from the environment. Reading switches never fails: whatever is
 * missing or unusable falls back to its default.
 */
#include "sim/SimMac.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

namespace SimMac {

// Cuts the tool's place within a Mac off the end of its path. If killallMacPath is
// "/usr/bin/killall", then "/tmp/mac/usr/bin/killall" gives "/tmp/mac".
std::optional<QString> rootOfInstalledTool(const QString& executablePath) {
    const QString clean = QDir::cleanPath(executablePath);
    for (const QString& suffix : {dockMacPath, killallMacPath}) {
        // A path that is nothing but the suffix would leave an empty root, so it does not count as
        // installed.
        if (clean.endsWith(suffix) && clean.size() > suffix.size())
            return clean.left(clean.size() - suffix.size());
    }
    return std::nullopt;
}

platform::MacPaths macFor(const QString& executablePath) {
    if (const auto root = rootOfInstalledTool(executablePath)) return platform::MacPaths(*root);
    return platform::MacPaths::fromEnvironment();
}

QString simFolder(const platform::MacPaths& mac) {
    return mac.root() + "/.sim";
}
QString dockSwitchesFile(const platform::MacPaths& mac) {
    return simFolder(mac) + "/dock.json";
}
QString keeperLockFile(const platform::MacPaths& mac) {
    return simFolder(mac) + "/keeper.lock";
}
QString keeperPidFile(const platform::MacPaths& mac) {
    return simFolder(mac) + "/keeper.pid";
}
QString demoMarkerFile(const platform::MacPaths& mac) {
    return simFolder(mac) + "/demo-mac";
}

namespace {

// A missing, non-numeric or negative entry gives the fallback. Zero is accepted, and fractions are
// cut off: 1.9 becomes 1, while -5 gives the fallback.
std::chrono::milliseconds millis(const QJsonObject& json, const char* key,
                                 std::chrono::milliseconds fallback) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isDouble() || value.toDouble() < 0) return fallback;
    return std::chrono::milliseconds(qint64(value.toDouble()));
}

} // namespace

DockSwitches DockSwitches::fromJson(const QByteArray& json) {
    DockSwitches switches;
    // Malformed JSON, or JSON that is not an object, yields an empty object here, so the delays
    // keep their defaults and the three flags are false.
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    switches.startDelay = millis(object, "startDelayMs", switches.startDelay);
    switches.bookDelay = millis(object, "bookDelayMs", switches.bookDelay);
    switches.neverBook = object.value("neverBook").toBool(false);
    switches.dropLastApplication = object.value("dropLastApplication").toBool(false);
    switches.swapFirstTwoApplications = object.value("swapFirstTwoApplications").toBool(false);
    return switches;
}

DockSwitches DockSwitches::read(const platform::MacPaths& mac) {
    QFile file(dockSwitchesFile(mac));
    if (!file.open(QIODevice::ReadOnly)) return {};
    return fromJson(file.readAll());
}

bool DockSwitches::write(const platform::MacPaths& mac) const {
    if (!QDir().mkpath(simFolder(mac))) return false;
    return platform::writeFileAtomically(dockSwitchesFile(mac), toJson());
}

// The keys must stay the same as in fromJson(), which would silently use the default for a renamed
// one.
QByteArray DockSwitches::toJson() const {
    QJsonObject object;
    object.insert("startDelayMs", qint64(startDelay.count()));
    object.insert("bookDelayMs", qint64(bookDelay.count()));
    object.insert("neverBook", neverBook);
    object.insert("dropLastApplication", dropLastApplication);
    object.insert("swapFirstTwoApplications", swapFirstTwoApplications);
    return QJsonDocument(object).toJson();
}

} // namespace SimMac
