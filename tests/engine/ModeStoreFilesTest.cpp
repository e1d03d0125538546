// The store's three files: their exact formats, what loads and what does not, and the tile caches.

#include "engine/DockEngine.h"
#include "engine/ModeStore.h"
#include "engine/StateJson.h"
#include "platform/PropertyList.h"
#include "platform/RegularFile.h"
#include "support/EngineSystems.h"
#include "support/FakeDock.h"
#include "support/FakePlatform.h"
#include "support/FileSizeLimit.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimeZone>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testing_support::FakePlatform;
using testing_support::fileTile;
using testing_support::spacerTile;

namespace {

// A file that is missing or cannot be opened gives the same empty array as a file of 0 bytes.
// Tests that care about the difference also look at the folder listing or at QFileInfo::exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Parent folders are made first, as several tests write before a store has created its folder or
// just after they removed it. The assertion returns from this helper alone: a failed open marks
// the test as failed, but the caller runs on. The bytes reach the disk when the local QFile is
// destroyed, so a store built after the call reads the whole file.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// Bytes that do not decode give an empty list, and an element that is no dictionary becomes an
// empty map. A comparison with the expected tiles therefore fails on bad bytes, while a count by
// itself would still include the odd element.
DockEngine::TileList decodeTiles(const QByteArray& bytes) {
    DockEngine::TileList tiles;
    const auto value = platform::PropertyList::decode(bytes);
    if (!value) return tiles;
    for (const QVariant& element : value->toList())
        tiles.append(element.toMap());
    return tiles;
}

// The binary property list format opens with these eight characters; the XML form starts with text
// instead. This tells the two apart without decoding.
bool isBinaryPlist(const QByteArray& bytes) {
    return bytes.startsWith("bplist00");
}

// Tiles the Dock keeps: "book", a GUID, a date and a key this program never names.
QVariantMap settledTile(const QString& bundleID, const QString& label, qint64 guid) {
    // The true passed here is what gives the tile its "book"; tests that need an unsettled tile
    // call fileTile with false instead.
    QVariantMap tile = fileTile("/Applications/" + label + ".app", bundleID, label, true, guid);
    // toMap returns a copy, so the changed dictionary has to be inserted again under "tile-data"
    // below. Without that step the two extra keys would be lost.
    QVariantMap data = tile.value("tile-data").toMap();
    data.insert("dock-extra", QDateTime(QDate(2025, 5, 6), QTime(7, 8, 9), Qt::UTC));
    // 3800000000 is past the largest signed 32-bit integer, 2147483647, so the tile compares equal
    // after a round trip only if the file keeps 64-bit integers.
    data.insert("parent-mod-date", qint64(3800000000LL));
    tile.insert("tile-data", data);
    return tile;
}

// GoogleTest builds a new fixture object for each test, so the fake platform, its clock and its
// log start afresh and a test can count files and log lines from nothing. Stores are built inside
// the tests, because building one is what reads the files.
class ModeStoreFilesTest : public ::testing::Test {
protected:
    // The folder and file names are spelled out here instead of being asked from the store, so a
    // changed name in the store fails these tests. Calling these helpers creates nothing on disk.
    QString folder() const { return QDir(fake.paths().applicationSupport()).filePath("Quorvane"); }
    QString statePath() const { return QDir(folder()).filePath("estado.json"); }
    QString defaultPath() const { return QDir(folder()).filePath("dock-default.plist"); }
    QString knownPath() const { return QDir(folder()).filePath("tiles-conocidos.plist"); }
    // Returned by reference: tests change values or set failSynchronize on the very domain that
    // the engine reads.
    testing_support::FakeDomainStore& dock() { return fake.store(DockEngine::dockDomain()); }
    void setDock(const QVariantList& tiles) { dock().values.insert("persistent-apps", tiles); }

