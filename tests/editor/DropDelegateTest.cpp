/*
 * Drives the editor's two drop targets, the Dock row and the remove zone, by calling their drag
 * callbacks directly with made-up pointer positions. Each test puts a payload into a shared
 * DragState, or leaves it empty for a drag that comes from outside, and then reads what the
 * delegate did: the calls its closures recorded, the gap marked in DragState, and the haptics
 * noted by the fake platform. Positions become gaps through slotIndex, which the first test pins
 * down and the others rely on. A drop reads the payload and the marked gap before clearing them,
 * so a test sets both up before calling performDrop.
 */
#include "dockview/DockDropDelegate.h"
#include "dockview/DragState.h"
#include "editor/RemoveDropDelegate.h"

#include "platform/PropertyList.h"
#include "support/FakePlatform.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <sys/stat.h>

namespace {

using Payload = DragState::Payload;

// Shared sample application. Its four fields come back in the library drop test as the bundle
// identifier, name and path of the inserted item, so changing a value here means changing the
// expectations there.
InstalledApp notas() {
    return InstalledApp{"com.x.notas", "Notas", "/Applications/Notas.app", InstalledApp::Source::appStore};
}

// A delegate over a row of `count` items with 54-point icons 8 points apart, recording its calls; its
// inserts land in `row`, which starts with `count` unnamed items.
struct DockDropFixture {
    // The delegates and closures made below refer to these members, so a fixture has to outlive
    // the delegates it hands out and must stay where it is.
    testing_support::FakePlatform fake;
    DragState drag;
    QList<std::pair<QUuid, int>> moves;
    // Holds the index exactly as the delegate asked for it, before insert() clamps it to the row.
    QList<std::pair<DockItem, int>> inserts;
    QList<DockItem> row{DockItem{}, DockItem{}, DockItem{}};
    // Has to agree with the number of items in row: the delegate clamps its gaps to count, while
    // the closure inserts into row.
    int count = 3;

    // The returned position is part of the contract: the delegate places the next dropped bundle
    // right after it. A closure that clamps or keeps an item elsewhere therefore has to report
    // where the item really is, not the index it was given.
    DockDropDelegate::Insert insert() {
        return [this](const DockItem& item, int index) {
            inserts.append({item, index});
            const int at = std::clamp(index, 0, int(row.size()));
            row.insert(at, item);
            return at;
        };
    }

    // Gap 0 lies at x = 76 and gap i at 76 + 62 * i, so the gaps of the three-item row are at 76,
    // 138, 200 and 262. Passing 0 as the slot width gives a delegate that cannot find a gap.
    DockDropDelegate delegate(qreal slotWidth = 62) {
        return DockDropDelegate(
            fake.workspace(), drag, slotWidth, 76, count,
            [this](const QUuid& id, int index) {
                moves.append({id, index});
            },
            insert());
    }

    // The bundle identifiers along the row, none for the unnamed items.
    QList<std::optional<QString>> rowIDs() const {
        // Compared as a whole list, this shows both the order of the new items and that the
        // unnamed ones kept their places around them.
        QList<std::optional<QString>> ids;
        for (const DockItem& item : row)
            ids.append(item.bundleID);
        return ids;
    }

    // A bundle under the Mac root with the given Info.plist keys; no keys: no Info.plist at all.
    QString bundle(const QString& relativePath, const QVariantMap& info) {
        // The path lies under the fake platform's root, which is also where the workspace handed
        // to the delegate comes from.
        const QString path = fake.paths().root() + "/" + relativePath;
        // QFile does not create missing folders, so Contents has to exist before the Info.plist
        // can be opened. It is made for an empty info as well, which lets a caller put something
        // else in the plist's place.
        QDir().mkpath(path + "/Contents");
        if (!info.isEmpty()) {
            QFile file(path + "/Contents/Info.plist");
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(platform::PropertyList::encodeXml(info).value());
        }
        return path;
    }
};

} // namespace

