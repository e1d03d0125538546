#include "dockview/SimulatedDock.h"

#include "dockview/DockDropDelegate.h"
#include "dockview/DragState.h"
#include "look/PopupLook.h"
#include "look/Theme.h"
#include "platform/PropertyList.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"
#include "support/WindowSizes.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QFile>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Kind = SimulatedDockLayout::Kind;
using Payload = DragState::Payload;

DockItem app(const QString& bundleID, const QString& name) {
    DockItem item;
    item.kind = DockItem::Kind::app;
    item.bundleID = bundleID;
    item.name = name;
    item.path = "/Applications/" + name + ".app";
    return item;
}

DockItem spacer(DockItem::Kind kind = DockItem::Kind::spacer) {
    DockItem item;
    item.kind = kind;
    return item;
}

SimulatedDockLayout restingLayout(const QList<DockItem>& items) {
    SimulatedDockLayout::Input input;
    input.items = items;
    return SimulatedDockLayout::make(input);
}

QList<QString> names(const QList<DockItem>& items) {
    QList<QString> result;
    for (const DockItem& item : items)
        result.append(item.name.value_or("·"));
    return result;
}

} // namespace

TEST(SimulatedDockLayoutTest, MagnificationPeaksUnderThePointerAndFadesWithinTwoPointSixSlots) {
    // With 54-point icons 8 apart the Finder's estimated centre lies at 14 + 31 = 45.
    const struct {
        qreal distance;
        qreal scale;
    } rows[] = {{0, 1.5}, {31, 1.4557}, {62, 1.3387}, {124, 1.0629}, {155, 1.0018}, {161.2, 1}, {186, 1}};
    for (const auto& row : rows) {
        EXPECT_NEAR(SimulatedDockLayout::magnification(0, 45 + row.distance, 54, 8), row.scale, 1e-4)
            << "distance " << row.distance;
        EXPECT_NEAR(SimulatedDockLayout::magnification(0, 45 - row.distance, 54, 8), row.scale, 1e-4)
            << "distance -" << row.distance;
    }
    EXPECT_EQ(SimulatedDockLayout::magnification(3, std::nullopt, 54, 8), 1);
    // Position 3 centres at 14 + 3.5 slots, whatever the divider.
    EXPECT_NEAR(SimulatedDockLayout::magnification(3, 14 + 3.5 * 62, 54, 8), 1.5, 1e-9);
}

TEST(SimulatedDockLayoutTest, IconSizeFillsTheWidthWithinItsLimits) {
    const struct {
        qreal width;
        int count;
        qreal size;
    } rows[] = {{600, 0, 54},  {600, 5, 54},  {600, 10, 38},     {600, 12, 31.4286}, {600, 15, 26},
                {600, 40, 26}, {900, 10, 54}, {900, 12, 52.857}, {900, 20, 30.727},  {0, 3, 26}};
    for (const auto& row : rows)
        EXPECT_NEAR(SimulatedDockLayout::iconSize(row.width, row.count), row.size, 1e-3)
            << row.width << " wide, " << row.count << " items";
}

TEST(SimulatedDockLayoutTest, RowHoldsTheEndsTheItemsTheGapOrTheHintAndTheDivider) {
    const DockItem a = app("com.x.a", "A"), b = app("com.x.b", "B"),
                   small = spacer(DockItem::Kind::smallSpacer);
    const struct {
        const char* name;
        QList<DockItem> items;
        std::optional<int> gap;
        QList<Kind> kinds;
        qreal width;
        bool editable = true;
    } rows[] = {
        {"empty",
         {},
         std::nullopt,
         {Kind::finder, Kind::hint, Kind::divider, Kind::trash},
         28 + 54 + 216 + 5 + 54 + 3 * 8},
        {"empty and read-only: no invitation to drop",
         {},
         std::nullopt,
         {Kind::finder, Kind::divider, Kind::trash},
         28 + 54 + 5 + 54 + 2 * 8,
         false},
        {"empty with a gap",
         {},
         0,
         {Kind::finder, Kind::gap, Kind::divider, Kind::trash},
         28 + 3 * 54 + 5 + 3 * 8},
        {"two items",
         {a, b},
         std::nullopt,
         {Kind::finder, Kind::item, Kind::item, Kind::divider, Kind::trash},
         28 + 4 * 54 + 5 + 4 * 8},
        {"gap before the second",
         {a, b},
         1,
         {Kind::finder, Kind::item, Kind::gap, Kind::item, Kind::divider, Kind::trash},
         28 + 5 * 54 + 5 + 5 * 8},
        {"trailing gap",
         {a, b},
         2,
         {Kind::finder, Kind::item, Kind::item, Kind::gap, Kind::divider, Kind::trash},
         28 + 5 * 54 + 5 + 5 * 8},
        {"small spacer is half wide",
         {small},
         std::nullopt,
         {Kind::finder, Kind::item, Kind::divider, Kind::trash},
         28 + 2.5 * 54 + 5 + 3 * 8},
    };
    for (const auto& row : rows) {
        SimulatedDockLayout::Input input;
        input.items = row.items;
        input.insertionIndex = row.gap;
        input.editable = row.editable;
        const auto layout = SimulatedDockLayout::make(input);
        QList<Kind> kinds;
        for (const auto& e : layout.elements)
            kinds.append(e.kind);
        EXPECT_EQ(kinds, row.kinds) << row.name;
        EXPECT_NEAR(layout.width, row.width, 1e-9) << row.name;
        for (const auto& e : layout.elements)
            EXPECT_NEAR(e.rect.bottom(), 111.8 - 10, 1e-9)
                << row.name << ": every element rests on the inset";
    }
}

