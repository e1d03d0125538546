/*
 * Simulates the Dock process over one shared state: a start gives it a process id, lists it as
 * running and may edit the stored tiles, while a quit unlists it and may schedule the next start.
 * The constructor hooks the fake process control, so SIGTERM or killall leads to a quit and a
 * delayed start on the virtual clock. Delayed coroutines compare generations when they wake, so a
 * leftover one ends without effect. Builders for tiles and application entries follow.
 */
#include "support/FakeDock.h"

#include <QDir>
#include <QUrl>
#include <csignal>

namespace testing_support {

namespace {
const QString dockID = QStringLiteral("com.apple.dock");
const QString appsKey = QStringLiteral("persistent-apps");
} // namespace

// Owned by the FakeDock; the hooks and sleeping coroutines keep only weak pointers to it.
struct FakeDock::State {
    FakePlatform* fake = nullptr;
    Behaviour behaviour;
    std::optional<qint32> pid;
    // Rises at each start, so a restarted Dock gets a new id: 4100, then 4101.
    qint32 nextPID = 4100;
    int starts = 0;
    // Bumped at every start and quit, so work left over from an earlier run of the Dock does nothing.
    int generation = 0;

    FakeDomainStore& store() { return fake->store(dockID); }
    // Read from the store on each call, so edits made elsewhere are included; a missing key gives
    // an empty list.
    QVariantList tiles() { return store().values.value(appsKey).toList(); }
    void setTiles(const QVariantList& tiles) { store().values.insert(appsKey, tiles); }

    // Makes the running list agree with pid, so it has to follow each change of pid.
    void list() {
        if (pid)
            fake->running().apps.insert(dockID, {*pid});
        else
            fake->running().apps.remove(dockID);
    }
};

namespace {

bool isFileTile(const QVariant& tile) {
    return tile.toMap().value(QStringLiteral("tile-type")).toString() == QLatin1String("file-tile");
}

} // namespace

// Overwrites pid without a check, so callers first make sure that no process is running.
void FakeDock::startNow(const std::shared_ptr<State>& s) {
    s->pid = s->nextPID++;
    ++s->starts;
    // Taken after the bump, so the book work scheduled below belongs to this run.
    const int generation = ++s->generation;
    s->list();

    QVariantList tiles = s->tiles();
    if (s->behaviour.drop) {
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            const QVariantMap data = tiles[i].toMap().value(QStringLiteral("tile-data")).toMap();
            if (data.value(QStringLiteral("bundle-identifier")).toString() == *s->behaviour.drop) {
                tiles.removeAt(i);
                // Stopping here removes one tile even when the identifier occurs twice, and the
                // shifted indices are not used again.
                break;
            }
        }
    }
    // Comes after the drop, so it concerns the tiles that remain. With file tiles at 0 and 2 and a
    // spacer at 1, the file tiles trade places and the spacer stays; with fewer than two file
    // tiles nothing moves.
    if (s->behaviour.reorder) {
        QList<qsizetype> apps;
        for (qsizetype i = 0; i < tiles.size() && apps.size() < 2; ++i)
            if (isFileTile(tiles[i])) apps.append(i);
        if (apps.size() == 2) tiles.swapItemsAt(apps[0], apps[1]);
    }
    if (s->behaviour.drop || s->behaviour.reorder) s->setTiles(tiles);

    if (s->behaviour.bookDelay) {
        // Remembers which tiles this start took: one added during the delay under another GUID
        // gets no book from this run.
        QList<qint64> guids;
        for (const QVariant& tile : tiles)
            if (isFileTile(tile)) guids.append(tile.toMap().value(QStringLiteral("GUID")).toLongLong());
        addBookAfter(s, *s->behaviour.bookDelay, generation, guids);
    }
}

void FakeDock::quitNow(const std::shared_ptr<State>& s, bool comeBack) {
    if (!s->pid) return;
    s->pid.reset();
    // The bump cancels a book edit still waiting, and the restart goes ahead only if it finds this
    // number unchanged.
    const int generation = ++s->generation;
    s->list();
    if (comeBack) startAfter(s, s->behaviour.restartDelay, generation);
}

QCoro::Task<> FakeDock::startAfter(std::weak_ptr<State> weak, platform::Millis delay, int generation) {
    std::shared_ptr<State> s = weak.lock();
    if (!s) co_return;
    platform::Clock& clock = s->fake->clock();
    // Let go before the sleep, or the sleeping coroutine would keep the state alive after the
    // FakeDock is gone.
    s.reset();
    co_await clock.sleep(delay);
    s = weak.lock();
    // When two starts are scheduled in the same generation, the first to wake bumps it and the
    // second does nothing.
    if (s && s->generation == generation && !s->pid) startNow(s);
}

