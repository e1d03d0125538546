/*
 * Covers the three ways a DockItem is handled: read from a Dock tile, compared and hashed, and
 * carried through JSON. Tile reading is lenient about details such as the label or the URL, while
 * JSON decoding refuses a whole item over one wrong value. Each item read from a tile gets a new
 * id, which is why tile tests compare field by field and JSON tests can compare whole items.
 */
#include "engine/DockItem.h"

#include "engine/DockEngine.h"

#include <QJsonDocument>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Lets a row mix value types within one braced list. If a key came twice, the later value would
// win, as QMap::insert replaces.
QVariantMap tileData(std::initializer_list<std::pair<QString, QVariant>> entries) {
    QVariantMap map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    return map;
}

// The string type is a 64-bit integer, the same type that makeAppTile is expected to write.
QVariantMap fileData(const QString& url) {
    return {{"_CFURLString", url}, {"_CFURLStringType", qint64(15)}};
}

// One tile with the item expected from it. For the optional fields an empty value demands that the
// item has no such field; an empty string would not do.
struct TileRow {
    const char* name;
    QVariantMap tile;
    std::optional<DockItem::Kind> kind; // none: no item
    std::optional<QString> bundleID;
    std::optional<QString> path;
    std::optional<QString> itemName;
};

} // namespace

TEST(DockItem, FromTile) {
    const QString safari = "com.apple.Safari";
    // Complete data, reused under several tile types to show that the type decides first: under
    // "spacer-tile" it gives a spacer without identifier, path or name, and under "directory-tile"
    // it gives no item.
    const QVariantMap full = tileData({{"bundle-identifier", safari},
                                       {"file-label", "Safari"},
                                       {"file-data", fileData("file:///Applications/Safari.app/")}});
    const std::vector<TileRow> rows = {
        {"spacer", {{"tile-type", "spacer-tile"}, {"tile-data", full}}, DockItem::Kind::spacer, {}, {}, {}},
        {"small spacer", {{"tile-type", "small-spacer-tile"}}, DockItem::Kind::smallSpacer, {}, {}, {}},
        {"full file tile",
         {{"tile-type", "file-tile"}, {"tile-data", full}},
         DockItem::Kind::app,
         safari,
         "/Applications/Safari.app",
         "Safari"},
        {"no tile-data", {{"tile-type", "file-tile"}}, {}, {}, {}, {}},
        {"tile-data not a dictionary", {{"tile-type", "file-tile"}, {"tile-data", "x"}}, {}, {}, {}, {}},
        {"bundle identifier not text",
         {{"tile-type", "file-tile"}, {"tile-data", tileData({{"bundle-identifier", qint64(4)}})}},
         {},
         {},
         {},
         {}},
        {"no tile-type", {{"tile-data", full}}, {}, {}, {}, {}},
        {"tile-type not text", {{"tile-type", qint64(1)}, {"tile-data", full}}, {}, {}, {}, {}},
        {"other tile-type", {{"tile-type", "directory-tile"}, {"tile-data", full}}, {}, {}, {}, {}},
        {"no file-data: no path",
         {{"tile-type", "file-tile"},
          {"tile-data", tileData({{"bundle-identifier", safari}, {"file-label", "S"}})}},
         DockItem::Kind::app,
         safari,
         {},
         "S"},
        {"no file-label: named by identifier",
         {{"tile-type", "file-tile"},
          {"tile-data", tileData({{"bundle-identifier", safari},
                                  {"file-data", fileData("file:///Applications/Safari.app/")}})}},
         DockItem::Kind::app,
         safari,
         "/Applications/Safari.app",
         safari},
        {"file-label not text",
         {{"tile-type", "file-tile"},
          {"tile-data", tileData({{"bundle-identifier", safari}, {"file-label", 3}})}},
         DockItem::Kind::app,
         safari,
         {},
         safari},
        {"percent escapes decoded",
         {{"tile-type", "file-tile"},
          {"tile-data", tileData({{"bundle-identifier", "x.y"},
                                  {"file-label", "My App"},
                                  {"file-data", fileData("file:///Applications/My%20App.app/")}})}},
         DockItem::Kind::app,
         "x.y",
         "/Applications/My App.app",
         "My App"},
        {"root path stays",
         {{"tile-type", "file-tile"},
          {"tile-data",
           tileData(
               {{"bundle-identifier", "x.y"}, {"file-label", "R"}, {"file-data", fileData("file:///")}})}},
         DockItem::Kind::app,
         "x.y",
         "/",
         "R"},
        {"double slash loses one",
         {{"tile-type", "file-tile"},
          {"tile-data", tileData({{"bundle-identifier", "x.y"},
                                  {"file-label", "D"},
                                  {"file-data", fileData("file:///a/b//")}})}},
         DockItem::Kind::app,
         "x.y",
         "/a/b/",
         "D"},
        {"unparsable URL: no path",
         {{"tile-type", "file-tile"},
          {"tile-data", tileData({{"bundle-identifier", "x.y"},
                                  {"file-label", "U"},
                                  {"file-data", fileData("file:///a b%zz")}})}},
         DockItem::Kind::app,
         "x.y",
         {},
         "U"},
    };
    for (const TileRow& row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<DockItem> item = DockItem::fromTile(row.tile);
        // Both sides being empty is a pass too, so rows that expect no item leave the loop body at
        // the next line. Stopping on a mismatch keeps the dereferences below valid.
        ASSERT_EQ(item.has_value(), row.kind.has_value());
        if (!item) continue;
        EXPECT_EQ(item->kind, *row.kind);
        EXPECT_EQ(item->bundleID, row.bundleID);
        EXPECT_EQ(item->path, row.path);
        EXPECT_EQ(item->name, row.itemName);
        // The id is new on each call, so there is no expected value to compare with, only that it
        // was set.
        EXPECT_FALSE(item->id.isNull());
    }
}