TEST(SimulatedDockLayoutTest, HoverWidensTheRowAndTheTrashCountsOnePositionPastTheDivider) {
    const QList<DockItem> items{app("com.x.a", "A"), app("com.x.b", "B")};
    SimulatedDockLayout::Input input;
    input.items = items;
    input.hoverX = 45; // over the Finder's estimated centre
    const auto layout = SimulatedDockLayout::make(input);
    EXPECT_NEAR(layout.find(Kind::finder)->rect.width(), 81, 1e-9);
    EXPECT_NEAR(layout.find(Kind::item, items[0].id)->scale, 1.3387, 1e-4);
    EXPECT_EQ(layout.find(Kind::trash)->position, 4);
    EXPECT_GT(layout.width, restingLayout(items).width);

    input.hoverPresence = 0;
    EXPECT_NEAR(SimulatedDockLayout::make(input).find(Kind::finder)->rect.width(), 54, 1e-9)
        << "a pointer fading away magnifies nothing at the end";
}

namespace {

class SimulatedDockTest : public ::testing::Test {
protected:
    SimulatedDockTest() {
        a = app("com.x.a", "A");
        b = app("com.x.b", "B");
        c = app("com.x.c", "C");
    }

    std::unique_ptr<SimulatedDock> makeDock(QList<DockItem> items, bool editable = true) {
        auto dock = std::make_unique<SimulatedDock>(fake.workspace(), fake.platform().desktop.get(),
                                                    fake.paths().finderBundle(), std::move(items), drag, 54,
                                                    editable, QList<QColor>{Theme::lilac, Theme::deepViolet});
        // Room beside the row for its shadow, an open gap and magnification, so it is drawn at full size.
        dock->resize(int(restingLayout(dock->items()).width + 2 * Metrics::simulatedDock::shadowRoom + 200),
                     112);
        QObject::connect(dock.get(), &SimulatedDock::itemsEdited, [this] { ++edits; });
        return dock;
    }

    // A widget point over the row at row-coordinate x.
    static QPointF at(SimulatedDock& dock, qreal x) { return dock.fromRow(QPointF(x, 60)); }

    // A drag at `pos` started by one of the window's own widgets, or by another program for a null
    // `source`; gives the Dock's answer.
    Qt::DropAction send(SimulatedDock& dock, QEvent::Type type, QPointF pos, const QMimeData& content,
                        std::optional<const QObject*> source = {},
                        Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction) {
        const DropInfo drop{pos, &content, source.value_or(&ownWidget), offered};
        if (type == QEvent::DragEnter) return dock.dragEntered(drop);
        if (type == QEvent::DragMove) return dock.dragMoved(drop);
        return dock.dropped(drop);
    }

    QWidget ownWidget;
    testing_support::FakePlatform fake;
    DragState drag;
    DockItem a, b, c;
    int edits = 0;
};

} // namespace

TEST_F(SimulatedDockTest, MoveLandsBeforeTheTargetAndTicksOnlyWhenSomethingMoved) {
    const struct {
        const char* name;
        int from;
        int to;
        QList<QString> result;
        bool moved;
    } rows[] = {
        {"onto its own slot", 1, 1, {"A", "B", "C"}, false},
        {"onto the next slot", 1, 2, {"A", "B", "C"}, false},
        {"to the front", 2, 0, {"C", "A", "B"}, true},
        {"to the end", 0, 3, {"B", "C", "A"}, true},
        {"past the end", 0, 99, {"B", "C", "A"}, true},
        {"before the front", 2, -5, {"C", "A", "B"}, true},
        {"two ahead", 0, 2, {"B", "A", "C"}, true},
    };
    for (const auto& row : rows) {
        fake.haptics().patterns.clear();
        edits = 0;
        auto dock = makeDock({a, b, c});
        dock->move(dock->items().at(row.from).id, row.to);
        EXPECT_EQ(names(dock->items()), row.result) << row.name;
        EXPECT_EQ(edits, row.moved ? 1 : 0) << row.name;
        EXPECT_EQ(fake.haptics().patterns.size(), row.moved ? 1 : 0) << row.name;
    }
    auto dock = makeDock({a, b});
    dock->move(QUuid::createUuid(), 0);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"A", "B"})) << "an unknown id moves nothing";
}