    // Declared before engine, which is built from it. Members are constructed in the order of
    // declaration and destroyed in reverse, so swapping the two lines would hand the engine an
    // object not yet constructed.
    FakePlatform fake;
    DockEngine engine{testing_support::dockSystem(fake)};
};

// Shared by the tests where nothing was loaded. restoreOnQuit is the one flag that starts as true,
// so a file holding false for it shows at once whether any of it was taken over. The tile lists
// are left out, as they come from the other two files and may be intact. These are EXPECTs, so one
// run reports each field that differs.
void expectAtCreation(const ModeStore& store, const std::string& label) {
    EXPECT_TRUE(store.modes().isEmpty()) << label;
    EXPECT_FALSE(store.activeModeID()) << label;
    EXPECT_TRUE(store.restoreOnQuit()) << label;
    EXPECT_FALSE(store.onboardingDone()) << label;
    EXPECT_FALSE(store.lastSwerlAt()) << label;
    EXPECT_FALSE(store.defaultCapturedAt()) << label;
}

TEST_F(ModeStoreFilesTest, FirstRunCreatesTheFolderAndNoFile) {
    // Without this check a folder left from elsewhere would let the test pass although the store
    // had created nothing.
    ASSERT_FALSE(QFileInfo::exists(folder()));
    ModeStore store(testing_support::storeSystem(fake, engine));
    EXPECT_EQ(store.folder(), folder());
    EXPECT_TRUE(QFileInfo(folder()).isDir());
    expectAtCreation(store, "first run");
    EXPECT_TRUE(store.defaultTiles().isEmpty());
    EXPECT_TRUE(store.knownTiles().isEmpty());
    // Building a store may create the folder but writes no file; the first file appears with a
    // save, a capture or a merge of tiles.
    EXPECT_TRUE(QDir(folder()).entryList(QDir::Files).isEmpty());
}

// The whole text, byte for byte: sorted keys at every level, " : ", two-space indent, "\/", UTF-8,
// upper-case UUIDs, UTC dates with whole seconds.
TEST_F(ModeStoreFilesTest, SavedStateFileHasTheExactLayout) {
    ModeStore store(testing_support::storeSystem(fake, engine));
    DockItem mail;
    // Fixed UUIDs, as the text is compared byte for byte. They are given in lower case so that the
    // upper case in the expected text has to come from the writer.
    mail.id = QUuid::fromString(QStringLiteral("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"));
    mail.kind = DockItem::Kind::app;
    mail.bundleID = QStringLiteral("com.apple.mail");
    mail.path = QStringLiteral("/Applications/Correo Ñandú.app");
    mail.name = QStringLiteral("Correo \"Ñandú\"");
    // A spacer sets no bundleID, path or name, and the expected text has none of these keys for
    // it. Compare the mode below whose name is empty: there the key stays.
    DockItem gap;
    gap.id = QUuid::fromString(QStringLiteral("ffffffff-0000-4000-a000-00000000000b"));
    gap.kind = DockItem::Kind::smallSpacer;
    DockMode mode;
    mode.id = QUuid::fromString(QStringLiteral("12345678-9abc-4def-8123-456789abcdef"));
    mode.name = QStringLiteral("Café");
    mode.symbol = QStringLiteral("cup.and.saucer.fill");
    mode.tint = ModeTint::ember;
    mode.items = {mail, gap};
    DockMode bare;
    bare.id = QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    // A null QString, not just an empty one. It must be written as "name" : "" and not as null or
    // as a missing key.
    bare.name = QString();
    bare.symbol = QStringLiteral("music.note");
    bare.tint = ModeTint::graphite;
    // The order of the modes is the user's and is kept in the file; sorting applies to the keys of
    // an object, not to the elements of an array.
    store.setModes({mode, bare});
    store.setActiveModeID(mode.id);
    store.setOnboardingDone(true);
    // The 890 milliseconds are cut off, not rounded: 05:06:07.890 is written as 05:06:07Z, where
    // rounding would give 05:06:08Z.
    store.setDefaultCapturedAt(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7, 890), Qt::UTC));
    // A local time is written in UTC.
    store.setLastSwerlAt(QDateTime(QDate(2026, 3, 4), QTime(10, 0, 0), QTimeZone(3600)));
    // The zone of the last date is 3600 seconds ahead of UTC, so its 10:00:00 must appear as
    // 09:00:00Z in the text below.
    store.save();

    // In a raw string the backslashes stand as they are, so \/ and \" below are two bytes each in
    // the file. An empty array is written as [] on the line of its key, and the text ends at the
    // closing brace with no line break after it.
    const QByteArray expected = QByteArray(R"({
  "activeModeID" : "12345678-9ABC-4DEF-8123-456789ABCDEF",
  "defaultCapturedAt" : "2026-03-04T05:06:07Z",
  "lastSwerlAt" : "2026-03-04T09:00:00Z",
  "modes" : [
    {
      "id" : "12345678-9ABC-4DEF-8123-456789ABCDEF",
      "items" : [
        {
          "bundleID" : "com.apple.mail",
          "id" : "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",
          "kind" : "app",
          "name" : "Correo \"Ñandú\"",
          "path" : "\/Applications\/Correo Ñandú.app"
        },
        {
          "id" : "FFFFFFFF-0000-4000-A000-00000000000B",
          "kind" : "smallSpacer"
        }
      ],
      "name" : "Café",
      "symbol" : "cup.and.saucer.fill",
      "tint" : "ember"
    },
    {
      "id" : "00000000-0000-4000-8000-000000000001",
      "items" : [],
      "name" : "",
      "symbol" : "music.note",
      "tint" : "graphite"
    }
  ],
  "onboardingDone" : true,
  "restoreOnQuit" : true
})");
    EXPECT_EQ(readFile(statePath()).toStdString(), expected.toStdString());

    // And it reads back as the same state, the dropped fraction aside.
    ModeStore reloaded(testing_support::storeSystem(fake, engine));
    // The second mode was set with a null name and comes back with an empty one. QString treats
    // the two as equal, so the comparison holds.
    EXPECT_EQ(reloaded.modes(), store.modes());
    EXPECT_EQ(reloaded.activeModeID(), mode.id);
    EXPECT_TRUE(reloaded.onboardingDone());
    EXPECT_EQ(reloaded.defaultCapturedAt(), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    EXPECT_EQ(reloaded.lastSwerlAt(), QDateTime(QDate(2026, 3, 4), QTime(9, 0, 0), Qt::UTC));
}

// At creation just three members have a value. activeModeID, defaultCapturedAt and lastSwerlAt are
// absent as whole keys, so the reader has to take a missing key as "no value" for them, while it
// refuses a file that lacks one of the three written here.
TEST_F(ModeStoreFilesTest, OptionalKeysAreLeftOutNotWrittenAsNull) {
    ModeStore store(testing_support::storeSystem(fake, engine));
    store.save();
    EXPECT_EQ(readFile(statePath()).toStdString(), std::string("{\n"
                                                               "  \"modes\" : [],\n"
                                                               "  \"onboardingDone\" : false,\n"
                                                               "  \"restoreOnQuit\" : true\n"
                                                               "}"));
}