TEST(DockItem, EveryTileGivesAFreshID) {
    const QVariantMap spacer{{"tile-type", "spacer-tile"}};
    // Reading the same tile twice gives two different ids. As the id takes part in equality, such
    // items are unequal even when all else matches, so code that looks for the same application
    // has to compare other fields.
    EXPECT_NE(DockItem::fromTile(spacer)->id, DockItem::fromTile(spacer)->id);
}

TEST(DockItem, EqualityAndHashCoverEveryField) {
    // The variants below are copies of this item with a single field changed, so a failing row
    // points at that field.
    DockItem a{QUuid::createUuid(), DockItem::Kind::app, "a.b", "/A.app", "A"};
    struct Row {
        const char* name;
        DockItem other;
    };
    DockItem otherID = a;
    otherID.id = QUuid::createUuid();
    DockItem otherKind = a;
    otherKind.kind = DockItem::Kind::spacer;
    DockItem absentName = a;
    absentName.name.reset();
    DockItem emptyName = a;
    // The name is present here but empty, whereas absentName has none. The checks at the end need
    // both equality and hash to keep the two apart.
    emptyName.name = QString();
    DockItem absentPath = a;
    absentPath.path.reset();
    const std::vector<Row> rows = {
        {"id", otherID}, {"kind", otherKind}, {"absent name", absentName}, {"absent path", absentPath}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NE(a, row.other);
        // Different items may in principle share a hash, so this goes beyond what a hash must
        // promise. It would catch a field left out of qHash, since then the two hashes would
        // always agree.
        EXPECT_NE(qHash(a), qHash(row.other));
    }
    EXPECT_NE(absentName, emptyName);
    EXPECT_NE(qHash(absentName), qHash(emptyName));
    // The set drops the second copy only if equality and hash agree about it.
    EXPECT_EQ(QSet<DockItem>({a, a}).size(), 1);
}