TEST_F(SimulatedDockTest, InsertAddsAtTheLimitedIndexOrMovesTheApplicationAlreadyThere) {
    DockItem againB = app("com.x.b", "B otra vez");
    const struct {
        const char* name;
        DockItem item;
        int index;
        QList<QString> result;
    } rows[] = {
        {"new application in the middle", c, 1, {"A", "C", "B"}},
        {"index past the end", c, 40, {"A", "B", "C"}},
        {"negative index", c, -1, {"C", "A", "B"}},
        {"spacer", spacer(), 0, {"·", "A", "B"}},
        {"application already there moves", againB, 0, {"B", "A"}},
        {"application already on that slot stays", againB, 2, {"A", "B"}},
    };
    for (const auto& row : rows) {
        fake.haptics().patterns.clear();
        auto dock = makeDock({a, b});
        dock->insert(row.item, row.index);
        EXPECT_EQ(names(dock->items()), row.result) << row.name;
    }
    fake.haptics().patterns.clear();
    auto dock = makeDock({a, b});
    dock->insert(c, 0);
    EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << "an insertion by itself plays nothing";
}

TEST_F(SimulatedDockTest, RemovalTakesEveryItemWithTheIDAndOnlyTheButtonTicks) {
    DockItem twin = c;
    twin.id = a.id;
    auto dock = makeDock({a, b, twin});
    dock->remove(a.id);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"B"}));
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
    dock->remove(QUuid::createUuid());
    EXPECT_EQ(edits, 1) << "removing what is not there edits nothing";
    dock->removeWithButton(b.id);
    EXPECT_TRUE(dock->items().isEmpty());
    EXPECT_EQ(fake.haptics().patterns, QList{platform::HapticPattern::alignment});
}

TEST_F(SimulatedDockTest, OnlyAnEditableTileOffersItsIDAndMarksTheDrag) {
    for (const bool editable : {true, false}) {
        DragState fresh;
        auto dock = std::make_unique<SimulatedDock>(
            fake.workspace(), fake.platform().desktop.get(), fake.paths().finderBundle(), QList<DockItem>{a},
            fresh, 54, editable, QList<QColor>{Theme::lilac, Theme::deepViolet});
        const auto content = dock->dragProvider(a);
        if (editable) {
            EXPECT_EQ(content->text(), a.id.toString(QUuid::WithoutBraces));
            EXPECT_EQ(fresh.payload(), Payload::dockItem(a.id));
        } else {
            EXPECT_TRUE(content->formats().isEmpty());
            EXPECT_FALSE(fresh.payload());
        }
        const auto menu = dock->contextMenu(a);
        ASSERT_EQ(menu->actions().size(), editable ? 1 : 0) << editable;
        if (!editable) continue;
        EXPECT_EQ(menu->actions().first()->text(), "Quitar de este modo");
        EXPECT_NE(qobject_cast<ContextMenu*>(menu.get()), nullptr) << "drawn in the shared look";
        menu->actions().first()->trigger();
        EXPECT_TRUE(dock->items().isEmpty());
    }
    EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << "the context menu removes without a haptic";
}

TEST_F(SimulatedDockTest, HelpTextsNameTheEndsAndTheItems) {
    auto dock = makeDock({a, spacer()});
    dock->finishAnimations();
    const auto layout = dock->targetLayout();
    const auto centreOf = [&](const SimulatedDockLayout::Element* e) {
        return dock->fromRow(e->rect.center());
    };
    EXPECT_EQ(dock->helpText(centreOf(layout.find(Kind::finder))), "Finder siempre está en el Dock");
    EXPECT_EQ(dock->helpText(centreOf(layout.find(Kind::trash))), "Papelera siempre está en el Dock");
    EXPECT_EQ(dock->helpText(centreOf(layout.find(Kind::item, a.id))), "A");
    EXPECT_EQ(dock->helpText(centreOf(layout.find(Kind::item, dock->items().at(1).id))), "Espaciador");
}