// Each of these is not used at all, for the reason given: the store starts at its values at creation
// although the rest of the file is intact.
TEST_F(ModeStoreFilesTest, StateFilesThatMustNotLoad) {
    // A mode that is valid in itself. The rows that use it go wrong in the members added after it,
    // so a store that kept the good part would show one mode and an active one, and
    // expectAtCreation would notice.
    const QByteArray mode = R"({"id" : "12345678-9ABC-4DEF-8123-456789ABCDEF", "name" : "A", "symbol" : "s",
                               "tint" : "aurora", "items" : []})";
    // The members are put behind two valid keys, so the text passed in has to start with a comma.
    const auto file = [&](const QByteArray& members) {
        return "{\"modes\" : [" + mode + "], \"activeModeID\" : \"12345678-9ABC-4DEF-8123-456789ABCDEF\"" +
               members + "}";
    };
    // The error text is checked as well as the refusal. Otherwise a row could pass because of a
    // slip in its own JSON and not because of the fault it is named after.
    struct Row {
        const char* name;
        QByteArray text;
        const char* reason; // a part of the error text
    };
    // Required keys must be present with the right type, and an optional key that is present must
    // be valid. Two rows need a closer look: the UUID ending in G has a digit that is not
    // hexadecimal, and 9999-12-31T23:59:59 at offset -23:59 is 10000-01-01T23:58:59 in UTC, a
    // five-digit year. The 50000 brackets are balanced, so depth alone is wrong there, and the
    // parser must report it instead of exhausting the stack.
    const QList<Row> rows{
        {"missing restoreOnQuit", file(", \"onboardingDone\" : true"), "restoreOnQuit"},
        {"missing onboardingDone", file(", \"restoreOnQuit\" : false"), "onboardingDone"},
        {"restoreOnQuit as text", file(", \"restoreOnQuit\" : \"false\", \"onboardingDone\" : true"),
         "restoreOnQuit"},
        {"missing modes", R"({"restoreOnQuit" : false, "onboardingDone" : true})", "modes"},
        {"null items",
         R"({"modes" : [{"id" : "12345678-9ABC-4DEF-8123-456789ABCDEF", "name" : "A", "symbol" : "s",
             "tint" : "aurora", "items" : null}], "restoreOnQuit" : false, "onboardingDone" : true})",
         "items"},
        {"wrong-case tint",
         R"({"modes" : [{"id" : "12345678-9ABC-4DEF-8123-456789ABCDEF", "name" : "A", "symbol" : "s",
             "tint" : "Aurora", "items" : []}], "restoreOnQuit" : false, "onboardingDone" : true})",
         "tint"},
        {"a seventh tint",
         R"({"modes" : [{"id" : "12345678-9ABC-4DEF-8123-456789ABCDEF", "name" : "A", "symbol" : "s",
             "tint" : "crimson", "items" : []}], "restoreOnQuit" : false, "onboardingDone" : true})",
         "tint"},
        {"fractional date",
         file(", \"restoreOnQuit\" : false, \"onboardingDone\" : true, \"lastSwerlAt\" : "
              "\"2026-01-01T09:00:00.5Z\""),
         "lastSwerlAt"},
        {"date without zone",
         file(", \"restoreOnQuit\" : false, \"onboardingDone\" : true, \"defaultCapturedAt\" : "
              "\"2026-01-01T09:00:00\""),
         "defaultCapturedAt"},
        {"date with a line break after it",
         file(", \"restoreOnQuit\" : false, \"onboardingDone\" : true, \"defaultCapturedAt\" : "
              "\"2026-01-01T09:00:00Z\\n\""),
         "defaultCapturedAt"},
        {"date that would be written as the year 10000",
         file(", \"restoreOnQuit\" : false, \"onboardingDone\" : true, \"lastSwerlAt\" : "
              "\"9999-12-31T23:59:59-23:59\""),
         "lastSwerlAt"},
        {"date as a number",
         file(", \"restoreOnQuit\" : false, \"onboardingDone\" : true, \"defaultCapturedAt\" : 789000000"),
         "defaultCapturedAt"},
        {"bad active UUID",
         R"({"modes" : [], "activeModeID" : "12345678-9ABC-4DEF-8123-456789ABCDEG", "restoreOnQuit" : false,
             "onboardingDone" : true})",
         "activeModeID"},
        {"braced active UUID",
         R"({"modes" : [], "activeModeID" : "{12345678-9ABC-4DEF-8123-456789ABCDEF}", "restoreOnQuit" : false,
             "onboardingDone" : true})",
         "activeModeID"},
        {"bad item UUID",
         R"({"modes" : [{"id" : "12345678-9ABC-4DEF-8123-456789ABCDEF", "name" : "A", "symbol" : "s",
             "tint" : "aurora", "items" : [{"id" : "nope", "kind" : "app"}]}], "restoreOnQuit" : false,
             "onboardingDone" : true})",
         "\"id\" no es un UUID"},
        {"not JSON", "{\"modes\" : [", "JSON"},
        {"nested past any real depth",
         file(", \"restoreOnQuit\" : false, \"onboardingDone\" : true, \"extra\" : " +
              QByteArray("[").repeated(50000) + QByteArray("]").repeated(50000)),
         "JSON"},
        {"an array", "[]", "objeto"},
    };
    // Each text is tried twice: through fromJson, which gives the reason, and as a file on disk,
    // where the constructor must fall back to the values at creation instead of failing.
    for (const Row& row : rows) {
        QString error;
        EXPECT_FALSE(ModeStore::Snapshot::fromJson(row.text, &error)) << row.name;
        EXPECT_TRUE(error.contains(QLatin1String(row.reason))) << row.name << ": " << error.toStdString();

        writeFile(statePath(), row.text);
        ModeStore store(testing_support::storeSystem(fake, engine));
        expectAtCreation(store, row.name);
        // The rows share one folder, so the bad file is taken away before the next row writes its
        // own.
        QFile::remove(statePath());
        for (const QString& aside : QDir(folder()).entryList({"estado.json.ilegible-*"}))
            QFile::remove(QDir(folder()).filePath(aside));
    }
}

// Each row holds restoreOnQuit false and onboardingDone true, the opposite of the values at
// creation. The two checks on them in the loop therefore prove that the file was loaded and not
// replaced by defaults.
TEST_F(ModeStoreFilesTest, StateFilesThatLoad) {
    const QString id = "12345678-9ABC-4DEF-8123-456789ABCDEF";
    struct Row {
        const char* name;
        QByteArray text;
        // Empty here means the store has no active id, which is what both a null and a missing key
        // must give.
        std::optional<QUuid> active;
        std::optional<QDateTime> lastSwerlAt;
        int modes;
    };
    const QDateTime nine(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    // Null is accepted for the three optional keys, unlike the null "items" of the test above, and
    // unknown keys are passed over. Hexadecimal digits may be in either case on reading. An offset
    // is converted: 10:00:00+01:00 is the same instant as 09:00:00Z.
    const QList<Row> rows{
        {"null active id", R"({"modes":[],"activeModeID":null,"restoreOnQuit":false,"onboardingDone":true})",
         std::nullopt, std::nullopt, 0},
        {"active id of no mode",
         R"({"modes":[],"activeModeID":"AAAAAAAA-0000-4000-8000-000000000000","restoreOnQuit":false,"onboardingDone":true})",
         QUuid::fromString(QStringLiteral("aaaaaaaa-0000-4000-8000-000000000000")), std::nullopt, 0},
        {"lower-case id, null dates, unknown keys",
         R"({"modes":[{"id":"12345678-9abc-4def-8123-456789abcdef","name":"A","symbol":"s","tint":"lagoon",
             "items":[],"color":"red"}],"activeModeID":"12345678-9abc-4def-8123-456789abcdef",
             "restoreOnQuit":false,"onboardingDone":true,"lastSwerlAt":null,"defaultCapturedAt":null,"version":3})",
         QUuid::fromString(id), std::nullopt, 1},
        {"a date with an offset", R"({"modes":[],"restoreOnQuit":false,"onboardingDone":true,
             "lastSwerlAt":"2026-01-01T10:00:00+01:00"})",
         std::nullopt, nine, 0},
        {"escaped slashes",
         R"({"modes":[{"id":"12345678-9ABC-4DEF-8123-456789ABCDEF","name":"a\/b","symbol":"s",
             "tint":"citrus","items":[]}],"restoreOnQuit":false,"onboardingDone":true,"lastSwerlAt":"2026-01-01T09:00:00Z"})",
         std::nullopt, nine, 1},
    };
    for (const Row& row : rows) {
        writeFile(statePath(), row.text);
        ModeStore store(testing_support::storeSystem(fake, engine));
        EXPECT_FALSE(store.restoreOnQuit()) << row.name;
        EXPECT_TRUE(store.onboardingDone()) << row.name;
        EXPECT_EQ(store.activeModeID(), row.active) << row.name;
        EXPECT_EQ(store.lastSwerlAt(), row.lastSwerlAt) << row.name;
        EXPECT_EQ(store.modes().size(), row.modes) << row.name;
        // Just the row with the id of no mode gets here. Such an id is kept as it was read, but
        // looking up its mode gives nothing, so callers have to test activeMode and not only
        // activeModeID.
        if (row.active && store.modes().isEmpty()) {
            EXPECT_FALSE(store.activeMode()) << row.name;
        }
    }
    // The file of the last row is still in place, so one more store reads it. value(0) gives a
    // default mode if the list is empty, which makes this a failed comparison and not a crash.
    EXPECT_EQ(ModeStore(testing_support::storeSystem(fake, engine)).modes().value(0).name,
              QStringLiteral("a/b"));
}

