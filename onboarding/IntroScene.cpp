/*
 * Turns the time since the page appeared into the positions, angles and opacities of the intro's
 * parts, and picks the applications for the icons' two faces. The timing functions hold no state,
 * so any moment can be drawn in any order.
 */
#include "onboarding/IntroScene.h"

#include "onboarding/Easing.h"

#include <QtMath>
#include <algorithm>

namespace IntroScene {

const QStringList& sampleBundleIDs() {
    static const QStringList ids{
        "com.apple.dt.Xcode", "com.apple.Terminal",     "com.anthropic.claudefordesktop",
        "com.openai.codex",   "com.google.antigravity", "developer.apple.wwdc-Release",
        "com.apple.Notes",    "com.apple.Music",        "com.apple.Photos",
        "com.apple.Maps"};
    return ids;
}

Icon icon(double t, int i, int n) {
    // Arrivals are staggered: icon 0 moves from 1.3 to 1.75 s, icon 7 from 1.93 to 2.38 s.
    const qreal u = easeInOutCubic(ramp(t, 1.3 + 0.09 * i, 1.75 + 0.09 * i));
    // The flips' starts spread over one second whatever the count: of eight icons the first starts
    // at 2.9625 s and the last at 3.8375 s. An `n` of 0 counts as 1, to avoid dividing by zero.
    const double s = 2.9 + (i + 0.5) / std::max(n, 1);
    const qreal d = ramp(t, s, s + 0.32);
    const bool second = d >= 0.5;
    const qreal bulge = std::sin(M_PI * d);
    // At half flip the angle jumps from 90 to 270 degrees, both edge-on, so the change of face is
    // not seen. The second face then ends at 360, upright instead of mirrored.
    return {
        u, d,          second, second ? 180 * d + 180 : 180 * d, 0.4 + 0.6 * u + 0.18 * bulge, 30 * (1 - u),
        u, 0.6 * bulge};
}

qreal headerProgress(double t) {
    return easeInOutCubic(ramp(t, 4.0, 4.8));
}
qreal headerScale(double t) {
    return 1 - 0.12 * headerProgress(t);
}
qreal headerOffsetY(double t) {
    return -40 * headerProgress(t);
}

Lockup lockup(double t) {
    return {ramp(t, 4.2, 4.9), 12 * (1 - easeInOutCubic(ramp(t, 4.2, 5.0))), 6 * (1 - ramp(t, 4.2, 4.8))};
}

qreal headlineOpacity(double t) {
    return ramp(t, 4.8, 5.4);
}

Capability capability(double time, int i) {
    const qreal d = ramp(time, 0.25 * i, 0.25 * i + 0.45);
    return {d, -14 * (1 - easeInOutCubic(d))};
}

qreal buttonOpacity(double t) {
    return ramp(t, 6.0, 6.6);
}
bool buttonTakesClicks(double t) {
    return t > 6;
}

qreal lineProgress(double t) {
    return easeInOutCubic(ramp(t, 0.3, 1.5));
}

std::optional<qreal> dotPosition(double t) {
    const double q = (t - 2.8) / 1.2;
    if (q <= 0 || q >= 1) return std::nullopt;
    return easeInOutCubic(q);
}

QList<DockItem> appleApps(const QList<InstalledApp>& catalog, const QSet<QString>& excluded) {
    QList<DockItem> items;
    for (const InstalledApp& app : catalog) {
        if (items.size() == appleAppsLimit) break;
        if (app.source == InstalledApp::Source::apple && !excluded.contains(app.id))
            items.append(DockItem::fromApp(app));
    }
    return items;
}

QList<DockItem> firstSet(const QList<DockItem>& dock, const QList<InstalledApp>& catalog) {
    QList<DockItem> set;
    for (const DockItem& item : dock) {
        if (set.size() == maxIcons) break;
        if (item.kind == DockItem::Kind::app) set.append(item);
    }
    if (set.size() <= topUpThreshold) {
        set.append(appleApps(catalog, {}));
        // Four Dock applications and ten Apple ones are cut back to eight here.
        set = set.mid(0, maxIcons);
    }
    return set;
}

QList<DockItem> secondSet(const InstalledAppsByID& byID, const QList<InstalledApp>& catalog, int count) {
    QList<DockItem> set;
    QSet<QString> found;
    for (const QString& id : sampleBundleIDs()) {
        const auto app = byID.constFind(id);
        if (app == byID.constEnd()) continue;
        set.append(DockItem::fromApp(*app));
        found.insert(app->id);
    }
    set.append(appleApps(catalog, found));
    // A negative length would make `mid` return the whole list, so the count is held at 0 or
    // above.
    return set.mid(0, std::max(count, 0));
}

} // namespace IntroScene