TEST_F(SimulatedDockTest, ADragThatEndedElsewhereIsForgottenOnTheNextPointerMove) {
    auto dock = makeDock({a, b});
    drag.setPayload(Payload::dockItem(a.id));
    drag.setInsertionIndex(1);
    EXPECT_EQ(dock->targetLayout().find(Kind::finder)->scale, 1);
    dock->trackHover(45);
    EXPECT_FALSE(drag.payload());
    EXPECT_FALSE(drag.insertionIndex());
    EXPECT_EQ(names(dock->items()), (QList<QString>{"A", "B"})) << "the item stays in the mode";
    dock->finishAnimations();
    EXPECT_NEAR(dock->targetLayout().find(Kind::finder)->scale, 1.5, 1e-9) << "magnification resumes";
}

TEST_F(SimulatedDockTest, TheRowMovesOnFromWhereItStoodWhenTheGapOrTheListChanges) {
    auto dock = makeDock({a, b});
    dock->finishAnimations();
    const QRectF before = dock->tileRect(b.id);
    drag.setInsertionIndex(1);
    EXPECT_EQ(dock->tileRect(b.id), before) << "the gap opens from the old layout, not at once";
    dock->finishAnimations();
    const QRectF opened = dock->tileRect(b.id);
    // The gap takes one slot; the row widens by it and stays centred.
    EXPECT_NEAR(opened.left() - before.left(), 62 / 2.0, 1e-9);

    dock->setItems({b, a});
    EXPECT_EQ(dock->tileRect(b.id), opened);
    dock->finishAnimations();
    EXPECT_LT(dock->tileRect(b.id).left(), dock->tileRect(a.id).left());
    drag.setInsertionIndex(std::nullopt);
}

TEST_F(SimulatedDockTest, LeavingATileClearsTheHoverOnlyWhenItStillNamesIt) {
    auto dock = makeDock({a, b});
    dock->setHoveredItem(a.id, true);
    dock->setHoveredItem(b.id, true);
    dock->setHoveredItem(a.id, false);
    EXPECT_EQ(dock->hoveredItem(), b.id);
    dock->setHoveredItem(b.id, false);
    EXPECT_FALSE(dock->hoveredItem());
}

TEST_F(SimulatedDockTest, TheRemoveButtonShowsOnTheHoveredEditableTileWhileNothingIsDragged) {
    const struct {
        const char* name;
        bool editable;
        bool hovered;
        std::optional<Payload> payload;
        bool shown;
    } rows[] = {
        {"hovered editable tile", true, true, std::nullopt, true},
        {"no tile hovered", true, false, std::nullopt, false},
        {"read-only Dock", false, true, std::nullopt, false},
        {"during a drag", true, true, Payload::dockItem(QUuid::createUuid()), false},
    };
    for (const auto& row : rows) {
        drag.setPayload(row.payload);
        auto dock = makeDock({a, b}, row.editable);
        if (row.hovered) dock->setHoveredItem(b.id, true);
        dock->finishAnimations();
        const auto button = dock->removeButtonRect();
        ASSERT_EQ(button.has_value(), row.shown) << row.name;
        if (!button) continue;
        const QRectF tile = dock->tileRect(b.id);
        EXPECT_EQ(button->topLeft(), tile.topLeft() - QPointF(4, 4)) << row.name;
        EXPECT_EQ(button->size(), QSizeF(18, 18)) << row.name;
        EXPECT_EQ(dock->helpText(button->center()), "Quitar de este modo") << row.name;
    }
    drag.setPayload(std::nullopt);
}

TEST_F(SimulatedDockTest, ClickingTheRemoveButtonRemovesTheHoveredItemWithAHaptic) {
    auto dock = makeDock({a, b, c});
    dock->setHoveredItem(b.id, true);
    dock->finishAnimations();
    const QPoint button = dock->removeButtonRect()->center().toPoint();
    QTest::mousePress(dock.get(), Qt::LeftButton, {}, button);
    QTest::mouseRelease(dock.get(), Qt::LeftButton, {}, button);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"A", "C"}));
    EXPECT_EQ(fake.haptics().patterns, QList{platform::HapticPattern::alignment});
    EXPECT_FALSE(dock->removeButtonRect());
}

TEST_F(SimulatedDockTest, ALibraryDragOpensTheGapAndDropsAtIt) {
    auto dock = makeDock({a, b});
    drag.setPayload(
        Payload::library(InstalledApp{"com.x.c", "C", "/Applications/C.app", InstalledApp::Source::other}));
    QMimeData content;
    content.setText("com.x.c");
    // leading 76, slot 62: x 107 is half a slot past gap 0.
    send(*dock, QEvent::DragEnter, at(*dock, 107), content);
    EXPECT_EQ(drag.insertionIndex(), 1);
    send(*dock, QEvent::DragMove, at(*dock, 20), content);
    EXPECT_EQ(drag.insertionIndex(), 0) << "over the Finder end";
    dock->finishAnimations();
    EXPECT_TRUE(dock->targetLayout().find(Kind::gap));
    send(*dock, QEvent::Drop, at(*dock, 20), content);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"C", "A", "B"}));
    EXPECT_FALSE(drag.payload());
    EXPECT_FALSE(drag.insertionIndex());
    EXPECT_EQ(fake.haptics().patterns, QList{platform::HapticPattern::alignment});
}