// Works in memory, with no file and no store. The members not set here, onboardingDone and
// lastSwerlAt, keep their initial values, so the round trip also covers an optional key that is
// left out.
TEST_F(ModeStoreFilesTest, SnapshotRoundTrips) {
    ModeStore::Snapshot snapshot;
    DockMode mode;
    mode.id = QUuid::createUuid();
    // Characters the JSON writer has to escape or encode: non-ASCII letters, slash, backslash,
    // quotes, line break, tab and the control character U+0001.
    mode.name = QStringLiteral("Ünïcode / \\ \"quoted\"\n\ttab\x01");
    mode.symbol = QStringLiteral("briefcase.fill");
    mode.tint = ModeTint::orchid;
    DockItem item;
    item.bundleID = QStringLiteral("com.example.a");
    // The slash at the end has to survive: the path is text to the snapshot and is not tidied up.
    item.path = QStringLiteral("/Applications/A/B.app/");
    mode.items = {item};
    snapshot.modes = {mode};
    // Matches no mode in the list, and must still come back unchanged.
    snapshot.activeModeID = QUuid::createUuid();
    snapshot.restoreOnQuit = false;
    // Whole seconds, because a fraction would be dropped in the text and the comparison at the end
    // would fail.
    snapshot.defaultCapturedAt = QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC);
    const auto back = ModeStore::Snapshot::fromJson(snapshot.toJson());
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, snapshot);
}

// A file that cannot be read keeps the user's modes recoverable: it is moved aside, named with the time
// of the failure, before the next save replaces it.
TEST_F(ModeStoreFilesTest, UnreadableStateFileIsKeptAsideAtTheNextSave) {
    // Well-formed JSON that lacks just restoreOnQuit. Such a file counts as unreadable in the same
    // way as damaged text does.
    const QByteArray broken = R"({"modes" : [], "onboardingDone" : true})";
    writeFile(statePath(), broken);
    {
        // This store goes away at the end of the block without a save. The next one finds the same
        // broken file, which shows that neither loading nor destruction touched it.
        ModeStore store(testing_support::storeSystem(fake, engine));
        expectAtCreation(store, "unreadable");
        EXPECT_EQ(readFile(statePath()), broken) << "nothing happens to the file before a save";
    }
    ModeStore store(testing_support::storeSystem(fake, engine));
    // Five seconds pass between the failed load and the first save, so the name of the copy shows
    // which of the two moments was used: 090000 for the load, 090005 for the save.
    fake.clock().advance(std::chrono::seconds(5));
    // Creating a mode saves. The first call moves the broken file aside and writes a good one; the
    // second must find nothing left to keep, or it would make a copy of a healthy file.
    store.createMode(QStringLiteral("Nuevo"));
    store.createMode(QStringLiteral("Otro"));

    const QStringList aside = QDir(folder()).entryList({"estado.json.ilegible-*"});
    EXPECT_EQ(aside, QStringList{"estado.json.ilegible-20260101T090000Z"})
        << "one copy, with the time of the failure";
    EXPECT_EQ(readFile(QDir(folder()).filePath(aside.value(0))), broken);
    const auto saved = ModeStore::Snapshot::fromJson(readFile(statePath()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->modes.size(), 2);
}

// A missing file is the normal first run and not a failed load. The second save then replaces a
// file the store wrote itself, which needs no copy either.
TEST_F(ModeStoreFilesTest, AMissingStateFileIsNotKeptAside) {
    ModeStore store(testing_support::storeSystem(fake, engine));
    store.save();
    store.save();
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files), QStringList{"estado.json"});
}

TEST_F(ModeStoreFilesTest, LostDefaultFileKeepsTheCaptureDate) {
    // The spacer carries no application, yet it is part of the Default and must count among its
    // items.
    const DockEngine::TileList tiles{settledTile("com.apple.mail", "Mail", 200000001), spacerTile()};
    // The fake Dock holds a QVariantList while the tests compare TileLists, so the iterators copy
    // each map into a QVariant.
    setDock(QVariantList(tiles.cbegin(), tiles.cend()));
    {
        ModeStore store(testing_support::storeSystem(fake, engine));
        ASSERT_TRUE(store.captureDefault());
    }
    {
        ModeStore store(testing_support::storeSystem(fake, engine));
        EXPECT_EQ(store.defaultTiles(), tiles) << "every key of every tile survives the file";
        ASSERT_EQ(store.defaultItems().size(), 2);
        EXPECT_EQ(store.defaultItems()[0].bundleID, QStringLiteral("com.apple.mail"));
        // The clock has not moved since the capture, so the current fake time is still the time of
        // capture. The date comes from the state file and the tiles from their own file.
        EXPECT_EQ(store.defaultCapturedAt(), fake.clock().wallNow());
    }
    // Tiles and date lie in different files, so one can be lost without the other. hasDefault has
    // to follow the tiles; a store that trusted the date would offer to restore an empty Dock.
    QFile::remove(defaultPath());
    ModeStore store(testing_support::storeSystem(fake, engine));
    EXPECT_TRUE(store.defaultTiles().isEmpty());
    EXPECT_TRUE(store.defaultItems().isEmpty());
    EXPECT_FALSE(store.hasDefault()) << "a date alone is no Default";
    EXPECT_EQ(store.defaultCapturedAt(), fake.clock().wallNow());
}

// Both tile files follow the same reading rules, so each row writes the same bytes to both. No
// state file exists here, so hasDefault is decided without a capture date.
TEST_F(ModeStoreFilesTest, TileFilesMustHoldArraysOfDictionaries) {
    const QVariantMap tile = settledTile("com.apple.mail", "Mail", 200000001);
    struct Row {
        const char* name;
        QByteArray bytes;
        int expected;
        bool isDefault; // the Default file gives a Default, even one that lists nothing
    };
    // One wrong element spoils the whole list: a tile followed by a text gives 0 tiles, not 1. The
    // XML row holds the same tile twice and gives 2, so loading does not merge tiles by
    // identifier. An empty array and a dictionary both give 0 tiles, and hasDefault tells them
    // apart.
    const QList<Row> rows{
        {"binary array", *platform::PropertyList::encodeBinary(QVariantList{tile}), 1, true},
        {"XML array", *platform::PropertyList::encodeXml(QVariantList{tile, tile}), 2, true},
        {"an empty array", *platform::PropertyList::encodeBinary(QVariantList{}), 0, true},
        {"a dictionary", *platform::PropertyList::encodeBinary(tile), 0, false},
        {"an array holding a text", *platform::PropertyList::encodeBinary(QVariantList{tile, "x"}), 0, false},
        {"not a property list", "garbage", 0, false},
        {"a key libplist asserts on", testing_support::fixture("plist/dict-utf16-key-with-nul.bplist"), 0,
         false},
    };
    for (const Row& row : rows) {
        writeFile(knownPath(), row.bytes);
        writeFile(defaultPath(), row.bytes);
        ModeStore store(testing_support::storeSystem(fake, engine));
        EXPECT_EQ(store.knownTiles().size(), row.expected) << row.name;
        EXPECT_EQ(store.defaultTiles().size(), row.expected) << row.name;
        EXPECT_EQ(store.defaultItems().size(), row.expected) << row.name;
        EXPECT_EQ(store.hasDefault(), row.isDefault) << row.name;
    }
}

