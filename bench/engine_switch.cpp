// The engine's own work in one mode switch, without the Dock's restart and the waits around it:
// building the tile list of a mode against the tiles it knows, reading the Dock's list back from its
// preferences file, and looking for the Dock's process.

#include "engine/DockEngine.h"
#include "platform/Platform.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int poolSize = 200;
constexpr int modeSize = 60;

// A Mac root in a temporary folder with `poolSize` application bundles, on the real Linux platform.
class Mac {
public:
    Mac() {
        m_platform =
            platform::Platform::makeLinux(platform::MacPaths(m_root.path(), QStringLiteral("bench")));
        QDir().mkpath(m_platform->paths.preferencesFolder());
        platform::Platform& p = *m_platform;
        engine = std::make_unique<DockEngine>(DockEngine::System{
            p.preferences(DockEngine::dockDomain()), *p.clock, *p.workspace, *p.running, *p.processes});
        for (int i = 0; i < poolSize; ++i) {
            const QString name = QStringLiteral("App %1").arg(i, 3, 10, QLatin1Char('0'));
            const QString id = QStringLiteral("com.bench.app%1").arg(i);
            const QString path = m_platform->paths.resolve(QStringLiteral("/Applications/") + name + ".app");
            QDir().mkpath(path + "/Contents/MacOS");
            writeInfo(path, id);
            DockEngine::Tile tile = engine->makeAppTile(QUrl::fromLocalFile(path + "/"), id, name);
            QVariantMap data = tile.value(QStringLiteral("tile-data")).toMap();
            data.insert(QStringLiteral("book"), QByteArray(600, char(i)));
            tile.insert(QStringLiteral("tile-data"), data);
            pool.append(tile);
            DockItem item;
            item.bundleID = id;
            item.path = path;
            item.name = name;
            apps.append(item);
        }
    }

    static void writeInfo(const QString& bundle, const QString& id) {
        QFile file(bundle + "/Contents/Info.plist");
        if (!file.open(QIODevice::WriteOnly)) return;
        file.write(platform::PropertyList::encodeXml(QVariantMap{{QStringLiteral("CFBundleIdentifier"), id}})
                       .value_or(QByteArray()));
    }

    DockEngine::TileList pool;
    QList<DockItem> apps;

private:
    QTemporaryDir m_root;
    std::unique_ptr<platform::Platform> m_platform;

public:
    std::unique_ptr<DockEngine> engine;
};

Mac& mac() {
    static Mac instance;
    return instance;
}

// A mode of `modeSize` items: every third application of the pool, every fifth one replaced by an
// application the pool does not know a tile for (a new tile), and a spacer every ten items.
QList<DockItem> mode() {
    QList<DockItem> items;
    for (int i = 0; items.size() < modeSize; ++i) {
        if (i % 10 == 9) {
            items.append(DockItem{QUuid::createUuid(), DockItem::Kind::spacer, {}, {}, {}});
            continue;
        }
        DockItem item = mac().apps[(i * 3) % poolSize];
        if (i % 5 == 4) item.name.reset(); // and its tile is left out of the pool below
        items.append(item);
    }
    return items;
}

void BuildTilesForAModeAgainstAPool(benchmark::State& state) {
    const QList<DockItem> items = mode();
    DockEngine::TileList pool;
    for (int i = 0; i < poolSize; ++i)
        if ((i / 3) % 5 != 4 || i % 3) pool.append(mac().pool[i]);
    qsizetype written = 0;
    for (auto _ : state) {
        const DockEngine::BuildResult built = mac().engine->buildTiles(items, pool);
        written = built.tiles.size();
        benchmark::DoNotOptimize(built);
    }
    state.counters["tiles"] = double(written);
    state.counters["pool"] = double(pool.size());
}
BENCHMARK(BuildTilesForAModeAgainstAPool)->Unit(benchmark::kMicrosecond);

void ReadPersistentAppsOfASixtyTileDock(benchmark::State& state) {
    DockEngine::TileList dock = mac().engine->buildTiles(mode(), mac().pool).tiles;
    mac().engine->setPersistentApps(dock);
    mac().engine->trySynchronize();
    qsizetype read = 0;
    for (auto _ : state) {
        // Each read reloads the file-backed domain: the file is read, and decoded only when it changed.
        const DockEngine::TileList tiles = mac().engine->readPersistentApps();
        read = tiles.size();
        benchmark::DoNotOptimize(tiles);
    }
    state.counters["tiles"] = double(read);
}
BENCHMARK(ReadPersistentAppsOfASixtyTileDock)->Unit(benchmark::kMicrosecond);

void WritePersistentAppsOfASixtyTileDock(benchmark::State& state) {
    const DockEngine::TileList built = mac().engine->buildTiles(mode(), mac().pool).tiles;
    const DockEngine::TileList other(built.crbegin(), built.crend());
    qsizetype i = 0;
    for (auto _ : state) {
        // Two lists in turn, so that every write replaces the file, as a switch does.
        mac().engine->setPersistentApps(++i % 2 ? built : other);
        benchmark::DoNotOptimize(mac().engine->trySynchronize());
    }
    state.counters["tiles"] = double(built.size());
}
BENCHMARK(WritePersistentAppsOfASixtyTileDock)->Unit(benchmark::kMicrosecond);

void DockPIDScan(benchmark::State& state) {
    mac();
    for (auto _ : state)
        benchmark::DoNotOptimize(mac().engine->dockPID());
}
BENCHMARK(DockPIDScan)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