TEST_F(SimulatedDockTest, LeavingTheRowClosesTheGapAndKeepsTheDrag) {
    auto dock = makeDock({a});
    const Payload payload =
        Payload::library(InstalledApp{"com.x.c", "C", "/x/C.app", InstalledApp::Source::other});
    drag.setPayload(payload);
    QMimeData content;
    content.setText("com.x.c");
    send(*dock, QEvent::DragEnter, at(*dock, 150), content);
    EXPECT_EQ(drag.insertionIndex(), 1);
    dock->dragLeft();
    EXPECT_FALSE(drag.insertionIndex());
    EXPECT_EQ(drag.payload(), payload);
}

TEST_F(SimulatedDockTest, DraggingATileReordersLiveWithoutAGap) {
    auto dock = makeDock({a, b, c});
    const auto content = dock->dragProvider(a);
    send(*dock, QEvent::DragEnter, at(*dock, 76 + 2 * 62), *content);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"B", "A", "C"}));
    send(*dock, QEvent::DragMove, at(*dock, 76 + 3 * 62), *content);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"B", "C", "A"}));
    EXPECT_FALSE(drag.insertionIndex());
    send(*dock, QEvent::Drop, at(*dock, 76 + 3 * 62), *content);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"B", "C", "A"}));
    EXPECT_FALSE(drag.payload());
    // Two moves and the drop.
    EXPECT_EQ(fake.haptics().patterns.size(), 3);
}

TEST_F(SimulatedDockTest, BundlesFromOutsideLandAtTheGapAndAReadOnlyDockTakesNothing) {
    const QString path = fake.paths().root() + "/Applications/Mapas.app";
    QDir().mkpath(path + "/Contents");
    QFile info(path + "/Contents/Info.plist");
    ASSERT_TRUE(info.open(QIODevice::WriteOnly));
    info.write(platform::PropertyList::encodeXml(QVariantMap{{"CFBundleIdentifier", "com.x.mapas"}}).value());
    info.close();
    QMimeData content;
    content.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(fake.paths().root() + "/nota.txt")});

    for (const bool editable : {true, false}) {
        edits = 0;
        auto dock = makeDock({a, b}, editable);
        EXPECT_EQ(dock->acceptDrops(), editable);
        // Through the widget's own events, as the platform delivers them.
        QDragEnterEvent enter(at(*dock, 140).toPoint(), Qt::CopyAction | Qt::MoveAction, &content,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(dock.get(), &enter);
        EXPECT_EQ(enter.isAccepted(), editable);
        QDropEvent drop(at(*dock, 140), Qt::CopyAction | Qt::MoveAction, &content, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(dock.get(), &drop);
        EXPECT_EQ(drop.isAccepted(), editable);
        if (editable) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction) << "another program is never told to move";
            EXPECT_EQ(names(dock->items()), (QList<QString>{"A", "Mapas", "B"}));
            EXPECT_EQ(edits, 1);
        } else {
            EXPECT_EQ(names(dock->items()), (QList<QString>{"A", "B"}));
            EXPECT_EQ(edits, 0);
            EXPECT_FALSE(drag.insertionIndex());
        }
    }
}

TEST_F(SimulatedDockTest, OnAnEmptyDockTheGapStaysOpenBesideTheNarrowedRowAndTheDropLands) {
    auto dock = makeDock({});
    dock->resize(600, 112);
    const Payload payload =
        Payload::library(InstalledApp{"com.x.c", "C", "/x/C.app", InstalledApp::Source::other});
    drag.setPayload(payload);
    QMimeData content;
    content.setText("com.x.c");
    const qreal hintWidth = dock->targetLayout().width;
    // Over the far end of the hint: once the gap replaces it the row is much narrower.
    const QPointF pointer = dock->fromRow(QPointF(hintWidth - 40, 60));
    EXPECT_EQ(send(*dock, QEvent::DragEnter, pointer, content), Qt::MoveAction);
    dock->finishAnimations();
    ASSERT_LT(dock->targetLayout().width, hintWidth - 80);
    EXPECT_FALSE(dock->rowRect().contains(pointer));
    EXPECT_EQ(send(*dock, QEvent::DragMove, pointer, content), Qt::MoveAction);
    EXPECT_EQ(drag.insertionIndex(), 0);
    EXPECT_EQ(send(*dock, QEvent::Drop, pointer, content), Qt::MoveAction);
    EXPECT_EQ(names(dock->items()), QList<QString>{"C"});
    EXPECT_FALSE(drag.payload());
    EXPECT_FALSE(drag.insertionIndex());
}