QCoro::Task<> FakeDock::addBookAfter(std::weak_ptr<State> weak, platform::Millis delay, int generation,
                                     QList<qint64> guids) {
    std::shared_ptr<State> s = weak.lock();
    if (!s) co_return;
    platform::Clock& clock = s->fake->clock();
    s.reset();
    co_await clock.sleep(delay);
    s = weak.lock();
    if (!s || s->generation != generation) co_return;
    // Into the list as it stands now, matched by GUID: never a stale copy of what it read at start.
    QVariantList tiles = s->tiles();
    for (QVariant& value : tiles) {
        QVariantMap tile = value.toMap();
        if (!isFileTile(tile) || !guids.contains(tile.value(QStringLiteral("GUID")).toLongLong())) continue;
        QVariantMap data = tile.value(QStringLiteral("tile-data")).toMap();
        if (data.contains(QStringLiteral("book"))) continue;
        data.insert(QStringLiteral("book"),
                    QByteArray("book:") + data.value("bundle-identifier").toByteArray());
        // Both maps are copies, so each level is written back for the edit to reach the list.
        tile.insert(QStringLiteral("tile-data"), data);
        value = tile;
    }
    s->setTiles(tiles);
}

FakeDock::FakeDock(FakePlatform& fake) : FakeDock(fake, Behaviour{}) {}

FakeDock::FakeDock(FakePlatform& fake, Behaviour behaviour) : m_state(std::make_shared<State>()) {
    m_state->fake = &fake;
    m_state->behaviour = std::move(behaviour);
    std::weak_ptr<State> weak = m_state;
    // Replaces any handler set before, and the destructor clears the same slot, so a platform
    // serves one FakeDock at a time.
    fake.processes().onSignal = [weak](const FakeProcessControl::Signal& signal) {
        const auto s = weak.lock();
        if (s && signal.signal == SIGTERM && s->pid && signal.pid == *s->pid && !s->behaviour.keepsPID)
            quitNow(s, true);
    };
    fake.processes().onLaunch = [weak](const FakeProcessControl::Launch& launch) {
        const auto s = weak.lock();
        // The arguments must be exactly "Dock"; with an extra flag the launch is recorded but the
        // Dock keeps running.
        if (s && launch.program == QLatin1String("/usr/bin/killall") &&
            launch.arguments == QStringList{"Dock"} && !s->behaviour.keepsPID)
            quitNow(s, true);
    };
    startNow(m_state);
}

// Reaches through a raw pointer, so the platform has to outlive this object.
FakeDock::~FakeDock() {
    m_state->fake->processes().onSignal = nullptr;
    m_state->fake->processes().onLaunch = nullptr;
}

FakeDock::Behaviour& FakeDock::behaviour() {
    return m_state->behaviour;
}

void FakeDock::start() {
    if (!m_state->pid) startNow(m_state);
}

void FakeDock::stop() {
    quitNow(m_state, false);
}

// Called while the Dock runs, this starts nothing: on waking, either pid is still set or a quit
// has changed the generation.
void FakeDock::startLater(platform::Millis delay) {
    startAfter(m_state, delay, m_state->generation);
}

std::optional<qint32> FakeDock::pid() const {
    return m_state->pid;
}

int FakeDock::starts() const {
    return m_state->starts;
}

QVariantList FakeDock::tiles() const {
    return m_state->tiles();
}

void FakeDock::setTiles(const QVariantList& tiles) {
    m_state->setTiles(tiles);
}

QVariantMap fileTile(const QString& path, const QString& bundleID, const QString& label, bool withBook,
                     qint64 guid) {
    QVariantMap data{
        {QStringLiteral("bundle-identifier"), bundleID},
        {QStringLiteral("file-label"), label},
        {QStringLiteral("file-type"), QVariant::fromValue(qint64(41))},
        {QStringLiteral("file-data"),
         QVariantMap{
             {QStringLiteral("_CFURLString"), QUrl::fromLocalFile(path + "/").toString(QUrl::FullyEncoded)},
             {QStringLiteral("_CFURLStringType"), QVariant::fromValue(qint64(15))}}},
    };
    // The same bytes addBookAfter() writes for this identifier.
    if (withBook) data.insert(QStringLiteral("book"), QByteArray("book:") + bundleID.toUtf8());
    return {{QStringLiteral("tile-type"), QStringLiteral("file-tile")},
            {QStringLiteral("GUID"), QVariant::fromValue(guid)},
            {QStringLiteral("tile-data"), data}};
}

// Spacers made here share one GUID, so it cannot tell two of them apart.
QVariantMap spacerTile(const QString& type) {
    return {{QStringLiteral("tile-type"), type},
            {QStringLiteral("tile-data"), QVariantMap{}},
            {QStringLiteral("GUID"), QVariant::fromValue(qint64(987654321))}};
}

DockItem appEntry(const QString& bundleID, const QString& name, std::optional<QString> path) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = bundleID;
    item.name = name;
    item.path = std::move(path);
    return item;
}

DockItem exampleApp(const QString& name) {
    return appEntry("com.example." + name, name);
}

QString installApplication(FakePlatform& fake, const QString& macPath, const QString& bundleID) {
    const QString hostPath = fake.paths().resolve(macPath);
    QDir().mkpath(hostPath + "/Contents/MacOS");
    // Installing an identifier again replaces the path it is found at.
    fake.workspace().applications.insert(bundleID, hostPath);
    return hostPath;
}

} // namespace testing_support