// Each of the three files read from anything that is no regular file of a sane size: at once, as unreadable.
TEST_F(ModeStoreFilesTest, StoreFilesThatAreNoRegularFilesReadAsUnreadable) {
    // Each function puts its object at a path that must be free and whose folder must exist. They
    // return nothing because the ASSERT macros need a void function.
    struct Kind {
        const char* name;
        std::function<void(const QString&)> make;
    } kinds[] = {
        {"a FIFO",
         [](const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0); }},
        {"a link to /dev/zero", [](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); }},
        {"a directory", [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path)); }},
        {"past the size bound",
         [](const QString& path) {
             // Growing the file by resize needs no data to be written. One byte above the limit is
             // the smallest size that must be refused.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(platform::ReadLimit::storeFile + 1));
         }},
        {"nested past any real depth",
         [](const QString& path) {
             // The 600 arrays are properly closed, so the list is refused for its depth and not
             // for broken XML.
             writeFile(path, QByteArray("<plist>") + QByteArray("<array>").repeated(600) +
                                 QByteArray("</array>").repeated(600) + "</plist>");
         }},
    };
    const DockEngine::TileList tiles{settledTile("com.apple.mail", "Mail", 200000001)};
    for (const Kind& kind : kinds) {
        QDir(folder()).removeRecursively();
        QDir().mkpath(folder());
        // In the first half of the pass the tile files are good and the state file is bad; in the
        // second half it is the other way round.
        writeFile(knownPath(), *platform::PropertyList::encodeBinary(QVariantList{tiles.first()}));
        writeFile(defaultPath(), *platform::PropertyList::encodeBinary(QVariantList{tiles.first()}));
        kind.make(statePath());
        {
            ModeStore store(testing_support::storeSystem(fake, engine));
            expectAtCreation(store, kind.name);
            // The save in createMode triggers the move. Whatever stands at the state path has to
            // be renamed, even a folder or a FIFO, so that a regular file can take its place.
            store.createMode(QStringLiteral("Nuevo"));
        }
        // QDir leaves out FIFOs and device files unless System is asked for. Without that flag the
        // copies of the first two kinds would not be listed and the count would be 0.
        EXPECT_EQ(
            QDir(folder()).entryList({"estado.json.ilegible-*"}, QDir::AllEntries | QDir::System).size(), 1)
            << kind.name << ": the unreadable state file is kept aside";

        // The state file is a good one again by now, written by the save above. The known tiles
        // and the Default are replaced by the object under test.
        for (const QString& path : {knownPath(), defaultPath()}) {
            QFile::remove(path);
            kind.make(path);
        }
        ModeStore store(testing_support::storeSystem(fake, engine));
        EXPECT_TRUE(store.knownTiles().isEmpty()) << kind.name;
        EXPECT_TRUE(store.defaultTiles().isEmpty()) << kind.name;
        // The mode saved before is still loaded: a bad tile file does not make the store give up
        // the state file.
        EXPECT_EQ(store.modes().size(), 1) << kind.name;
    }
}

// A Default that cannot be read may be the only copy of the user's Dock: a capture keeps it aside, under
// the time it failed to load, before writing the new one.
TEST_F(ModeStoreFilesTest, AnUnreadableDefaultIsKeptAsideBeforeACaptureReplacesIt) {
    const DockEngine::TileList tiles{settledTile("com.apple.mail", "Mail", 200000001)};
    // A good file to start from. The binary format ends in a trailer that says where the objects
    // lie, so with the last 5 bytes gone the list cannot be read at all, although the tile data
    // before it is complete.
    const QByteArray damaged = *platform::PropertyList::encodeBinary(QVariantList{tiles.first()});
    struct Row {
        const char* name;
        QByteArray bytes;
    } rows[] = {
        {"cut short", damaged.left(damaged.size() - 5)},
        {"not a property list", "garbage"},
        {"a dictionary", *platform::PropertyList::encodeBinary(tiles.first())},
    };
    for (const Row& row : rows) {
        // Removes the Default and the copy of the previous row; writeFile makes the folder again.
        QDir(folder()).removeRecursively();
        writeFile(defaultPath(), row.bytes);
        setDock(QVariantList(tiles.cbegin(), tiles.cend()));
        // Taken before the store is built, as building it is the moment the load fails. The clock
        // then moves 5 seconds, so a name made from the time of capture would differ.
        const QDateTime loadedAt = fake.clock().wallNow();
        ModeStore store(testing_support::storeSystem(fake, engine));
        fake.clock().advance(std::chrono::seconds(5));
        ASSERT_TRUE(store.captureDefault()) << row.name;

        const QStringList aside = QDir(folder()).entryList({"dock-default.plist.ilegible-*"});
        // An ASSERT and not an EXPECT, because the next check takes the first entry of this list.
        ASSERT_EQ(aside, QStringList{"dock-default.plist.ilegible-" +
                                     loadedAt.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))})
            << row.name << ": named after the failure, not the capture";
        EXPECT_EQ(readFile(QDir(folder()).filePath(aside.first())), row.bytes) << row.name;
        EXPECT_EQ(decodeTiles(readFile(defaultPath())), tiles) << row.name;

        // Kept once: a second capture replaces the readable Default it wrote.
        ASSERT_TRUE(store.captureDefault()) << row.name;
        EXPECT_EQ(QDir(folder()).entryList({"dock-default.plist.ilegible-*"}).size(), 1) << row.name;
    }
}