TEST_F(SimulatedDockTest, ADragStartedOnATileIsForgottenWhenItEnds) {
    auto dock = makeDock({a, b});
    dock->show();
    QList<std::optional<Payload>> payloads;
    QObject::connect(&drag, &DragState::payloadChanged, [&] { payloads.append(drag.payload()); });
    const QPoint start = dock->tileRect(a.id).center().toPoint();
    // The test platform's drag ends at once without a drop, as a drag let go outside every target.
    QTest::mousePress(dock.get(), Qt::LeftButton, {}, start);
    QTest::mouseMove(dock.get(), start + QPoint(30, 0));
    const QList<std::optional<Payload>> expected{Payload::dockItem(a.id), std::nullopt};
    EXPECT_EQ(payloads, expected);
    EXPECT_EQ(names(dock->items()), (QList<QString>{"A", "B"}));
}

namespace {

// The Dock's width in the editor window at its default and its smallest size.
constexpr int editorDockWidth = testing_support::windows::editorDockWidth;
constexpr int smallestDockWidth = testing_support::windows::smallestEditorDockWidth;

QList<DockItem> manyApps(int count) {
    QList<DockItem> items;
    for (int i = 0; i < count; ++i)
        items.append(app(QStringLiteral("com.x.app%1").arg(i), QStringLiteral("App %1").arg(i)));
    return items;
}

} // namespace

// However many items, with the gap open or the pointer over an end, the backdrop with its shadow's
// sides stays inside the view; the row is drawn smaller only when it would not fit.
TEST_F(SimulatedDockTest, TheRowAndItsShadowStayInsideTheViewAtEveryWidthAndCount) {
    enum class Pointer { away, overTrash, overFinder };
    const struct {
        const char* name;
        int width;
        int count;
        std::optional<int> gap;
        Pointer pointer;
        bool shrinks;
    } rows[] = {
        {"a few items with room to spare", editorDockWidth, 3, std::nullopt, Pointer::away, false},
        {"a few items, the gap open", editorDockWidth, 3, 1, Pointer::away, false},
        {"an empty Dock in the smallest window", smallestDockWidth, 0, std::nullopt, Pointer::away, false},
        {"a full row", editorDockWidth, 10, std::nullopt, Pointer::away, true},
        {"a full row with the gap open", editorDockWidth, 10, 10, Pointer::away, true},
        {"a full row, the pointer over the Trash", editorDockWidth, 10, std::nullopt, Pointer::overTrash,
         true},
        {"20 items in the default editor window", editorDockWidth, 20, std::nullopt, Pointer::away, true},
        {"20 items with the gap open", editorDockWidth, 20, 0, Pointer::away, true},
        {"20 items, the pointer over the Finder", editorDockWidth, 20, std::nullopt, Pointer::overFinder,
         true},
        {"60 items in the smallest window", smallestDockWidth, 60, 30, Pointer::away, true},
        {"a sliver of a window", 60, 5, std::nullopt, Pointer::away, true},
    };
    for (const auto& row : rows) {
        DragState state;
        SimulatedDock dock(fake.workspace(), fake.platform().desktop.get(), fake.paths().finderBundle(),
                           manyApps(row.count), state, SimulatedDockLayout::iconSize(row.width, row.count),
                           true, {Theme::lilac, Theme::deepViolet});
        dock.resize(row.width, 112);
        if (row.gap) {
            state.setPayload(Payload::library(
                InstalledApp{"com.x.nueva", "Nueva", "/x/Nueva.app", InstalledApp::Source::other}));
            state.setInsertionIndex(row.gap);
        }
        // The pointer is followed in row coordinates; a few rounds let it settle where the row is drawn.
        for (int round = 0; round < 4 && row.pointer != Pointer::away; ++round) {
            const QPointF end =
                row.pointer == Pointer::overTrash ? QPointF(row.width - 30, 80) : QPointF(30, 80);
            dock.trackHover(dock.toRow(end).x());
            dock.finishAnimations();
        }
        dock.finishAnimations();
        const SimulatedDockLayout layout = dock.targetLayout();
        const QRectF drawn = dock.rowRect();
        EXPECT_GE(drawn.left(), Metrics::simulatedDock::shadowRoom - 1e-6) << row.name;
        EXPECT_LE(drawn.right(), row.width - Metrics::simulatedDock::shadowRoom + 1e-6) << row.name;
        EXPECT_GE(drawn.top(), 0) << row.name;
        EXPECT_NEAR(drawn.bottom(), 112, 0.5) << row.name << ": the row rests on the view's bottom";
        EXPECT_EQ(dock.fitScale() < 1, row.shrinks) << row.name << ": scale " << dock.fitScale();
        if (!row.shrinks) {
            EXPECT_EQ(dock.fitScale(), 1) << row.name;
        }
        for (const auto& e : layout.elements) {
            const QRectF rect(dock.fromRow(e.rect.topLeft()), dock.fromRow(e.rect.bottomRight()));
            EXPECT_TRUE(drawn.contains(rect))
                << row.name << ": element " << int(e.kind) << " at position " << e.position;
        }
        // Both ends answer the pointer where they are drawn.
        const auto centre = [&](Kind kind) { return dock.fromRow(layout.find(kind)->rect.center()); };
        EXPECT_EQ(dock.helpText(centre(Kind::finder)), "Finder siempre está en el Dock") << row.name;
        EXPECT_EQ(dock.helpText(centre(Kind::trash)), "Papelera siempre está en el Dock") << row.name;
        if (row.count > 0) {
            const QUuid last = dock.items().last().id;
            EXPECT_EQ(dock.helpText(dock.tileRect(last).center()), dock.items().last().name.value())
                << row.name;
            EXPECT_TRUE(QRectF(dock.rect()).contains(dock.tileRect(last))) << row.name;
        }
    }
}