TEST(DockItem, JsonRoundTripAndShape) {
    const DockItem app{QUuid::createUuid(), DockItem::Kind::app, "com.apple.Safari",
                       "/Applications/Safari.app", "Safari"};
    const DockItem spacer{QUuid::createUuid(), DockItem::Kind::spacer, {}, {}, {}};
    const DockItem small{QUuid::createUuid(), DockItem::Kind::smallSpacer, {}, {}, {}};
    for (const DockItem& item : {app, spacer, small}) {
        SCOPED_TRACE(rawValue(item.kind).toStdString());
        const QJsonObject json = item.toJson();
        // Through text, the way the store's files carry it.
        const QJsonDocument text = QJsonDocument::fromJson(QJsonDocument(json).toJson());
        // fromJson returns an optional, and an empty optional never equals an item, so a failed
        // decode fails here as well. The id is part of the comparison and must survive the trip.
        EXPECT_EQ(DockItem::fromJson(text.object()), item);
    }
    const QJsonObject spacerJson = spacer.toJson();
    // Absent optional fields are left out when writing, not written as null. Decoding accepts
    // either form.
    EXPECT_EQ(spacerJson.keys(), (QStringList{"id", "kind"}));
    EXPECT_EQ(spacerJson.value("kind").toString(), "spacer");
    // Ids are written in upper case without braces. QUuid::toString gives lower case, hence the
    // toUpper().
    EXPECT_EQ(spacerJson.value("id").toString(), spacer.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(small.toJson().value("kind").toString(), "smallSpacer");
    EXPECT_EQ(app.toJson().keys(), (QStringList{"bundleID", "id", "kind", "name", "path"}));
}

TEST(DockItem, JsonDecoding) {
    struct Row {
        const char* name;
        const char* json;
        bool decodes;
        // The id expected after decoding; rows that give none use this one. It is compared as a
        // QUuid, so the row with lower-case letters matches it too.
        const char* id = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";
    };
    // The id must be the bare dashed form and nothing around it. QUuid::fromString alone would
    // take braces as well, so the decoder has to be stricter than that call. In the raw strings,
    // \n is two characters that the JSON parser turns into a real line break.
    const std::vector<Row> rows = {
        {"minimal", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"app"})", true},
        {"lower-case id", R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301","kind":"spacer"})", true},
        {"unknown keys ignored", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"app","x":1})", true},
        {"null optional", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"app","name":null})", true},
        {"no id", R"({"kind":"app"})", false},
        {"no kind", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301"})", false},
        {"unknown kind", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"folder"})", false},
        {"kind by number", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":0})", false},
        {"kind in other case", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"Spacer"})", false},
        // A well-formed UUID like any other: the state file and the modes take it too.
        {"nil id", R"({"id":"00000000-0000-0000-0000-000000000000","kind":"app"})", true,
         "00000000-0000-0000-0000-000000000000"},
        {"malformed id", R"({"id":"3F2504E0-4F89-11D3-9A0C","kind":"app"})", false},
        {"id with a letter that is no hex digit",
         R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C330G","kind":"app"})", false},
        {"id with a dash out of place", R"({"id":"3F2504E04-F89-11D3-9A0C-0305E82C3301","kind":"app"})",
         false},
        {"id with a line break after it", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301\n","kind":"app"})",
         false},
        {"id with a space before it", R"({"id":" 3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"app"})",
         false},
        {"id in braces", R"({"id":"{3F2504E0-4F89-11D3-9A0C-0305E82C3301}","kind":"app"})", false},
        {"id not text", R"({"id":5,"kind":"app"})", false},
        {"optional not text", R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"app","path":5})",
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto item = DockItem::fromJson(QJsonDocument::fromJson(row.json).object(), &error);
        EXPECT_EQ(item.has_value(), row.decodes) << error.toStdString();
        // The message and the result must agree: text when decoding fails, and nothing written on
        // success. A caller may therefore report the error string whenever no item comes back.
        EXPECT_EQ(error.isEmpty(), row.decodes);
        if (item) {
            EXPECT_EQ(item->id, QUuid::fromString(QLatin1String(row.id)));
        }
    }
    // A value that is not an object is refused, and the error argument may be left out.
    EXPECT_FALSE(DockItem::fromJson(QJsonValue(3)));
    // With all optional keys given, the two strings arrive in their own fields and the null name
    // becomes an absent one, not an empty string.
    const auto named = DockItem::fromJson(
        QJsonDocument::fromJson(
            R"({"id":"3F2504E0-4F89-11D3-9A0C-0305E82C3301","kind":"app","bundleID":"a","path":"/p","name":null})")
            .object());
    ASSERT_TRUE(named);
    EXPECT_EQ(named->bundleID, "a");
    EXPECT_EQ(named->path, "/p");
    EXPECT_FALSE(named->name);
}

TEST(DockItem, KindsAndTileTypes) {
    struct Row {
        DockItem::Kind kind;
        const char* raw;
        const char* tileType;
    };
    // Each kind has two texts that must not be mixed up: the raw value goes into JSON and the tile
    // type into the Dock's tiles. For an application these are "app" and "file-tile".
    const Row rows[] = {{DockItem::Kind::app, "app", "file-tile"},
                        {DockItem::Kind::spacer, "spacer", "spacer-tile"},
                        {DockItem::Kind::smallSpacer, "smallSpacer", "small-spacer-tile"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.raw);
        EXPECT_EQ(rawValue(row.kind), row.raw);
        EXPECT_EQ(tileType(row.kind), row.tileType);
        EXPECT_EQ(dockItemKind(row.raw), row.kind);
    }
    // A tile type is not a raw value, so looking one up gives no kind instead of a near match.
    EXPECT_FALSE(dockItemKind("file-tile"));
    EXPECT_FALSE(dockItemKind(""));
}