TEST_F(ModeStoreFilesTest, CaptureOfAnEmptyDockStoresAnEmptyDefault) {
    // Starts with a Default of one tile, so that capturing the empty Dock is a real change and has
    // to be reported.
    setDock({settledTile("com.apple.mail", "Mail", 200000001)});
    ModeStore store(testing_support::storeSystem(fake, engine));
    ASSERT_TRUE(store.captureDefault());
    fake.clock().advance(std::chrono::minutes(1));
    // An empty list is a valid answer from the Dock and is captured. A value that is missing
    // altogether is a failed read, as the next test shows.
    setDock({});
    int notified = 0;
    // Connected after the first capture, so the count covers just the second one.
    QObject::connect(&store, &ModeStore::defaultTilesChanged, [&] { ++notified; });

    EXPECT_TRUE(store.captureDefault());
    EXPECT_TRUE(store.defaultTiles().isEmpty());
    EXPECT_TRUE(store.defaultItems().isEmpty());
    EXPECT_TRUE(store.hasDefault());
    EXPECT_EQ(notified, 1);
    const QByteArray bytes = readFile(defaultPath());
    EXPECT_TRUE(isBinaryPlist(bytes));
    // The file must hold an empty array. Writing no value, or deleting the file, would lose the
    // difference between an empty Default and none.
    EXPECT_EQ(platform::PropertyList::decode(bytes), QVariant(QVariantList{}));
    // Read from disk, not from the store: the capture itself has to save the state file with its
    // new date, one minute later than the first.
    const auto saved = ModeStore::Snapshot::fromJson(readFile(statePath()));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->defaultCapturedAt, fake.clock().wallNow());
}

// The Dock's preference may be missing or broken for a moment; that is not the user's Default.
TEST_F(ModeStoreFilesTest, AnUnreadableDockReplacesNoDefault) {
    const DockEngine::TileList tiles{settledTile("com.apple.mail", "Mail", 200000001)};
    struct Row {
        const char* name;
        std::function<void()> breakDock;
    };
    // Four ways for the read to fail: no value, a value of the wrong type, a list with one bad
    // element, and a domain that will not synchronise. The list is not salvaged in the third case,
    // although its first element is a good tile.
    const QList<Row> rows{
        {"no value", [&] { dock().values.remove("persistent-apps"); }},
        {"a dictionary",
         [&] {
             dock().values.insert("persistent-apps", QVariantMap{{"a", 1}});
         }},
        {"an element that is no dictionary",
         [&] {
             dock().values.insert("persistent-apps", QVariantList{tiles.first(), "x"});
         }},
        {"a domain that cannot be synchronised", [&] { dock().failSynchronize = true; }},
    };
    for (const Row& row : rows) {
        // Undoes what the previous row broke, since the fake Dock is shared by the rows. The
        // capture below must succeed before a failing one can be judged.
        dock().failSynchronize = false;
        setDock(QVariantList(tiles.cbegin(), tiles.cend()));
        ModeStore store(testing_support::storeSystem(fake, engine));
        ASSERT_TRUE(store.captureDefault()) << row.name;
        const QDateTime capturedAt = *store.defaultCapturedAt();
        // The bytes of both files are noted after the good capture. Comparing them later shows
        // that a refused capture changed neither the tiles nor the date on disk.
        const QByteArray defaultFile = readFile(defaultPath());
        const QByteArray stateFile = readFile(statePath());
        // With the clock a minute on, a date renewed by mistake would no longer equal the one
        // noted above.
        fake.clock().advance(std::chrono::minutes(1));

        row.breakDock();
        int notified = 0;
        QObject::connect(&store, &ModeStore::defaultTilesChanged, [&] { ++notified; });
        EXPECT_FALSE(store.captureDefault()) << row.name;
        EXPECT_EQ(store.defaultTiles(), tiles) << row.name;
        EXPECT_EQ(store.defaultItems().size(), 1) << row.name;
        EXPECT_EQ(store.defaultCapturedAt(), capturedAt) << row.name;
        EXPECT_EQ(notified, 0) << row.name;
        EXPECT_EQ(readFile(defaultPath()), defaultFile) << row.name;
        EXPECT_EQ(readFile(statePath()), stateFile) << row.name;
    }
}

// Each switch away from the Default captures it again; the views of the Default follow only a change.
TEST_F(ModeStoreFilesTest, ARecaptureKeepsTheItemsOfAnUnchangedDefault) {
    const QVariantMap mail = settledTile("com.apple.mail", "Mail", 200000001);
    setDock({mail});
    ModeStore store(testing_support::storeSystem(fake, engine));
    ASSERT_TRUE(store.captureDefault());
    int notified = 0;
    QObject::connect(&store, &ModeStore::defaultItemsChanged, [&] { ++notified; });

    // Changes nothing but the label: the identifier stays the same, and the Default still counts
    // as changed.
    QVariantMap moved = mail;
    QVariantMap data = moved.value("tile-data").toMap();
    data.insert("file-label", "Correo");
    moved.insert("tile-data", data);
    struct Row {
        const char* name;
        QVariantList dock;
        bool changed;
    } rows[] = {
        {"the same Dock", {mail}, false},
        {"another label", {moved}, true},
        {"an application more", {moved, settledTile("com.apple.Safari", "Safari", 200000002)}, true},
    };
    // The rows run on one store and each is compared with the Dock of the row before. The third
    // therefore differs from the second by the added Safari tile alone, not by the label.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QList<DockItem> before = store.defaultItems();
        const int notifiedBefore = notified;
        setDock(row.dock);
        ASSERT_TRUE(store.captureDefault());
        // The signal comes once per changed capture, even when a tile is changed or added, and not
        // at all when the same Dock is captured again.
        EXPECT_EQ(notified - notifiedBefore, row.changed ? 1 : 0);
        EXPECT_EQ(store.defaultItems() == before, !row.changed);
        EXPECT_EQ(store.defaultItems().size(), row.dock.size());
    }
}

TEST_F(ModeStoreFilesTest, CaptureTouchesNeitherKnownTilesNorModes) {
    ModeStore store(testing_support::storeSystem(fake, engine));
    const DockMode mode = store.createMode();
    store.setActiveModeID(mode.id);
    store.rememberTiles({settledTile("com.apple.Safari", "Safari", 200000002)});
    // Noted as bytes, so the check after the capture covers the file as well as the list in
    // memory.
    const QByteArray known = readFile(knownPath());
    setDock({settledTile("com.apple.mail", "Mail", 200000001)});
    ASSERT_TRUE(store.captureDefault());
    EXPECT_EQ(store.knownTiles().size(), 1);
    EXPECT_EQ(readFile(knownPath()), known);
    EXPECT_EQ(store.modes(), QList<DockMode>{mode});
    EXPECT_EQ(store.activeModeID(), mode.id);
}