TEST_F(SimulatedDockTest, ARowDrawnSmallerTakesDropsWhereItsSlotsAreDrawn) {
    auto dock = makeDock(manyApps(20));
    dock->resize(editorDockWidth, 112);
    dock->setIconSize(SimulatedDockLayout::iconSize(editorDockWidth, 20));
    dock->finishAnimations();
    ASSERT_LT(dock->fitScale(), 1);
    QMimeData content;
    content.setText("com.x.nueva");
    const QList<DockItem> before = dock->items();
    const struct {
        const char* name;
        QPointF pointer; // widget coordinates
        int index;
    } rows[] = {
        {"beside the row, left", {2, 100}, 0},
        {"beside the row, right", {editorDockWidth - 2.0, 100}, 20},
        {"over the right edge of the fifth tile", QPointF(dock->tileRect(before[4].id).right() - 1, 100), 5},
        {"over the left edge of the fifth tile", QPointF(dock->tileRect(before[4].id).left() + 1, 100), 4},
    };
    for (const auto& row : rows) {
        dock->setItems(before);
        dock->finishAnimations();
        drag.setPayload(Payload::library(
            InstalledApp{"com.x.nueva", "Nueva", "/x/Nueva.app", InstalledApp::Source::other}));
        EXPECT_EQ(send(*dock, QEvent::DragEnter, row.pointer, content), Qt::MoveAction) << row.name;
        EXPECT_EQ(drag.insertionIndex(), row.index) << row.name;
        EXPECT_EQ(send(*dock, QEvent::Drop, row.pointer, content), Qt::MoveAction) << row.name;
        ASSERT_EQ(dock->items().size(), 21) << row.name;
        EXPECT_EQ(dock->items().at(row.index).name, "Nueva") << row.name;
    }
}