// The index is (x - leading) / slotWidth, rounded to the nearest whole number with halves going
// up, then held between 0 and count. For x = 107 that is 31 / 62 = 0.5, so gap 1; for 106.9 it is
// just under 0.5, so gap 0. At x = 5000 the result is far above 3 and is held at 3. A width that
// is zero, negative or infinite, or a position that is not a number, gives no index at all.
TEST(DockDropDelegateTest, SlotIndexRoundsToTheNearestGapWithinTheRow) {
    const qreal nan = std::numeric_limits<qreal>::quiet_NaN();
    const qreal infinity = std::numeric_limits<qreal>::infinity();
    // Positions such as 1e300 are held to the row before they become an int, since converting a
    // floating value outside the range of int is undefined in C++.
    const struct {
        const char* name;
        qreal x;
        qreal leading;
        qreal slotWidth;
        int count;
        std::optional<int> index;
    } rows[] = {
        {"on the first gap", 76, 76, 62, 3, 0},
        {"over the first tile's left part", 100, 76, 62, 3, 0},
        {"half a slot past gap 0", 107, 76, 62, 3, 1},
        {"just short of half a slot", 106.9, 76, 62, 3, 0},
        {"on gap 2", 200, 76, 62, 3, 2},
        {"half a slot past gap 1", 169, 76, 62, 3, 2},
        {"after the last item", 76 + 3 * 62, 76, 62, 3, 3},
        {"far right", 5000, 76, 62, 3, 3},
        {"over the Finder end", 20, 76, 62, 3, 0},
        {"half a slot left of leading", 45, 76, 62, 3, 0},
        {"far left", -1e12, 76, 62, 3, 0},
        {"empty row, right", 400, 76, 62, 0, 0},
        {"empty row, left", 0, 76, 62, 0, 0},
        {"beyond an int", 1e300, 0, 1, 7, 7},
        {"zero width", 100, 76, 0, 3, std::nullopt},
        {"zero width on leading", 76, 76, 0, 3, std::nullopt},
        {"negative width", 100, 76, -62, 3, std::nullopt},
        {"infinite width", 100, 76, infinity, 3, std::nullopt},
        {"no location", nan, 76, 62, 3, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(DockDropDelegate::slotIndex(row.x, row.leading, row.slotWidth, row.count), row.index)
            << row.name;
}

// At x = 100 and x = 104 the offsets are 24 / 62 and 28 / 62, both below one half, so the gap
// stays 0. At x = 170 it is 94 / 62, about 1.52, which gives gap 2.
TEST(DockDropDelegateTest, ALibraryApplicationOpensTheGapOncePerSlotAndClosesItOnLeaving) {
    DockDropFixture f;
    f.drag.setPayload(Payload::library(notas()));
    int indexChanges = 0;
    // Counts announcements rather than values, which catches a delegate that writes the same gap
    // again with a visible signal on each pointer move.
    QObject::connect(&f.drag, &DragState::insertionIndexChanged, [&] { ++indexChanges; });

    auto delegate = f.delegate();
    delegate.dropEntered({100, 30});
    EXPECT_EQ(delegate.dropUpdated({104, 30}), Qt::MoveAction);
    EXPECT_EQ(f.drag.insertionIndex(), 0);
    EXPECT_EQ(indexChanges, 1) << "staying in a slot announces nothing more";
    delegate.dropUpdated({170, 30});
    EXPECT_EQ(f.drag.insertionIndex(), 2);
    EXPECT_EQ(indexChanges, 2);
    EXPECT_TRUE(f.moves.isEmpty());

    // Leaving clears the gap but not the payload. If the payload went too, a pointer that wandered
    // off the row and came back would be taken for a drag from outside.
    delegate.dropExited();
    EXPECT_FALSE(f.drag.insertionIndex());
    EXPECT_EQ(f.drag.payload(), Payload::library(notas())) << "coming back resumes the drag";
}

// An item that is already in the Dock is reordered live while it is dragged, so by the time of the
// drop it is in place and performDrop has only to clear the drag and play the haptic.
TEST(DockDropDelegateTest, ADockItemMovesOnEveryUpdateAndNeverOpensAGap) {
    DockDropFixture f;
    const QUuid id = QUuid::createUuid();
    f.drag.setPayload(Payload::dockItem(id));
    auto delegate = f.delegate();
    delegate.dropEntered({100, 0});
    delegate.dropUpdated({100, 0});
    delegate.dropUpdated({240, 0});
    // Entering counts as an update, and a repeated slot is reported again: x = 100 gives gap 0
    // twice, then x = 240 gives 164 / 62, about 2.65, so gap 3. Ignoring repeats is left to the
    // move closure.
    const QList<std::pair<QUuid, int>> expected{{id, 0}, {id, 0}, {id, 3}};
    EXPECT_EQ(f.moves, expected);
    EXPECT_FALSE(f.drag.insertionIndex());

    EXPECT_TRUE(delegate.performDrop({240, 0}));
    EXPECT_TRUE(f.inserts.isEmpty());
    EXPECT_EQ(f.moves.size(), 3) << "the drop itself moves nothing more";
    EXPECT_FALSE(f.drag.payload());
    EXPECT_EQ(f.fake.haptics().patterns, QList{platform::HapticPattern::alignment});
}

// With no payload in DragState the drag is treated as coming from another application: copy is
// proposed instead of move, and the gap is still marked, here 93 / 62 = 1.5, so 2.
TEST(DockDropDelegateTest, AnOutsideDragProposesCopyAndMarksTheGap) {
    DockDropFixture f;
    auto delegate = f.delegate();
    EXPECT_EQ(delegate.dropUpdated({169, 0}), Qt::CopyAction);
    EXPECT_EQ(f.drag.insertionIndex(), 2);
}

// In the first row the pointer at x = 300 would give gap 3, so an index of 1 can only have come
// from the mark. In the second nothing is marked and x = 169 gives gap 2.
TEST(DockDropDelegateTest, ALibraryDropInsertsANewItemAtTheMarkedGapElseUnderThePointer) {
    const struct {
        const char* name;
        std::optional<int> marked;
        qreal x;
        int index;
    } rows[] = {
        {"marked gap wins", 1, 300, 1},
        {"no gap: the slot under the pointer", std::nullopt, 169, 2},
    };
    for (const auto& row : rows) {
        DockDropFixture f;
        f.drag.setPayload(Payload::library(notas()));
        f.drag.setInsertionIndex(row.marked);
        EXPECT_TRUE(f.delegate().performDrop({row.x, 0})) << row.name;
        // Has to stop the test on failure, because first() below needs a list that is not empty.
        ASSERT_EQ(f.inserts.size(), 1) << row.name;
        const auto& [item, index] = f.inserts.first();
        EXPECT_EQ(index, row.index) << row.name;
        EXPECT_EQ(item.kind, DockItem::Kind::app) << row.name;
        EXPECT_EQ(item.bundleID, "com.x.notas") << row.name;
        EXPECT_EQ(item.path, "/Applications/Notas.app") << row.name;
        EXPECT_EQ(item.name, "Notas") << row.name;
        // The library entry carries no item id, so the delegate makes a new one for the inserted
        // item.
        EXPECT_FALSE(item.id.isNull()) << row.name;
        EXPECT_FALSE(f.drag.payload()) << row.name;
        EXPECT_FALSE(f.drag.insertionIndex()) << row.name;
        EXPECT_EQ(f.fake.haptics().patterns, QList{platform::HapticPattern::alignment}) << row.name;
    }
}

// The bundle's folder name decides whether it is looked at, and its Info.plist supplies the
// identifier. A missing, unreadable or incomplete plist gives no item instead of an error.
TEST(DockDropDelegateTest, DroppedFilesBecomeItemsOnlyWhenTheyAreApplicationBundlesWithAnIdentifier) {
    DockDropFixture f;
    const QString mail = f.bundle("Applications/Correo.app", {{"CFBundleIdentifier", "com.x.correo"}});
    const QString nested = f.bundle("Applications/Juegos.app.app", {{"CFBundleIdentifier", "com.x.juegos"}});
    const QString spaced = f.bundle("Applications/Mi Editor.app", {{"CFBundleIdentifier", "com.x.editor"}});
    // Has a valid identifier, so its rejection comes from the suffix alone: the match on .app is
    // case-sensitive.
    const QString capitals = f.bundle("Applications/Grande.APP", {{"CFBundleIdentifier", "com.x.grande"}});
    const QString anonymous = f.bundle("Applications/Anonima.app", {{"CFBundleName", "Anonima"}});
    const QString noInfo = f.bundle("Applications/Vacia.app", {});
    const QString folder = f.bundle("Documents/Carpeta", {{"CFBundleIdentifier", "com.x.carpeta"}});
    const QString plainFile = f.fake.paths().root() + "/nota.app.txt";
    // The temporary QFile creates an empty file and closes it at the end of the statement. The
    // name contains .app without ending in it.
    QFile(plainFile).open(QIODevice::WriteOnly);
    // Read on the main thread while the drop is shown: neither may block nor abort it.
    const QString fifo = f.bundle("Applications/Atasco.app", {});
    ::mkfifo(QFile::encodeName(fifo + "/Contents/Info.plist").constData(), 0644);
    // Made without keys so that the raw fixture bytes can be written as its Info.plist.
    const QString damaged = f.bundle("Applications/Danada.app", {});
    QFile damagedInfo(damaged + "/Contents/Info.plist");
    if (damagedInfo.open(QIODevice::WriteOnly))
        damagedInfo.write(testing_support::fixture("plist/dict-utf16-key-with-nul.bplist"));
    // Closes explicitly because the object lives until the end of the test; until then the bytes
    // could still sit in its buffer when the delegate reads the file.
    damagedInfo.close();

    const struct {
        const char* name;
        QUrl url;
        std::optional<QString> bundleID;
        QString itemName;
        QString path;
    } rows[] = {
        {"application", QUrl::fromLocalFile(mail), "com.x.correo", "Correo", mail},
        {"folder URL with a final slash", QUrl::fromLocalFile(mail + "/"), "com.x.correo", "Correo", mail},
        {"every .app goes from the name", QUrl::fromLocalFile(nested), "com.x.juegos", "Juegos", nested},
        {"path kept without percent encoding", QUrl::fromLocalFile(spaced), "com.x.editor", "Mi Editor",
         spaced},
        {"extension in capitals", QUrl::fromLocalFile(capitals), std::nullopt, {}, {}},
        {"bundle without identifier", QUrl::fromLocalFile(anonymous), std::nullopt, {}, {}},
        {"bundle without information", QUrl::fromLocalFile(noInfo), std::nullopt, {}, {}},
        {"not an application", QUrl::fromLocalFile(folder), std::nullopt, {}, {}},
        {"plain file", QUrl::fromLocalFile(plainFile), std::nullopt, {}, {}},
        {"Info.plist that is a FIFO", QUrl::fromLocalFile(fifo), std::nullopt, {}, {}},
        {"Info.plist with a key libplist asserts on", QUrl::fromLocalFile(damaged), std::nullopt, {}, {}},
        {"missing bundle", QUrl::fromLocalFile(f.fake.paths().root() + "/Nada.app"), std::nullopt, {}, {}},
        {"remote URL", QUrl("https://example.org/Correo.app"), std::nullopt, {}, {}},
    };
    for (const auto& row : rows) {
        const auto item = DockDropDelegate::applicationItem(f.fake.workspace(), row.url);
        ASSERT_EQ(item.has_value(), row.bundleID.has_value()) << row.name;
        // Rows that expect no item are finished here; the assertion above has already confirmed
        // that the result and the expectation agree on that.
        if (!item) continue;
        EXPECT_EQ(item->kind, DockItem::Kind::app) << row.name;
        EXPECT_EQ(item->bundleID, row.bundleID) << row.name;
        EXPECT_EQ(item->name, row.itemName) << row.name;
        EXPECT_EQ(item->path, row.path) << row.name;
    }
}

// From gap 1 the three usable bundles land at 1, 2 and 3. The one without an identifier is skipped
// and takes up no position, so no hole or shift appears between its neighbours.
TEST(DockDropDelegateTest, AnOutsideDropInsertsTheApplicationsInTheirOrderAndSkipsTheRest) {
    DockDropFixture f;
    const QString xcode = f.bundle("Applications/Xcode.app", {{"CFBundleIdentifier", "com.x.xcode"}});
    const QString anonymous = f.bundle("Applications/Anonima.app", {{"CFBundleName", "Anonima"}});
    const QString chat = f.bundle("Applications/ChatGPT.app", {{"CFBundleIdentifier", "com.x.chatgpt"}});
    const QString claude = f.bundle("Applications/Claude.app", {{"CFBundleIdentifier", "com.x.claude"}});
    f.drag.setInsertionIndex(1);

    EXPECT_TRUE(f.delegate().performDrop({0, 0}, {QUrl::fromLocalFile(xcode), QUrl::fromLocalFile(anonymous),
                                                  QUrl::fromLocalFile(chat), QUrl::fromLocalFile(claude)}));
    const QList<std::optional<QString>> expected{std::nullopt,   "com.x.xcode", "com.x.chatgpt",
                                                 "com.x.claude", std::nullopt,  std::nullopt};
    EXPECT_EQ(f.rowIDs(), expected);
    // Each inserted item needs its own id, or later moves and removals by id could not tell them
    // apart.
    EXPECT_NE(f.inserts[0].first.id, f.inserts[1].first.id);
    EXPECT_FALSE(f.drag.insertionIndex());
    EXPECT_EQ(f.fake.haptics().patterns, QList{platform::HapticPattern::alignment});
}

// The drop starts at gap 1, but the closure reports Xcode at 0, so Claude goes to 0 + 1 = 1.
// Counting on from the requested index would have put it at 2, behind an unnamed item.
TEST(DockDropDelegateTest, BundlesAfterOneAlreadyInTheDockFollowWhereItStays) {
    // The insert closure keeps an application that is already there in place and says where it is.
    DockDropFixture f;
    const QString xcode = f.bundle("Applications/Xcode.app", {{"CFBundleIdentifier", "com.x.xcode"}});
    const QString claude = f.bundle("Applications/Claude.app", {{"CFBundleIdentifier", "com.x.claude"}});
    f.row = {DockItem{}, DockItem{}, DockItem{}};
    f.row[0].bundleID = "com.x.xcode";
    const auto plain = f.insert();
    DockDropDelegate delegate(
        f.fake.workspace(), f.drag, 62, 76, 3, [](const QUuid&, int) {},
        [&](const DockItem& item, int index) {
            if (item.bundleID == "com.x.xcode") return 0;
            return plain(item, index);
        });
    f.drag.setInsertionIndex(1);
    EXPECT_TRUE(delegate.performDrop({0, 0}, {QUrl::fromLocalFile(xcode), QUrl::fromLocalFile(claude)}));
    const QList<std::optional<QString>> expected{"com.x.xcode", "com.x.claude", std::nullopt, std::nullopt};
    EXPECT_EQ(f.rowIDs(), expected);
}

// A refused drop still ends the drag, so the payload and the gap are cleared in each case, and
// only the haptic and the insertion are missing.
TEST(DockDropDelegateTest, ADropThatAddsNothingIsRefusedWithoutAHapticAndClears) {
    const struct {
        const char* name;
        qreal slotWidth;
        std::optional<Payload> payload;
        QList<QUrl> urls;
    } rows[] = {
        {"no file at all", 62, std::nullopt, {}},
        {"not an application", 62, std::nullopt, {QUrl::fromLocalFile("/tmp/nota.txt")}},
        {"no finite slot", 0, Payload::library(notas()), {}},
    };
    for (const auto& row : rows) {
        DockDropFixture f;
        f.drag.setPayload(row.payload);
        // The first two rows have a marked gap, so they are refused for their content. The
        // zero-width row must have none, since a marked gap would win over the pointer and give
        // the drop a place.
        f.drag.setInsertionIndex(row.slotWidth > 0 ? std::optional(1) : std::nullopt);
        EXPECT_FALSE(f.delegate(row.slotWidth).performDrop({100, 0}, row.urls)) << row.name;
        EXPECT_TRUE(f.inserts.isEmpty()) << row.name;
        EXPECT_FALSE(f.drag.payload()) << row.name;
        EXPECT_FALSE(f.drag.insertionIndex()) << row.name;
        EXPECT_TRUE(f.fake.haptics().patterns.isEmpty()) << row.name;
    }
}

// Covers both kinds of update with the same delegate: a Dock item, which would move, and a drag
// from outside, which would mark a gap.
TEST(DockDropDelegateTest, NoFiniteSlotNeitherMovesNorMarks) {
    DockDropFixture f;
    const QUuid id = QUuid::createUuid();
    f.drag.setPayload(Payload::dockItem(id));
    DockDropDelegate delegate(
        f.fake.workspace(), f.drag, 0, 76, 3,
        [&](const QUuid& moved, int index) {
            f.moves.append({moved, index});
        },
        f.insert());
    delegate.dropUpdated({100, 0});
    EXPECT_TRUE(f.moves.isEmpty());
    f.drag.setPayload(std::nullopt);
    delegate.dropUpdated({100, 0});
    EXPECT_FALSE(f.drag.insertionIndex());
}

TEST(DropDelegateTest, TheRowTakesTextAndFilesTheRemoveZoneTextOnly) {
    QMimeData text;
    text.setText(QUuid::createUuid().toString(QUuid::WithoutBraces));
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/Applications/Correo.app")});
    QMimeData image;
    image.setData("image/png", "x");
    EXPECT_TRUE(DockDropDelegate::acceptsContent(text));
    EXPECT_TRUE(DockDropDelegate::acceptsContent(files));
    EXPECT_FALSE(DockDropDelegate::acceptsContent(image));
    EXPECT_TRUE(RemoveDropDelegate::acceptsContent(text));
    EXPECT_FALSE(RemoveDropDelegate::acceptsContent(image));
}

namespace {

// Stands in for the remove zone's owner: it records the ids passed to the remove closure and each
// change of the highlight, in order. The animation passed along with the flag is ignored.
struct RemoveFixture {
    testing_support::FakePlatform fake;
    DragState drag;
    QList<QUuid> removed;
    QList<bool> targeted; // every write of the flag

    RemoveDropDelegate delegate() {
        return RemoveDropDelegate(
            drag, [this](const QUuid& id) { removed.append(id); },
            [this](bool on, const std::optional<Spring>&) { targeted.append(on); });
    }
};

} // namespace

// The zone takes Dock items and nothing else. A library application or an outside drag is not in
// the Dock, so there is nothing to remove.
TEST(RemoveDropDelegateTest, OnlyADockItemLightsTheZoneAndIsRemoved) {
    const QUuid id = QUuid::createUuid();
    const struct {
        const char* name;
        std::optional<Payload> payload;
        bool accepted;
    } rows[] = {
        {"dock item", Payload::dockItem(id), true},
        {"library application", Payload::library(notas()), false},
        {"drag from outside", std::nullopt, false},
    };
    for (const auto& row : rows) {
        RemoveFixture f;
        f.drag.setPayload(row.payload);
        // A gap left over from the row shows the difference between the two outcomes: an accepted
        // drop clears it with the payload, while a refused one leaves both as they were.
        f.drag.setInsertionIndex(2);
        auto delegate = f.delegate();
        EXPECT_EQ(delegate.validateDrop(), row.accepted) << row.name;
        delegate.dropEntered();
        // Entering writes the flag once even when the drag is refused, and then the value written
        // is false.
        EXPECT_EQ(f.targeted, QList{row.accepted}) << row.name;

        EXPECT_EQ(delegate.performDrop(), row.accepted) << row.name;
        if (row.accepted) {
            EXPECT_EQ(f.removed, QList{id}) << row.name;
            EXPECT_FALSE(f.drag.payload()) << row.name;
            EXPECT_FALSE(f.drag.insertionIndex()) << row.name;
            EXPECT_EQ(f.targeted.last(), false) << row.name;
            EXPECT_EQ(f.fake.haptics().patterns, QList{platform::HapticPattern::alignment}) << row.name;
        } else {
            EXPECT_TRUE(f.removed.isEmpty()) << row.name;
            EXPECT_EQ(f.drag.payload(), row.payload) << row.name;
            EXPECT_EQ(f.drag.insertionIndex(), 2) << row.name;
            EXPECT_TRUE(f.fake.haptics().patterns.isEmpty()) << row.name;
        }
    }
}

TEST(RemoveDropDelegateTest, LeavingSwitchesTheZoneOffAndKeepsTheDrag) {
    RemoveFixture f;
    const QUuid id = QUuid::createUuid();
    f.drag.setPayload(Payload::dockItem(id));
    auto delegate = f.delegate();
    delegate.dropEntered();
    delegate.dropExited();
    // The parentheses keep the comma between the braces from splitting the macro's arguments.
    EXPECT_EQ(f.targeted, (QList<bool>{true, false}));
    EXPECT_EQ(f.drag.payload(), Payload::dockItem(id));
    EXPECT_TRUE(f.removed.isEmpty());
}
