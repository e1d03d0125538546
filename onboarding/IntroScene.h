#pragma once

#include "engine/DockItem.h"
#include "engine/InstalledApp.h"

#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The intro's scene as a function of t, the seconds since the page appeared. Reduced motion shows it at
// `finalTime`, where everything has arrived.
namespace IntroScene {

inline constexpr double finalTime = 9;
inline constexpr int maxIcons = 8;
inline constexpr int topUpThreshold = 4; // a Dock of this many applications or fewer is topped up
inline constexpr int appleAppsLimit = 10;

// The sample applications the icons flip into, before the catalogue's Apple applications.
const QStringList& sampleBundleIDs();

// Icon i of n at t.
struct Icon {
    qreal arrival; // u: 0 below the line and invisible, 1 in place
    qreal flip;    // D: 0 showing the first face, 1 the second
    bool secondFace;
    qreal angle; // degrees about the vertical axis
    qreal scale;
    qreal offsetY;
    qreal opacity;
    qreal shadowOpacity;
};
Icon icon(double t, int i, int n);

// The header's shrink and rise: h from 0 to 1.
qreal headerProgress(double t);
qreal headerScale(double t);
qreal headerOffsetY(double t);

struct Lockup {
    qreal opacity;
    qreal offsetY;
    qreal blur;
};
Lockup lockup(double t);
qreal headlineOpacity(double t);

// Capability row i on the block's own clock (the page's minus 5.4).
struct Capability {
    qreal opacity;
    qreal offsetX;
};
Capability capability(double time, int i);
inline constexpr double capabilitiesDelay = 5.4;

qreal buttonOpacity(double t);
bool buttonTakesClicks(double t);

// The base line's growth p (0 draws nothing) and the travelling dot's place along the line from 0 to 1,
// while it travels.
qreal lineProgress(double t);
std::optional<qreal> dotPosition(double t);

// The catalogue's Apple applications in its order, without `excluded`, at most ten, as new items.
QList<DockItem> appleApps(const QList<InstalledApp>& catalog, const QSet<QString>& excluded);
// The first face: the Dock's applications (at most eight), topped up with Apple applications when it
// holds four or fewer.
QList<DockItem> firstSet(const QList<DockItem>& dock, const QList<InstalledApp>& catalog);
// The second face: the installed sample applications, then other Apple applications, as many as `count`.
QList<DockItem> secondSet(const InstalledAppsByID& byID, const QList<InstalledApp>& catalog, int count);

} // namespace IntroScene