TEST_F(SimulatedDockTest, Shots) {
    const QString folder = widget_testing::shotsFolder();
    struct Shot {
        const char* file;
        QList<DockItem> items;
        std::optional<int> gap;
        std::optional<qreal> hover;
        bool dragging;
        bool hoverSecond = false;
    };
    const Shot shots[] = {
        {"simulated-dock-empty.png", {}, std::nullopt, std::nullopt, false},
        {"simulated-dock-items.png",
         {a, spacer(), b, spacer(DockItem::Kind::smallSpacer), c},
         std::nullopt,
         std::nullopt,
         false},
        {"simulated-dock-hover.png", {a, b, c}, std::nullopt, 14 + 2.5 * 62, false},
        {"simulated-dock-gap.png", {a, b, c}, 1, std::nullopt, true},
        {"simulated-dock-remove.png", {a, b, c}, std::nullopt, std::nullopt, false, true},
    };
    struct Wide {
        const char* file;
        int count;
        std::optional<int> gap;
        bool editable;
        std::optional<qreal> hoverWidgetX;
    };
    // The widest rows, at the Dock's width in the default editor window.
    const Wide wide[] = {
        {"simulated-dock-20-items.png", 20, std::nullopt, true, std::nullopt},
        {"simulated-dock-20-items-gap.png", 20, 20, true, std::nullopt},
        {"simulated-dock-full-row-gap.png", 10, 0, true, std::nullopt},
        {"simulated-dock-full-row-hover-trash.png", 10, std::nullopt, true, editorDockWidth - 30.0},
        {"simulated-dock-default-24-items.png", 24, std::nullopt, false, std::nullopt},
        {"simulated-dock-default-empty.png", 0, std::nullopt, false, std::nullopt},
    };
    for (const Wide& shot : wide) {
        drag.setPayload(shot.gap ? std::optional(Payload::library(
                                       InstalledApp{"com.x.d", "D", "/x/D.app", InstalledApp::Source::other}))
                                 : std::nullopt);
        drag.setInsertionIndex(shot.gap);
        auto dock = makeDock(manyApps(shot.count), shot.editable);
        dock->resize(editorDockWidth, 112);
        dock->setIconSize(SimulatedDockLayout::iconSize(editorDockWidth, shot.count));
        dock->setPalette(Theme::darkPalette());
        for (int round = 0; round < 4 && shot.hoverWidgetX; ++round) {
            dock->trackHover(dock->toRow(QPointF(*shot.hoverWidgetX, 80)).x());
            dock->finishAnimations();
        }
        dock->finishAnimations();
        const QImage image = widget_testing::render(*dock, 2, Theme::backdropBase);
        EXPECT_TRUE(image.save(folder + "/" + shot.file)) << shot.file;
    }
    for (const Shot& shot : shots) {
        drag.setPayload(shot.dragging ? std::optional(Payload::library(InstalledApp{
                                            "com.x.d", "D", "/x/D.app", InstalledApp::Source::other}))
                                      : std::nullopt);
        drag.setInsertionIndex(shot.gap);
        auto dock = makeDock(shot.items);
        dock->resize(620, 112);
        dock->setPalette(Theme::darkPalette());
        if (shot.hover) dock->trackHover(*shot.hover);
        if (shot.hoverSecond) dock->setHoveredItem(b.id, true);
        dock->finishAnimations();
        const QImage image = widget_testing::render(*dock, 2, Theme::backdropBase);
        EXPECT_TRUE(image.save(folder + "/" + shot.file)) << shot.file;
    }
    drag.clear();
}

TEST_F(SimulatedDockTest, TheKeyboardPicksATileAndRemovesItWithItsButton) {
    auto dock = makeDock({a, b, c});
    dock->show();
    dock->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dock.get()));
    dock->clearFocus(); // the window gave it the focus on showing
    dock->setFocus(Qt::TabFocusReason);
    const auto hovered = [&] {
        for (const DockItem& item : dock->items())
            if (dock->hoveredItem() == item.id) return *item.name;
        return QStringLiteral("none");
    };
    // Reached by Tab, the first tile shows its button; the arrows move it, stopping at either end.
    const struct {
        int key;
        const char* hovered;
        QList<QString> items;
    } steps[] = {
        {Qt::Key_Left, "A", {"A", "B", "C"}}, {Qt::Key_Right, "B", {"A", "B", "C"}},
        {Qt::Key_Delete, "C", {"A", "C"}}, // the next tile takes the place
        {Qt::Key_Right, "C", {"A", "C"}},     {Qt::Key_Return, "A", {"A"}},
        {Qt::Key_Backspace, "none", {}},
    };
    EXPECT_EQ(hovered(), "A");
    dock->finishAnimations();
    widget_testing::render(*dock, 2, QColor(30, 26, 40))
        .save(widget_testing::shotsFolder() + "/dock-keyboard.png");
    for (const auto& step : steps) {
        QTest::keyClick(dock.get(), Qt::Key(step.key));
        EXPECT_EQ(hovered(), step.hovered) << step.key;
        EXPECT_EQ(names(dock->items()), step.items) << step.key;
    }
    EXPECT_EQ(fake.haptics().patterns.size(), 3) << "one tick per removal, as the button gives";
    EXPECT_EQ(edits, 3);

    // Focused by a click, the keys leave alone the tile the pointer merely rests on.
    auto clicked = makeDock({a, b});
    clicked->show();
    clicked->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(clicked.get()));
    clicked->clearFocus();
    clicked->setFocus(Qt::MouseFocusReason);
    clicked->setHoveredItem(b.id, true);
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Delete})
        QTest::keyClick(clicked.get(), key);
    EXPECT_EQ(names(clicked->items()), (QList<QString>{"A", "B"}));
}

TEST_F(SimulatedDockTest, AReadOnlyDockTakesNoFocusAndNoKey) {
    auto dock = std::make_unique<SimulatedDock>(fake.workspace(), fake.platform().desktop.get(),
                                                fake.paths().finderBundle(), QList<DockItem>{a, b}, drag, 54,
                                                false, QList<QColor>{Theme::lilac, Theme::deepViolet});
    EXPECT_EQ(dock->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(dock.get(), Qt::Key_Delete);
    EXPECT_EQ(dock->items().size(), 2);
}