// The later tile wins within one call and also over a tile stored earlier. Spacers, tiles without
// "book", tiles without a bundle identifier and tiles whose "tile-data" is no dictionary are
// passed over without an error.
TEST_F(ModeStoreFilesTest, RememberKeepsOneSettledTilePerIdentifierTheLaterWinning) {
    ModeStore store(testing_support::storeSystem(fake, engine));
    const QVariantMap mailOld = settledTile("com.apple.mail", "Mail", 200000001);
    // The same application as mailOld with another GUID, so the result shows which of the two was
    // kept.
    const QVariantMap mailNew = settledTile("com.apple.mail", "Mail", 200000009);
    const QVariantMap safari = settledTile("com.apple.Safari", "Safari", 200000002);
    const QVariantMap notesUnsettled = fileTile("/Applications/Notes.app", "com.apple.Notes", "Notes", false);
    QVariantMap noIdentifier = safari;
    QVariantMap data = noIdentifier.value("tile-data").toMap();
    data.remove("bundle-identifier");
    noIdentifier.insert("tile-data", data);
    QVariantMap dataNotADictionary = safari;
    dataNotADictionary.insert("tile-data", QVariantList{});

    store.setKnownTiles({mailOld, notesUnsettled}); // an entry without "book" goes at the next merge
    store.rememberTiles({spacerTile(), safari, notesUnsettled, noIdentifier, dataNotADictionary, mailNew});
    // Five of the six tiles offered were not simply appended: four are skipped, and mailNew, the
    // last of the call, stands in front of safari where mailOld was. The unsettled Notes tile put
    // in by setKnownTiles is gone too.
    EXPECT_EQ(store.knownTiles(), (DockEngine::TileList{mailNew, safari}));
    EXPECT_EQ(decodeTiles(readFile(knownPath())), store.knownTiles());
    EXPECT_TRUE(isBinaryPlist(readFile(knownPath())));

    const QVariantMap safariLater = settledTile("com.apple.Safari", "Safari", 200000003);
    // One call may name an identifier several times. The list ends with GUID 200000003 for Safari,
    // and the Mail tile, which this call does not mention, stays.
    store.rememberTiles({safariLater, safari, safariLater});
    EXPECT_EQ(store.knownTiles(), (DockEngine::TileList{mailNew, safariLater}));
    EXPECT_FALSE(QFileInfo::exists(statePath())) << "remembering tiles does not save the state file";

    ModeStore reloaded(testing_support::storeSystem(fake, engine));
    EXPECT_EQ(reloaded.knownTiles(), store.knownTiles());
}

// The file is written from the list in memory, so a merge of nothing brings back a file that was
// deleted meanwhile. The signal is sent as well, although the list is the same as before.
TEST_F(ModeStoreFilesTest, RememberingNothingStillRewritesTheFile) {
    ModeStore store(testing_support::storeSystem(fake, engine));
    store.rememberTiles({settledTile("com.apple.mail", "Mail", 200000001)});
    QFile::remove(knownPath());
    int notified = 0;
    QObject::connect(&store, &ModeStore::knownTilesChanged, [&] { ++notified; });
    store.rememberTiles({});
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(decodeTiles(readFile(knownPath())).size(), 1);
}

