/*
 * Checks the list operations behind the simulated Dock. At start it notes the GUIDs of file tiles
 * that lack a "book" entry, and later it adds the entry to those tiles in whatever list is stored
 * by then, so a program's newer list isn't overwritten by the old one. The remaining tests cover
 * the book's content and the deliberate misbehaviours of dropping or swapping applications.
 */
#include "sim/TileMerge.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {

QVariantMap appTile(qint64 guid, const QString& id, bool withBook = false) {
    QVariantMap data{{"bundle-identifier", id},
                     {"file-label", id},
                     {"file-data", QVariantMap{{"_CFURLString", "file:///Applications/" + id + ".app/"},
                                               {"_CFURLStringType", 15}}}};
    if (withBook) data.insert("book", QByteArray("old-book"));
    return {{"tile-type", "file-tile"}, {"GUID", guid}, {"tile-data", data}};
}

QVariantMap spacer(qint64 guid) {
    return {{"tile-type", "spacer-tile"}, {"GUID", guid}, {"tile-data", QVariantMap{}}};
}

bool hasBook(const QVariant& tile) {
    return tile.toMap().value("tile-data").toMap().contains("book");
}

// Reduces a list to readable names so that order can be compared: the bundle id for file tiles,
// the tile type for the rest.
QStringList ids(const QVariantList& tiles) {
    QStringList result;
    for (const QVariant& tile : tiles) {
        const QVariantMap map = tile.toMap();
        result.append(map.value("tile-type").toString() == "file-tile"
                          ? map.value("tile-data").toMap().value("bundle-identifier").toString()
                          : map.value("tile-type").toString());
    }
    return result;
}

} // namespace

TEST(TileMergeTest, StartingDockCompletesOnlyFileTilesWithoutBook) {
    // Only GUID 1 qualifies. Tile 2 has its book, 3 is a spacer, 4 has no tile-data, the fifth has
    // no GUID, and the last isn't a map.
    const QVariantList tiles{appTile(1, "a"),
                             appTile(2, "b", true),
                             spacer(3),
                             QVariantMap{{"tile-type", "file-tile"}, {"GUID", 4}},
                             QVariantMap{{"tile-type", "file-tile"}, {"tile-data", QVariantMap{}}},
                             QVariant(7)};
    EXPECT_EQ(TileMerge::tilesLackingBook(tiles), (QSet<qint64>{1}));
}

// The Dock read its tiles at start; by the time it adds "book" the program may have written a new list.
TEST(TileMergeTest, BookLandsOnTheListAsItStandsNow) {
    const QVariantList atStart{appTile(1, "a"), appTile(2, "b"), appTile(3, "c", true)};
    // Holds just GUIDs 1 and 2, since tile 3 already has its book. These numbers are the link
    // between the old list and the new one.
    const QSet<qint64> lacking = TileMerge::tilesLackingBook(atStart);

    // Since then: "b" was removed, "d" was added (after the Dock started), the order changed.
    const QVariantList now{appTile(4, "d"), appTile(3, "c", true), spacer(9), appTile(1, "a")};
    // The result follows the new list: "b" isn't brought back although its GUID is still in the
    // set, and "d" gets no book because its GUID 4 isn't.
    const QVariantList result = TileMerge::addBook(now, lacking);

    ASSERT_EQ(ids(result), (QStringList{"d", "c", "spacer-tile", "a"}));
    EXPECT_FALSE(hasBook(result[0])) << "a tile written after the Dock started is not the Dock's yet";
    EXPECT_EQ(result[1], now[1]) << "a tile that had its book keeps it unchanged";
    EXPECT_EQ(result[2], now[2]);
    EXPECT_TRUE(hasBook(result[3]));
    EXPECT_EQ(result[3].toMap().value("tile-data").toMap().value("book").toByteArray(),
              TileMerge::bookFor("file:///Applications/a.app/"));
}

TEST(TileMergeTest, AddingBookKeepsEveryOtherKey) {
    QVariantMap tile = appTile(5, "a");
    tile.insert("extra", QVariantMap{{"nested", QVariantList{1.5, true}}});
    QVariantMap data = tile.value("tile-data").toMap();
    // The number is beyond the signed 32-bit range, so the comparison would also catch a narrowed
    // integer. The nested list above does the same for a fraction and a boolean.
    data.insert("file-mod-date", qint64(3600000000));
    tile.insert("tile-data", data);

    const QVariantMap result = TileMerge::addBook({tile}, {5}).first().toMap();
    QVariantMap expectedData = data;
    expectedData.insert("book", TileMerge::bookFor("file:///Applications/a.app/"));
    QVariantMap expected = tile;
    expected.insert("tile-data", expectedData);
    EXPECT_EQ(result, expected);
}

TEST(TileMergeTest, ATileListedTwiceIsCompletedTwice) {
    // Tiles are matched by GUID, and a match doesn't use the GUID up, so both copies are
    // completed.
    const QVariantList result = TileMerge::addBook({appTile(1, "a"), appTile(1, "a")}, {1});
    EXPECT_TRUE(hasBook(result[0]));
    EXPECT_TRUE(hasBook(result[1]));
}

TEST(TileMergeTest, BookIsBookmarkLikeAndFixedByTheURL) {
    const QByteArray book = TileMerge::bookFor("file:///Applications/Safari.app/");
    EXPECT_TRUE(book.startsWith("book"));
    EXPECT_TRUE(book.contains("file:///Applications/Safari.app/"));
    // The same URL has to give the same bytes, because other tests compute the expected book
    // separately and compare.
    EXPECT_EQ(book, TileMerge::bookFor("file:///Applications/Safari.app/"));
    EXPECT_NE(book, TileMerge::bookFor("file:///Applications/Mail.app/"));
}

TEST(TileMergeTest, MisbehavingDockDropsOrSwapsApplications) {
    struct Row {
        const char* name;
        // A plain function pointer, so one table can drive both operations.
        QVariantList (*change)(const QVariantList&);
        QVariantList tiles;
        QStringList expected;
    };
    // Spacers stand at both ends and in the middle, so a drop that took the last tile instead of
    // the last application would show. Here "c" goes and the final spacer stays.
    const QVariantList mixed{spacer(1), appTile(2, "a"), appTile(3, "b"),
                             spacer(4), appTile(5, "c"), spacer(6)};
    const Row rows[] = {
        {"drop from a mixed list",
         TileMerge::dropLastApplication,
         mixed,
         {"spacer-tile", "a", "b", "spacer-tile", "spacer-tile"}},
        {"drop the only application",
         TileMerge::dropLastApplication,
         {spacer(1), appTile(2, "a")},
         {"spacer-tile"}},
        {"drop with no application", TileMerge::dropLastApplication, {spacer(1)}, {"spacer-tile"}},
        {"drop from an empty list", TileMerge::dropLastApplication, {}, {}},
        {"swap across a spacer",
         TileMerge::swapFirstTwoApplications,
         mixed,
         {"spacer-tile", "b", "a", "spacer-tile", "c", "spacer-tile"}},
        {"swap with one application",
         TileMerge::swapFirstTwoApplications,
         {appTile(2, "a"), spacer(1)},
         {"a", "spacer-tile"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ids(row.change(row.tiles)), row.expected) << row.name;
}
