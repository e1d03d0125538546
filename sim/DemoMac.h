#pragma once

#include "platform/MacPaths.h"

#include <QList>
#include <QString>
#include <optional>

// The demo Mac: the applications, the Finder and the Dock, the killall stand-in and the Dock
// preferences of a fresh Mac, laid out under a Mac root.
namespace DemoMac {

struct App {
    QString folder; // macOS folder of the bundle, such as "/Applications"
    QString name;   // bundle name without ".app"
    QString bundleID;
    bool inDock = false;         // in the fresh Dock, in the order of the table
    bool storeReceipt = false;   // Contents/_MASReceipt/receipt
    bool backgroundOnly = false; // LSBackgroundOnly
};

// Every application bundle of the demo Mac, the Finder and the Dock included.
const QList<App>& apps();

// The host path of an application's bundle under the Mac root.
QString bundlePath(const platform::MacPaths& mac, const App& app);

struct Tools {
    QString dock;    // the simulated Dock executable
    QString killall; // the killall stand-in
};

struct Options {
    // Rebuild the bundles and the Dock's "persistent-apps" even when the Mac exists.
    bool force = false;
};

enum class Outcome { built, refreshed };

struct Result {
    std::optional<Outcome> outcome; // none: failed, see problem
    QString problem;
};

// Builds the demo Mac at `mac`. An existing demo Mac gets fresh copies of the tools only (its bundles,
// preferences and the program's state are left alone) unless `force` is set. A folder that holds other
// things and no demo Mac is refused without `force`. Nothing is ever deleted.
Result build(const platform::MacPaths& mac, const Tools& tools, const Options& options);

} // namespace DemoMac
