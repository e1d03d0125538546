/*
 * Checks how Dock tiles, which are nested variant maps, are read and built. The reading tests hand
 * literal tiles to static DockEngine functions and need no engine. The building test makes an
 * engine over a FakePlatform, inspects the raw keys and value types of its tiles, and then reads
 * one back through DockItem::fromTile to show that both directions agree.
 */
#include "engine/DockEngine.h"

#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// An invalid QVariant leaves its key out, while a valid one of the wrong type is stored as it is.
// So appTile("two") has no file-data at all, and appTile(qint64(7)) has an identifier that is
// present but not text.
DockEngine::Tile appTile(const QVariant& bundle, const QVariant& url = {}) {
    QVariantMap data;
    if (bundle.isValid()) data.insert("bundle-identifier", bundle);
    if (url.isValid()) data.insert("file-data", QVariantMap{{"_CFURLString", url}});
    return {{"tile-type", "file-tile"}, {"tile-data", data}};
}

} // namespace

TEST(DockEngineTiles, BundleIDAndPathOfATile) {
    struct Row {
        const char* name;
        DockEngine::Tile tile;
        std::optional<QString> bundleID;
        std::optional<QString> path;
    };
    // An empty optional here means that nothing could be read, not that an empty string was. The
    // path keeps its trailing slash at this level; dropping it is left to normalizedPath.
    const std::vector<Row> rows = {
        {"file tile", appTile("a.b", "file:///Applications/A.app/"), "a.b", "/Applications/A.app/"},
        {"other tile type still read",
         {{"tile-type", "weird"}, {"tile-data", QVariantMap{{"bundle-identifier", "a.b"}}}},
         "a.b",
         {}},
        {"no tile-data", {{"tile-type", "file-tile"}}, {}, {}},
        {"tile-data not a dictionary", {{"tile-data", QVariantList{}}}, {}, {}},
        {"identifier not text", appTile(qint64(7)), {}, {}},
        {"file-data not a dictionary", {{"tile-data", QVariantMap{{"file-data", "file:///A.app/"}}}}, {}, {}},
        {"URL string not text", appTile("a.b", QByteArray("file:///A.app/")), "a.b", {}},
        {"empty URL string", appTile("a.b", ""), "a.b", {}},
        {"unparsable URL", appTile("a.b", "file:///A B.app/%"), "a.b", {}},
        {"escapes decoded, not normalised", appTile("a.b", "file:///Users/x/My%20App.app/"), "a.b",
         "/Users/x/My App.app/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(DockEngine::bundleID(row.tile), row.bundleID);
        EXPECT_EQ(DockEngine::path(row.tile), row.path);
    }
}

TEST(DockEngineTiles, NormalizedPath) {
    // At most one trailing slash goes, so "/a//" becomes "/a/" and not "/a". The root is left
    // alone, because dropping its slash would leave an empty path.
    const std::pair<const char*, const char*> rows[] = {
        {"/Applications/A.app/", "/Applications/A.app"},
        {"/Applications/A.app", "/Applications/A.app"},
        {"/", "/"},
        {"", ""},
        {"/a//", "/a/"},
        {"a/", "a"},
    };
    for (const auto& [in, out] : rows)
        EXPECT_EQ(DockEngine::normalizedPath(in), out) << in;
}

TEST(DockEngineTiles, ItemsAndSignatureKeepTileOrder) {
    // Six tiles give four items: the directory tile has the wrong type and the last file tile has
    // no tile-data. They give three identifiers, since the spacers and that last tile carry none.
    const DockEngine::TileList tiles = {
        appTile("one", "file:///Applications/One.app/"),
        spacerTile(),
        {{"tile-type", "directory-tile"}, {"tile-data", QVariantMap{{"bundle-identifier", "folder"}}}},
        appTile("two"),
        spacerTile("small-spacer-tile"),
        {{"tile-type", "file-tile"}},
    };
    const QList<DockItem> items = DockEngine::dockItems(tiles);
    // Fatal on purpose: with fewer items, the indexing below would run past the end of the list.
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0].bundleID, "one");
    EXPECT_EQ(items[1].kind, DockItem::Kind::spacer);
    EXPECT_EQ(items[2].bundleID, "two");
    EXPECT_EQ(items[3].kind, DockItem::Kind::smallSpacer);
    // The signature reads identifiers whatever the tile type.
    EXPECT_EQ(DockEngine::bundleIDs(tiles), (QStringList{"one", "folder", "two"}));
    EXPECT_TRUE(DockEngine::dockItems({}).isEmpty());
    EXPECT_TRUE(DockEngine::bundleIDs({}).isEmpty());
}