// A full disk once left the user's Default at 0 bytes and counted it captured. Every write of the store
// that is cut short leaves its file byte for byte, says so in the log, and a capture that could not be kept
// replaces no Default.
TEST_F(ModeStoreFilesTest, AWriteCutShortKeepsTheFileAndIsNoCapture) {
    const DockEngine::TileList first{settledTile("com.apple.mail", "Mail", 200000001)};
    setDock(QVariantList(first.cbegin(), first.cend()));
    ModeStore store(testing_support::storeSystem(fake, engine));
    ASSERT_TRUE(store.captureDefault());
    store.createMode(QStringLiteral("Trabajo"));
    store.rememberTiles(first);
    const QDateTime capturedAt = *store.defaultCapturedAt();
    fake.clock().advance(std::chrono::minutes(1));
    // Thirty tiles with different identifiers, so the new content is far larger than the limit set
    // below and both tile files are sure to be cut short.
    QVariantList larger;
    for (int n = 0; n < 30; ++n)
        larger.append(settledTile(QStringLiteral("com.example.app%1").arg(n), "App", 200000100 + n));
    setDock(larger);

    struct Row {
        const char* name;
        QString file;
        // Memory is treated in two ways after a failed write. A capture keeps the old tiles, items
        // and date, while a new mode and newly remembered tiles stay in memory for a later write.
        std::function<bool()> act; // true when memory holds what it should afterwards
    } rows[] = {
        {"a capture", defaultPath(),
         [&] {
             return !store.captureDefault() && store.defaultTiles() == first &&
                    store.defaultItems().size() == 1 && store.defaultCapturedAt() == capturedAt;
         }},
        {"a save", statePath(),
         [&] {
             store.createMode(QStringLiteral("Otro"));
             return store.modes().size() == 2;
         }},
        {"known tiles", knownPath(),
         [&] {
             // tileList gives nothing if the list has a bad element; the empty list used then
             // would leave 1 tile and fail the row. The expected 31 are the Mail tile remembered
             // before and the 30 new ones.
             store.rememberTiles(DockEngine::tileList(larger).value_or(DockEngine::TileList{}));
             return store.knownTiles().size() == 31;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Hidden entries are included, so a temporary file left behind by the failed write would
        // show in the comparison at the end.
        const QStringList before = QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden);
        QHash<QString, QByteArray> contents;
        for (const QString& path : {defaultPath(), statePath(), knownPath()})
            contents.insert(path, readFile(path));

        // The limit is set in a child process, so it does not touch the files this test itself
        // writes. Changes to the store stay in the child too: the parent still has one mode, and
        // the rows do not build on each other. The result comes back as a number, since
        // expectations that fail in the child would not be counted here.
        const auto status = testing_support::inChildWithFileSizeLimit(64, [&] {
            if (!row.act()) return 1;
            const QStringList lines = fake.log().lines;
            // The line has to name the full path of the file, so that a log with several failures
            // tells which file was not saved.
            const bool logged = std::any_of(lines.cbegin(), lines.cend(), [&](const QString& line) {
                return line.startsWith(QStringLiteral("Quorvane: no se pudo guardar ") + row.file + ": ");
            });
            return logged ? 0 : 2;
        });
        EXPECT_EQ(status, 0) << "1: memory changed, 2: nothing logged";
        // The three files are compared for each row, not just the one being written. A failed
        // capture, for instance, must leave the state file with the old date.
        for (auto it = contents.cbegin(); it != contents.cend(); ++it)
            EXPECT_EQ(readFile(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
}

// The capture's date lies in the state file: one that cannot be written leaves it in memory, the Dock kept
// all the same, and a later save records it. Taking the date back would record an older one.
TEST_F(ModeStoreFilesTest, ACaptureWhoseDateIsNotYetSavedIsACaptureAndTheDateFollows) {
    const DockEngine::TileList tiles{settledTile("com.apple.mail", "Mail", 200000001)};
    setDock(QVariantList(tiles.cbegin(), tiles.cend()));
    ModeStore store(testing_support::storeSystem(fake, engine));
    // Put there after the store was built, so the store has loaded nothing bad and has no reason
    // to move the folder aside. The save has to fail because of it.
    ASSERT_TRUE(QDir().mkpath(statePath())) << "a folder, which no write replaces";
    fake.log().lines.clear();

    // The outcome speaks of the tiles, which were written. A caller that took the unsaved date for
    // a failure would treat a kept Default as lost.
    EXPECT_EQ(store.captureDefault().outcome, ModeStore::Capture::Outcome::captured);
    ASSERT_TRUE(store.defaultCapturedAt());
    const QDateTime capturedAt = *store.defaultCapturedAt();
    // One line means that the state file alone failed; the Default was written without complaint.
    // This is an ASSERT because the first line is read next.
    ASSERT_EQ(fake.log().lines.size(), 1);
    EXPECT_TRUE(fake.log().lines.first().startsWith("Quorvane: no se pudo guardar " + statePath()));
    EXPECT_EQ(ModeStore(testing_support::storeSystem(fake, engine)).defaultTiles(), tiles)
        << "the Dock is kept";

    ASSERT_TRUE(QDir(statePath()).removeRecursively());
    // A save that used the current time instead of the date held in memory would now write a
    // minute too late, and the last check would fail.
    fake.clock().advance(std::chrono::minutes(1));
    store.save();
    EXPECT_EQ(ModeStore(testing_support::storeSystem(fake, engine)).defaultCapturedAt(), capturedAt);
}

// A damaged cache of known tiles is kept aside like the other two files before a merge replaces it; a link
// is followed only to a file the store would read.
TEST_F(ModeStoreFilesTest, KnownTilesThatDoNotLoadAreKeptAsideAndLinksOnlyLeadToReadableFiles) {
    const DockEngine::TileList tiles{settledTile("com.apple.mail", "Mail", 200000001)};
    // Outside the store's folder, so clearing that folder does not remove it. It is deleted by
    // itself before each row and once more at the end.
    const QString elsewhere = QDir(fake.paths().applicationSupport()).filePath("elsewhere.plist");
    struct Row {
        const char* name;
        std::function<void()> make;
        // True when the link must be kept and the write must go to the file behind it. Otherwise
        // the link itself is moved aside and a regular file takes its place.
        bool throughLink;
    } rows[] = {
        {"garbage", [&] { writeFile(knownPath(), "garbage"); }, false},
        {"a link to a file past the bound",
         [&] {
             QFile file(elsewhere);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(platform::ReadLimit::storeFile + 1));
             file.close();
             ASSERT_TRUE(QFile::link(elsewhere, knownPath()));
         },
         false},
        {"a link to a FIFO",
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(elsewhere).constData(), 0644), 0);
             ASSERT_TRUE(QFile::link(elsewhere, knownPath()));
         },
         false},
        {"a link to a readable list",
         [&] {
             writeFile(elsewhere, *platform::PropertyList::encodeBinary(QVariantList{}));
             ASSERT_TRUE(QFile::link(elsewhere, knownPath()));
         },
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The store of the previous row has left a list, and perhaps a copy, at the same names.
        // make needs the path to be free, as neither a link nor a FIFO can be created over an
        // existing file.
        QDir(folder()).removeRecursively();
        QFile::remove(elsewhere);
        QDir().mkpath(folder());
        row.make();
        const QFileInfo before(elsewhere);
        const QDateTime loadedAt = fake.clock().wallNow();
        ModeStore store(testing_support::storeSystem(fake, engine));
        fake.clock().advance(std::chrono::seconds(5));
        // The list in memory is empty after a failed load, so the merge writes just these tiles.
        // The damaged file has to be moved before that write.
        store.rememberTiles(tiles);

        // Holds for each row. Where the link is kept, opening the path follows it, so this reads
        // the new list from the file elsewhere.
        EXPECT_EQ(decodeTiles(readFile(knownPath())), tiles);
        EXPECT_EQ(QFileInfo(knownPath()).isSymLink(), row.throughLink);
        // System is needed for the copy that is a link to a FIFO, which QDir would otherwise leave
        // out.
        const QStringList aside =
            QDir(folder()).entryList({"tiles-conocidos.plist.ilegible-*"}, QDir::AllEntries | QDir::System);
        if (row.throughLink) {
            EXPECT_EQ(decodeTiles(readFile(elsewhere)), tiles);
            EXPECT_TRUE(aside.isEmpty());
            continue;
        }
        EXPECT_EQ(aside, QStringList{"tiles-conocidos.plist.ilegible-" +
                                     loadedAt.toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"))});
        if (before.exists()) {
            const QFileInfo after(elsewhere);
            EXPECT_EQ(after.size(), before.size()) << "what the link led to is untouched";
            // For the FIFO this compares false with false: it must not have been replaced by a
            // regular file through the link.
            EXPECT_EQ(after.isFile(), before.isFile());
        }
    }
    QFile::remove(elsewhere);
}

TEST(StateJsonTest, Dates) {
    struct Row {
        const char* text;
        std::optional<QDateTime> expected;
    };
    // QDateTime compares instants, so the forms with an offset can be checked against the same UTC
    // value.
    const QDateTime nine(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    // One form is accepted: a capital T, seconds without a fraction, then a capital Z or an offset
    // with a colon. 10:30+01:30 and 04:00-05:00 both come to 09:00 UTC. A day that does not exist
    // and the hour 24 are refused, not carried over to the next day. The limits apply after
    // conversion: 0001-01-01T00:00:00+00:01 is one minute before the year 1 in UTC and is refused.
    const QList<Row> rows{
        {"2026-01-01T09:00:00Z", nine},
        {"2026-01-01T10:30:00+01:30", nine},
        {"2026-01-01T04:00:00-05:00", nine},
        {"2026-01-01T09:00:00.000Z", std::nullopt},
        {"2026-01-01T09:00Z", std::nullopt},
        {"2026-01-01 09:00:00Z", std::nullopt},
        {"2026-01-01T09:00:00z", std::nullopt},
        {"2026-02-30T09:00:00Z", std::nullopt},
        {"2026-01-01T24:00:00Z", std::nullopt},
        {"20260101T090000Z", std::nullopt},
        {"", std::nullopt},
        // Only dates the writer gives back: four-digit years once in UTC.
        {"9999-12-31T23:59:59Z", QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC)},
        {"9999-12-31T23:59:59-23:59", std::nullopt},
        {"0001-01-01T00:00:00Z", QDateTime(QDate(1, 1, 1), QTime(0, 0), Qt::UTC)},
        {"0001-01-01T00:00:00+00:01", std::nullopt},
    };
    for (const Row& row : rows)
        EXPECT_EQ(StateJson::parseDate(QString::fromLatin1(row.text)), row.expected) << row.text;
    // The fraction is cut, so 999 milliseconds do not raise the second to 09:00:01.
    EXPECT_EQ(StateJson::dateText(QDateTime(QDate(2026, 1, 1), QTime(9, 0, 0, 999), Qt::UTC)),
              QStringLiteral("2026-01-01T09:00:00Z"));
}

} // namespace
