#include "sim/SimDock.h"

#include "sim/TileMerge.h"

#include <cstdio>

namespace {

const QString dockDomain = QStringLiteral("com.apple.dock");
const QString persistentApps = QStringLiteral("persistent-apps");

void report(const QString& line) {
    std::fprintf(stderr, "Dock: %s\n", qPrintable(line));
}

} // namespace

SimDock::SimDock(platform::MacPaths mac, SimMac::DockSwitches switches, platform::Clock& clock,
                 QObject* parent)
    : QObject(parent), m_mac(std::move(mac)), m_switches(switches), m_clock(clock),
      m_domain(dockDomain, m_mac.preferencesFile(dockDomain)) {}

void SimDock::start() {
    // The waits end with this object, so nothing outlives it asleep.
    m_run.emplace(run());
}

QCoro::Task<> SimDock::run() {
    // Each answer is named before it is tested: GCC 12 builds a co_await inside an if's condition here into
    // a resumption of a dead frame.
    const bool started = co_await m_clock.sleepWith(m_switches.startDelay, *this);
    if (!started) co_return;
    takeTiles();
    if (m_switches.neverBook || m_lackingBook.isEmpty()) co_return;
    const bool completing = co_await m_clock.sleepWith(m_switches.bookDelay, *this);
    if (completing) completeTiles();
}

void SimDock::takeTiles() {
    if (!m_domain.synchronize())
        report(QStringLiteral("no pude leer %1").arg(m_mac.preferencesFile(dockDomain)));
    const QVariantList tiles = m_domain.copyValue(persistentApps).toList();
    m_lackingBook = TileMerge::tilesLackingBook(tiles);

    if (m_switches.dropLastApplication) changeTiles(TileMerge::dropLastApplication);
    if (m_switches.swapFirstTwoApplications) changeTiles(TileMerge::swapFirstTwoApplications);
    emit tilesTaken(int(tiles.size()));
}

void SimDock::completeTiles() {
    int completed = 0;
    const QSet<qint64> guids = m_lackingBook;
    const bool written = changeTiles([&](const QVariantList& tiles) {
        const QVariantList result = TileMerge::addBook(tiles, guids);
        completed = int(TileMerge::tilesLackingBook(tiles).intersect(guids).size());
        return result;
    });
    if (written) emit tilesCompleted(completed);
}

bool SimDock::changeTiles(const std::function<QVariantList(const QVariantList&)>& change) {
    // Read, changed and replaced under the domain's lock: the program may write a new list meanwhile.
    const bool ok = m_domain.update(persistentApps, [&](const QVariant& stored) -> QVariant {
        // Whatever is there that is not a list is not the Dock's to fix.
        if (stored.typeId() != QMetaType::QVariantList) return stored;
        return change(stored.toList());
    });
    if (!ok) report(QStringLiteral("no pude escribir %1").arg(m_mac.preferencesFile(dockDomain)));
    return ok;
}