TEST(DockEngineTiles, MakeAppTile) {
    // Declared before the engine, so it is destroyed after the engine built on it.
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    const QUrl url = QUrl::fromLocalFile("/Applications/My Tools.app/");
    struct Row {
        const char* name;
        QUrl url;
        std::optional<QString> given;
        QString label;
    };
    // The text ".app" is taken out wherever it occurs in the file name, not just at its end:
    // "X.apper.app" loses it twice and leaves "Xer". A given name skips this step, and an empty
    // given name still counts as given, unlike an absent one.
    const std::vector<Row> rows = {
        {"display name without .app", url, {}, "My Tools"},
        {"every .app removed", QUrl::fromLocalFile("/Applications/Web.app.app/"), {}, "Web"},
        {"inside the name too", QUrl::fromLocalFile("/Apps/X.apper.app/"), {}, "Xer"},
        {"given name unchanged", url, "Photo.app Booth.app", "Photo.app Booth.app"},
        {"given empty name unchanged", url, "", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const DockEngine::Tile tile = engine.makeAppTile(row.url, "com.x.tools", row.given);
        const QVariantMap data = tile.value("tile-data").toMap();
        EXPECT_EQ(data.value("file-label").toString(), row.label);
        EXPECT_EQ(tile.value("tile-type").toString(), "file-tile");
        EXPECT_EQ(data.value("bundle-identifier").toString(), "com.x.tools");
        // The type is checked apart from the value because toLongLong() also converts other types,
        // so a tile holding an int or a string would pass the value check alone.
        EXPECT_EQ(data.value("file-type").typeId(), QMetaType::LongLong);
        EXPECT_EQ(data.value("file-type").toLongLong(), 41);
        EXPECT_FALSE(data.contains("book"));
        EXPECT_EQ(tile.value("GUID").typeId(), QMetaType::LongLong);
        const QVariantMap fileData = data.value("file-data").toMap();
        EXPECT_EQ(fileData.value("_CFURLString").toString(), row.url.toString(QUrl::FullyEncoded));
        EXPECT_EQ(fileData.value("_CFURLStringType").typeId(), QMetaType::LongLong);
        EXPECT_EQ(fileData.value("_CFURLStringType").toLongLong(), 15);
    }
    // The tile reads back as the item it was made for.
    const auto item = DockItem::fromTile(engine.makeAppTile(url, "com.x.tools", std::nullopt));
    ASSERT_TRUE(item);
    // The URL ends in a slash, but the item's path does not: fromTile normalises what it reads.
    EXPECT_EQ(item->path, "/Applications/My Tools.app");
    EXPECT_EQ(item->name, "My Tools");
    EXPECT_EQ(engine.makeAppTile(url, "a", {})
                  .value("tile-data")
                  .toMap()
                  .value("file-data")
                  .toMap()
                  .value("_CFURLString"),
              "file:///Applications/My%20Tools.app/");
}

TEST(DockEngineTiles, SpacerTiles) {
    for (DockItem::Kind kind : {DockItem::Kind::spacer, DockItem::Kind::smallSpacer}) {
        const DockEngine::Tile tile = DockEngine::makeSpacerTile(kind);
        EXPECT_EQ(tile.value("tile-type").toString(), tileType(kind));
        EXPECT_EQ(tile.value("tile-data").typeId(), QMetaType::QVariantMap);
        EXPECT_TRUE(tile.value("tile-data").toMap().isEmpty());
        // The keys are compared in sorted order, where capitals come before lower-case letters.
        // The exact list also rules out extra keys.
        EXPECT_EQ(tile.keys(), (QStringList{"GUID", "tile-data", "tile-type"}));
        EXPECT_EQ(DockItem::fromTile(tile)->kind, kind);
    }
}

TEST(DockEngineTiles, GUIDsAreDrawnInRange) {
    FakePlatform fake;
    DockEngine engine{dockSystem(fake)};
    QSet<qint64> seen;
    for (int i = 0; i < 2000; ++i) {
        // Odd rounds draw directly and even rounds take the GUID of a new spacer tile, so both
        // sources share one range check and one set.
        const qint64 guid =
            i % 2 ? DockEngine::randomGUID()
                  : DockEngine::makeSpacerTile(DockItem::Kind::spacer).value("GUID").toLongLong();
        ASSERT_GE(guid, DockEngine::minimumGUID);
        ASSERT_LE(guid, DockEngine::maximumGUID);
        seen.insert(guid);
    }
    // Independent draws over nearly two billion values: repeats would mean a broken source.
    EXPECT_GT(seen.size(), 1990);
}
