/*
 * Exercises the editor's sidebar as a live widget over a mode store, a switch controller and a
 * fake Dock. Changes flow both ways: a change in the store rebuilds and renumbers the rows, while
 * clicks, menus and drops on rows change the store and the navigation's section. Tests call show()
 * before using anything that reaches the widget. Animations and deferred deletions do not finish
 * by themselves here, so tests bring them to an end with settle for widgets, finishAnimations for
 * a Dock switch and flushDeletes for discarded widgets, and check the state in between where the
 * order matters.
 */
#include "editor/EditorSidebar.h"
#include "editor/NewModeRow.h"
#include "editor/NowCard.h"
#include "editor/SectionHeader.h"
#include "editor/SidebarItem.h"
#include "editor/SidebarRules.h"
#include "look/PopupLook.h"
#include "services/EditorNavigation.h"
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"
#include "support/WindowSizes.h"

#include <QAbstractScrollArea>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace widget_testing;
using platform::HapticPattern;

namespace {

class EditorSidebarTest : public ScreenServicesFixture {
protected:
    // This body runs before the members and the base fixture are destroyed, so the sidebar and its
    // deferred deletions go while the navigation and services they use still exist.
    ~EditorSidebarTest() override {
        sidebar.reset();
        flushDeletes();
    }

    // The sidebar alone, at the size the editor's window gives it.
    EditorSidebar& show() {
        namespace m = Metrics::editorSidebar;
        // The new sidebar is built before the assignment releases an old one. A test that calls
        // show() more than once resets the pointer first, so that two sidebars never watch the
        // same store.
        sidebar = std::make_unique<EditorSidebar>(make(), navigation);
        // The panel is inset at the top and at the bottom, hence twice the inset off the window's
        // height.
        sidebar->resize(m::width, testing_support::windows::editorSize.height() - 2 * m::panelInset);
        sidebar->show();
        return *sidebar;
    }
    // Needs show() first, as do rowTitles() and modeRow(), which go through it: until then the
    // pointer is null.
    EditorSidebar& bar() { return *sidebar; }
    DockMode addMode(const QString& name, QList<DockItem> items = {}) {
        return store().createMode(name, items);
    }
    // Reads the store, not the widget. Comparing it with rowTitles() tells a wrong order in the
    // model from rows that did not follow.
    QStringList names() const {
        QStringList all;
        for (const DockMode& mode : services->store().modes())
            all.append(mode.name);
        return all;
    }
    // Includes the fixed places: Inicio and Default come first, so the modes start at index 2.
    QStringList rowTitles() {
        QStringList all;
        for (SidebarItem* row : bar().rows())
            all.append(row->content().title);
        return all;
    }
    // Finds the row by the mode's id, so an old copy of the mode still works after a move or a
    // rename. The result is null once the mode has gone.
    SidebarItem* modeRow(const DockMode& mode) { return bar().row(EditorSection::mode(mode.id)); }
    // The list's rows where they are drawn at the start of their glide, whatever frames already ran.
    void rowsAtGlideStart() {
        // The glide starts when the pending layout runs, so events have to be processed before
        // there is an animation to rewind.
        QCoreApplication::processEvents();
        ASSERT_TRUE(bar().areRowsMoving());
        bar().list()->widget()->layout()->findChild<SpringAnimation*>()->seek(0ms);
    }
    // Counts from the start of the test, so later expectations include the feedback of earlier
    // drops.
    int alignments() { return int(fake.haptics().patterns.count(HapticPattern::alignment)); }

    // A text dragged from elsewhere and dropped on `row`; whether the row took it.
    bool drop(SidebarItem& row, const QString& text) {
        QMimeData data;
        data.setText(text);
        const QPointF at = QRectF(row.rect()).center();
        // The row gets an enter before the drop, the order a real drag has, so that it can accept
        // the drag first.
        QDragEnterEvent enter(at.toPoint(), Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &enter);
        QDropEvent dropped(at, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&row, &dropped);
        return dropped.isAccepted();
    }

    // Declared before the sidebar, which holds on to it, so that it is destroyed after it.
    EditorNavigation navigation;
    std::unique_ptr<EditorSidebar> sidebar;
};

} // namespace

TEST_F(EditorSidebarTest, WithoutModesTheListHoldsTheFixedPlacesAndTheDefaultIsActive) {
    // Stores the Default before the sidebar exists, so its row is expected to show the count from
    // its first display.
    EXPECT_TRUE(store().captureDefault());
    EditorSidebar& s = show();
    EXPECT_EQ(rowTitles(), (QStringList{"Inicio", "Default", "Trucos del Dock", "Ajustes"}));
    QStringList headers;
    for (SectionHeader* h : s.headers())
        headers.append(h->title());
    EXPECT_EQ(headers, (QStringList{"Tu Dock", "Modos", "Herramientas"}));
    const SidebarItem::Content& def = s.row(EditorSection::defaultDock())->content();
    EXPECT_EQ(def.subtitle, "2 apps");
    EXPECT_TRUE(def.active);
    EXPECT_EQ(def.keycap, "0");
    EXPECT_EQ(s.nowCard()->name(), "Default");
    EXPECT_FALSE(s.problemLine()->isVisible());
}

// Ten modes are one more than there are number keys from 1 to 9, and key 0 belongs to the Default.
// Modes at index 0 to 8 show 1 to 9, and the tenth shows no key.
TEST_F(EditorSidebarTest, ModeRowsShowCountsKeysAndTheActiveMark) {
    QList<DockMode> modes;
    modes.append(addMode("Uno", {app("com.apple.Safari", "Safari", safariPath)}));
    for (int i = 2; i <= 10; ++i)
        modes.append(addMode(QStringLiteral("M%1").arg(i)));
    store().setActiveModeID(modes[1].id);
    EditorSidebar& s = show();
    // The four fixed rows are Inicio, Default, Trucos del Dock and Ajustes, which makes 14 with
    // the ten modes.
    ASSERT_EQ(s.rows().size(), 4 + 10);
    for (int i = 0; i < 10; ++i) {
        const SidebarItem::Content& c = modeRow(modes[i])->content();
        EXPECT_EQ(c.keycap, i < 9 ? QString::number(i + 1) : QString()) << "mode " << i;
        EXPECT_EQ(c.active, i == 1) << "mode " << i;
        // The row uses the first two colours of the mode's tint.
        EXPECT_EQ(c.tint, ModeTints::colors(modes[i].tint).mid(0, 2)) << "mode " << i;
    }
    EXPECT_EQ(modeRow(modes[0])->content().subtitle, "1 apps");
    EXPECT_EQ(modeRow(modes[2])->content().subtitle, "0 apps");
    EXPECT_FALSE(s.row(EditorSection::defaultDock())->content().active);
    EXPECT_EQ(s.nowCard()->name(), "M2");

    // A switch made elsewhere moves the mark and the card; an id of no stored mode marks nothing.
    store().setActiveModeID(modes[0].id);
    EXPECT_TRUE(modeRow(modes[0])->content().active);
    EXPECT_FALSE(modeRow(modes[1])->content().active);
    EXPECT_EQ(s.nowCard()->name(), "Uno");
    // An id that matches no mode leaves even the Default's row unmarked, while the card, which has
    // to show some name, falls back to the Default.
    store().setActiveModeID(QUuid::createUuid());
    for (SidebarItem* row : s.rows())
        EXPECT_FALSE(row->content().active) << row->content().title.toStdString();
    EXPECT_EQ(s.nowCard()->name(), "Default");
    s.nowCard()->click();
    EXPECT_EQ(navigation.section(), EditorSection::defaultDock()) << "the card leads to the Default";
}

TEST_F(EditorSidebarTest, DuplicateSelectsTheCopyAndAnUnknownModeDoesNothing) {
    const DockMode a = addMode("A");
    EditorSidebar& s = show();
    // The caller owns this menu, unlike the one opened by a right click, which the sidebar keeps
    // as its child until it closes.
    const std::unique_ptr<QMenu> menu = s.modeMenu(a.id);
    ASSERT_EQ(menu->actions().size(), 2);
    EXPECT_EQ(menu->actions()[0]->text(), "Duplicar");
    EXPECT_EQ(menu->actions()[1]->text(), "Eliminar");
    ASSERT_NE(qobject_cast<ContextMenu*>(menu.get()), nullptr) << "drawn in the shared look";
    EXPECT_FALSE(ContextMenu::isDestructive(menu->actions()[0]));
    EXPECT_TRUE(ContextMenu::isDestructive(menu->actions()[1]));
    menu->actions()[0]->trigger();
    ASSERT_EQ(store().modes().size(), 2);
    EXPECT_EQ(names(), (QStringList{"A", "A (copia)"}));
    EXPECT_EQ(navigation.section(), EditorSection::mode(store().modes()[1].id));
    EXPECT_EQ(alignments(), 0) << "a copy gives no feedback";

    // Moves the selection away from the copy first, so that a call which wrongly selected
    // something would show up as a changed section.
    navigation.setSection(EditorSection::settings());
    s.duplicateMode(QUuid::createUuid());
    EXPECT_EQ(store().modes().size(), 2);
    EXPECT_EQ(navigation.section(), EditorSection::settings());
}

// The deletion has two stages: the switch to the Default starts at once, and the mode is removed
// only when it has finished. Removing it earlier would leave the store's active id naming a mode
// that no longer exists while the Dock still shows its tiles.
TEST_F(EditorSidebarTest, DeletingTheActiveModeReturnsTheDockToTheDefaultFirst) {
    const DockMode web = activateSafariMode();
    const DockMode other = addMode("Otro");
    EditorSidebar& s = show();
    navigation.setSection(EditorSection::mode(web.id));

    s.deleteMode(web.id);
    EXPECT_TRUE(services->swerler().isSwerling()) << "the switch to the Default runs";
    EXPECT_EQ(names(), (QStringList{"Web", "Otro"})) << "the mode stays listed meanwhile";
    EXPECT_NE(modeRow(web), nullptr);

    finishAnimations();
    EXPECT_FALSE(services->swerler().isSwerling());
    EXPECT_EQ(store().activeModeID(), std::nullopt) << "the Dock is in the Default";
    EXPECT_EQ(dock->tiles(), userDock);
    EXPECT_EQ(names(), QStringList{"Otro"});
    // The deleted mode was the selected one, so the selection passes to the remaining mode instead
    // of pointing at a section with no row.
    EXPECT_EQ(navigation.section(), EditorSection::mode(other.id));
    EXPECT_TRUE(s.row(EditorSection::defaultDock())->content().active);
    EXPECT_EQ(s.nowCard()->name(), "Default");
}

// Whatever is running when the deletion is asked for, the order stays the same: the running change
// ends, the Dock goes back to the Default, and then the mode is removed.
TEST_F(EditorSidebarTest, DeletingUnderARunningSwitchWaitsForItThenLeavesTheModeForTheDefault) {
    const struct {
        const char* name;
        bool alreadyShown; // the Dock shows the mode before the change starts
        std::function<void(SwerlController&, const DockMode&)> start;
    } rows[] = {
        {"a switch heading to the mode", false,
         [](SwerlController& c, const DockMode& web) { c.swerl(web.id); }},
        {"a hidden preference applied while the mode shows", true,
         [](SwerlController& c, const DockMode&) {
             // The callback reports success without touching the Dock; what counts here is that
             // the controller is busy while the mode stays active.
             c.applyTweak([] { return true; }, QStringLiteral("Truco"));
         }},
    };
    for (const auto& row : rows) {
        // Both rows share one fixture object, so each pass starts over by hand: first the sidebar
        // goes, then the stored state, then the Dock gets its original tiles back.
        sidebar.reset();
        forgetState();
        dock->setTiles(userDock);
        DockMode web;
        if (row.alreadyShown) {
            web = activateSafariMode();
        } else {
            EXPECT_TRUE(store().captureDefault()) << row.name;
            web = addMode("Web", {app("com.apple.Safari", "Safari", safariPath)});
        }
        const DockMode other = addMode("Otro");
        EditorSidebar& s = show();
        navigation.setSection(EditorSection::mode(web.id));

        row.start(services->swerler(), web);
        ASSERT_TRUE(services->swerler().isSwerling()) << row.name;
        // The active id already names the mode while the switch to it is still running, so a
        // deletion at this moment is a deletion of the active mode.
        ASSERT_EQ(store().activeModeID(), web.id) << row.name;
        s.deleteMode(web.id);
        // Gives a deletion that was merely posted to the event loop the chance to run, so the
        // check below would catch one that does not wait for the switch.
        QCoreApplication::processEvents();
        EXPECT_EQ(names(), (QStringList{"Web", "Otro"}))
            << row.name << ": nothing goes while the switch runs";

        finishAnimations();
        EXPECT_FALSE(services->swerler().isSwerling()) << row.name;
        EXPECT_EQ(store().activeModeID(), std::nullopt) << row.name << ": the Dock is back in the Default";
        EXPECT_EQ(dock->tiles(), userDock) << row.name;
        EXPECT_EQ(names(), QStringList{"Otro"}) << row.name;
        EXPECT_EQ(navigation.section(), EditorSection::mode(other.id)) << row.name;
        EXPECT_TRUE(s.row(EditorSection::defaultDock())->content().active) << row.name;
    }
}

TEST_F(EditorSidebarTest, AnActiveModeTheDockCannotLeaveIsNotDeleted) {
    // No Default kept and a Dock whose list cannot be read: the controller refuses to empty the Dock.
    const DockMode web = addMode("Web", {app("com.apple.Safari", "Safari", safariPath)});
    // Sets the id directly, without a switch, so no Default is captured on the way.
    store().setActiveModeID(web.id);
    // A string where a list belongs makes the Dock's contents unreadable, which leaves the
    // controller nothing to return to.
    fake.store(DockEngine::dockDomain()).values.insert("persistent-apps", QStringLiteral("roto"));
    EditorSidebar& s = show();
    navigation.setSection(EditorSection::mode(web.id));
    s.deleteMode(web.id);
    // Lets anything that was started run to its end, so that the mode is seen to survive and not
    // merely to be still waiting.
    finishAnimations();
    EXPECT_EQ(names(), QStringList{"Web"});
    EXPECT_EQ(store().activeModeID(), web.id) << "the active id still names a stored mode";
    EXPECT_EQ(navigation.section(), EditorSection::mode(web.id));
    EXPECT_TRUE(s.problemLine()->isVisible()) << "the controller's problem says why";
}

// The dragged mode ends at the index its target had. M1 dropped on M3, at index 2, gives M2, M3,
// M1, so it lands after the target when moving down. Dropped on M2, then at index 0, it lands
// before it.
TEST_F(EditorSidebarTest, ARowDroppedOnAnotherTakesItsPlace) {
    const DockMode m1 = addMode("M1");
    const DockMode m2 = addMode("M2");
    const DockMode m3 = addMode("M3");
    addMode("M4");
    show();

    EXPECT_TRUE(drop(*modeRow(m3), modeRow(m1)->dragText()));
    EXPECT_EQ(names(), (QStringList{"M2", "M3", "M1", "M4"}));
    EXPECT_EQ(alignments(), 1);
    EXPECT_EQ(rowTitles().mid(2, 4), (QStringList{"M2", "M3", "M1", "M4"})) << "the rows follow";
    // Keys belong to positions, not to modes: M2 has moved up to first place and takes key 1 from
    // M1.
    EXPECT_EQ(modeRow(m2)->content().keycap, "1");

    EXPECT_TRUE(drop(*modeRow(m2), modeRow(m1)->dragText()));
    EXPECT_EQ(names(), (QStringList{"M1", "M2", "M3", "M4"}));

    // The dragged text is a mode's id, so a name such as M1 is refused although a mode is called
    // that. In each case the order has to stay as it was.
    const struct {
        const char* name;
        QString text;
    } refused[] = {{"onto itself", modeRow(m2)->dragText()},
                   {"not a UUID", "M1"},
                   {"an id of no mode", SidebarRules::dragText(QUuid::createUuid())}};
    for (const auto& r : refused) {
        EXPECT_FALSE(drop(*modeRow(m2), r.text)) << r.name;
        EXPECT_EQ(names(), (QStringList{"M1", "M2", "M3", "M4"})) << r.name;
    }
    EXPECT_EQ(alignments(), 2) << "a refused drop gives no feedback";
}

// A press that turns into a drag: the row shrinks while held and is back at rest once the drag is over,
// however it ended.
TEST_F(EditorSidebarTest, ARowDraggedAwaySpringsBackWhenTheDragEnds) {
    const DockMode a = addMode("A");
    addMode("B");
    show();
    SidebarItem& row = *modeRow(a);
    const EditorSection before = navigation.section();
    const QPointF from = QRectF(row.rect()).center();
    // Sends the event straight to the row, bypassing the window system, with both the local and
    // the global position that QMouseEvent needs.
    const auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, row.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&row, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    settle(row);
    EXPECT_LT(row.currentScale(), 1) << "pressed";
    // Still over the row, where the button itself sees no release. Off screen the drag ends as soon as
    // it starts, as a drop outside any target does.
    const QPointF to = from + QPointF(2 * QApplication::startDragDistance(), 0);
    // Twice the drag distance is certain to start a drag, but a narrow row could put the point
    // outside, and the case under test is the one where the pointer stays over the row.
    ASSERT_TRUE(row.rect().contains(to.toPoint()));
    // No release is ever sent, so the return to rest checked below has to come from the end of the
    // drag itself.
    send(QEvent::MouseMove, to, Qt::LeftButton);
    settle(row);
    EXPECT_FALSE(row.isDown());
    EXPECT_DOUBLE_EQ(row.pressProgress(), 0);
    EXPECT_DOUBLE_EQ(row.currentScale(), 1) << "back to rest";
    EXPECT_EQ(navigation.section(), before) << "no click either";
    // Saved for people to look at; nothing compares the picture.
    render(bar(), 2).save(shotsFolder() + "/sidebar-row-after-drag.png");
}

TEST_F(EditorSidebarTest, TheProblemLineShowsTheLastProblemUntilTheNextSwitch) {
    EXPECT_TRUE(store().captureDefault());
    // The application's path does not exist, so the switch finishes with a problem that names it.
    const DockMode broken = addMode("Roto", {app("com.example.missing", "Perdida", "/nowhere/Perdida.app")});
    EditorSidebar& s = show();
    services->swerler().swerl(broken.id);
    finishAnimations();
    // Has to stop the test when there is no problem, because the optional is dereferenced below.
    ASSERT_TRUE(services->swerler().lastProblem().has_value());
    EXPECT_TRUE(s.problemLine()->isVisible());
    EXPECT_EQ(s.problemLine()->text(), *services->swerler().lastProblem());
    EXPECT_TRUE(s.problemLine()->text().startsWith("No encontré: "));
    // The message contains application names, which must appear as written and not be read as rich
    // text.
    EXPECT_EQ(s.problemLine()->textFormat(), Qt::PlainText);

    // No id means a switch to the Default. The line is checked before the animations finish, which
    // shows that it is cleared at the start of the switch and not at its end.
    services->swerler().swerl(std::nullopt);
    EXPECT_FALSE(s.problemLine()->isVisible()) << "the next switch clears it as it starts";
    finishAnimations();
}

// A switch that could not write the Dock's preferences says so first; the missing applications follow.
TEST_F(EditorSidebarTest, TheProblemLineSaysFirstThatNothingWasWritten) {
    // Two problems arise in one switch here: the write fails and an application is missing. The
    // text is the notice about the write, a space, and then the list of missing applications.
    EXPECT_TRUE(store().captureDefault());
    const DockMode broken = addMode("Roto", {app("com.example.missing", "Perdida", "/nowhere/Perdida.app")});
    EditorSidebar& s = show();
    fake.store(DockEngine::dockDomain()).failWrites = true;
    services->swerler().swerl(broken.id);
    finishAnimations();
    EXPECT_TRUE(s.problemLine()->isVisible());
    EXPECT_EQ(s.problemLine()->text(), SwerlController::notWrittenProblem + " No encontré: Perdida.");
    // Since nothing was written, the card must keep the old name and not that of the mode that was
    // asked for.
    EXPECT_EQ(s.nowCard()->name(), "Default") << "what the Dock still shows";
    settle(*s.nowCard());
    s.grab().save(shotsFolder() + "/editor-sidebar-not-written.png");
    fake.store(DockEngine::dockDomain()).failWrites = false;
}

TEST_F(EditorSidebarTest, HoverBrightensTheNewModeRowAndOnlyUnselectedRowsLightUp) {
    EditorSidebar& s = show();
    enter(*s.newModeRow());
    settle(*s.newModeRow());
    EXPECT_DOUBLE_EQ(s.newModeRow()->hoverAmount(), 1.0);
    leave(*s.newModeRow());
    settle(*s.newModeRow());
    EXPECT_DOUBLE_EQ(s.newModeRow()->hoverAmount(), 0.0);

    // The selected row under the pointer shows the pill alone: it paints nothing of its own behind.
    SidebarItem* home = s.row(EditorSection::home());
    // Home is selected from the start and this row is not. Both get the pointer, so the selection
    // is the one difference between them.
    SidebarItem* tweaks = s.row(EditorSection::tweaks());
    for (SidebarItem* row : {home, tweaks}) {
        enter(*row);
        settle(*row);
    }
    const auto behind = [](SidebarItem& row) {
        // The corner of the row, clear of the glyph and the text.
        const QImage image = render(row);
        // Measures opacity in a 4 by 4 square near the row's corner: 0 means the row painted
        // nothing there, and more than 0 means its hover background is showing.
        return meanAlpha(image, QRect(2, 2, 4, 4));
    };
    EXPECT_DOUBLE_EQ(behind(*home), 0.0);
    EXPECT_GT(behind(*tweaks), 0.0);
}

TEST_F(EditorSidebarTest, ARightClickOnAModeRowOpensItsMenuAndItsEntriesAct) {
    const DockMode a = addMode("A");
    addMode("B");
    EditorSidebar& s = show();
    SidebarItem* row = modeRow(a);
    const QPoint at = row->rect().center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, row->mapToGlobal(at));
    QApplication::sendEvent(row, &click);
    // The menu is found as a child of the sidebar while it is open, so the handler has returned
    // without waiting for a choice.
    QMenu* menu = s.findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    ASSERT_EQ(menu->actions().size(), 2);

    // The row of the deleted mode goes only after its event handler has returned.
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(names(), QStringList{"B"});
    // The row and the closed menu are deleted later, not on the spot, because their own code may
    // still be running when the entry acts.
    flushDeletes();
    EXPECT_EQ(modeRow(a), nullptr);
    EXPECT_EQ(s.findChild<QMenu*>(), nullptr) << "the menu goes once closed";

    // The Default's row has no menu.
    SidebarItem* def = s.row(EditorSection::defaultDock());
    QContextMenuEvent other(QContextMenuEvent::Mouse, at, def->mapToGlobal(at));
    QApplication::sendEvent(def, &other);
    EXPECT_EQ(s.findChild<QMenu*>(), nullptr);
}

TEST_F(EditorSidebarTest, ASwitchMadeElsewhereCrossFadesTheMarksAndTheCardsName) {
    const DockMode work = addMode("Trabajo");
    EditorSidebar& s = show();
    // Brings the first appearance to rest, so that the values below are the starting point of the
    // fade and not the remains of an earlier one.
    settle(*sidebar);
    SidebarItem* row = modeRow(work);
    EXPECT_DOUBLE_EQ(row->activeProgress(), 0.0);
    EXPECT_DOUBLE_EQ(s.nowCard()->nameProgress(), 1.0);

    store().setActiveModeID(work.id);
    // The text changes at once and only its fade takes time, so the name can be read before
    // anything settles.
    EXPECT_EQ(s.nowCard()->name(), "Trabajo");
    EXPECT_LT(s.nowCard()->nameProgress(), 1.0) << "the new name fades in";
    EXPECT_LT(row->activeProgress(), 1.0) << "\"Activo\" fades in";
    settle(*sidebar);
    EXPECT_DOUBLE_EQ(s.nowCard()->nameProgress(), 1.0);
    EXPECT_DOUBLE_EQ(row->activeProgress(), 1.0);
}

TEST_F(EditorSidebarTest, TheNewModeRowHasItsExtraSpaceAbove) {
    namespace m = Metrics::editorSidebar;
    EditorSidebar& s = show();
    settle(*sidebar);
    // Without modes the row follows the "Modos" header; with modes, the last mode row.
    const QWidget* header = s.headers().at(1);
    // QRect's bottom() is the last row of pixels inside, so 1 is added to get the first one below.
    // A header at y = 10 with height 20 has its bottom at 29, and a widget touching it starts at
    // 30, a gap of 0.
    EXPECT_EQ(s.newModeRow()->y() - (header->geometry().bottom() + 1), m::listSpacing + m::newModeExtraSpace);

    const DockMode a = addMode("A");
    const DockMode b = addMode("B");
    settle(*sidebar);
    // Handling events lets a pending layout run, which can start another glide. The second settle
    // ends that one, so that the positions measured are final.
    QCoreApplication::processEvents();
    settle(*sidebar);
    EXPECT_EQ(modeRow(b)->y() - (modeRow(a)->geometry().bottom() + 1), m::listSpacing);
    EXPECT_EQ(s.newModeRow()->y() - (modeRow(b)->geometry().bottom() + 1),
              m::listSpacing + m::newModeExtraSpace);
}

// The places are measured once at rest and reused as targets: with three modes the rows sit at
// placeA, placeB and placeC, whichever mode occupies them. Each change is checked at the start of
// its glide and again after it.
TEST_F(EditorSidebarTest, RowsGlideWhenModesMoveComeAndGo) {
    const DockMode a = addMode("A");
    const DockMode b = addMode("B");
    const DockMode c = addMode("C");
    EditorSidebar& s = show();
    QCoreApplication::processEvents();
    settle(*sidebar);
    const QRect placeA = modeRow(a)->geometry();
    const QRect placeB = modeRow(b)->geometry();
    const QRect placeC = modeRow(c)->geometry();
    const QRect placeNew = s.newModeRow()->geometry();

    // Moved: C starts from its old place and glides to A's; A and B glide down one place.
    ASSERT_TRUE(drop(*modeRow(a), modeRow(c)->dragText()));
    rowsAtGlideStart();
    EXPECT_EQ(modeRow(c)->geometry(), placeC);
    EXPECT_EQ(modeRow(a)->geometry(), placeA);
    settle(*sidebar);
    EXPECT_FALSE(s.areRowsMoving());
    EXPECT_EQ(modeRow(c)->geometry(), placeA);
    EXPECT_EQ(modeRow(a)->geometry(), placeB);
    EXPECT_EQ(modeRow(b)->geometry(), placeC);

    // Gone: A's row fades where it was, taking no clicks, while B glides up into its place.
    SidebarItem* leaving = modeRow(a);
    s.deleteMode(a.id);
    rowsAtGlideStart();
    // Runs deferred deletions on purpose: the fading row has to survive them until its animation
    // ends.
    flushDeletes();
    // Compares the pointer with the living children without following it, and stops the test if
    // the row has gone, since the next lines do use it.
    ASSERT_TRUE(s.findChildren<SidebarItem*>().contains(leaving));
    EXPECT_TRUE(leaving->isVisible());
    EXPECT_TRUE(leaving->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(modeRow(b)->geometry(), placeC);
    settle(*sidebar);
    flushDeletes();
    EXPECT_FALSE(s.findChildren<SidebarItem*>().contains(leaving));
    EXPECT_EQ(modeRow(b)->geometry(), placeB);
    // The distance from one row's top to the next, height plus spacing. With one mode fewer, the
    // new-mode row sits exactly this much higher.
    const int rowPitch = placeC.y() - placeB.y();
    EXPECT_EQ(s.newModeRow()->geometry(), placeNew.translated(0, -rowPitch));

    // Come: the new row fades in at its place and the new-mode row glides down from where it was.
    s.newModeRow()->click();
    rowsAtGlideStart();
    // A new mode is added at the end of the list. C and B hold the first two places, so its row
    // belongs at placeC.
    const DockMode made = store().modes().last();
    const auto* fading = qobject_cast<QGraphicsOpacityEffect*>(modeRow(made)->graphicsEffect());
    ASSERT_NE(fading, nullptr);
    EXPECT_EQ(fading->opacity(), 0);
    EXPECT_EQ(modeRow(made)->geometry(), placeC);
    EXPECT_EQ(s.newModeRow()->geometry(), placeNew.translated(0, -rowPitch));
    settle(*sidebar);
    // The opacity effect is there for the fade alone and is taken off afterwards.
    EXPECT_EQ(modeRow(made)->graphicsEffect(), nullptr);
    EXPECT_EQ(modeRow(made)->geometry(), placeC);
    EXPECT_EQ(s.newModeRow()->geometry(), placeNew);

    // A resize lays the list out at once.
    sidebar->resize(sidebar->width(), sidebar->height() + 40);
    // A resize asks for a new layout through the event loop. Once that has run, the rows must
    // already be in place, because gliding would make them lag behind the window's edge.
    QCoreApplication::processEvents();
    EXPECT_FALSE(s.areRowsMoving());
}

TEST_F(EditorSidebarTest, TheKeyboardWalksTheListTopToBottom) {
    addMode("Trabajo");
    // This local name hides the fixture's pointer of the same name for the rest of the test.
    EditorSidebar& sidebar = show();
    // Qt's default focus chain follows the order in which widgets are created, so a row made this
    // late would come last unless the sidebar puts the chain in order.
    const DockMode later = addMode("Casa"); // its row is made after every other one
    QCoreApplication::processEvents();
    settle(sidebar);
    sidebar.activateWindow();
    // Focus and key handling depend on the window being active, so the test cannot go on without
    // it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&sidebar));
    const QList<SidebarItem*> rows = sidebar.rows();
    ASSERT_EQ(rows.size(), 6);
    // The six rows are Inicio, Default, Trabajo, Casa, Trucos del Dock and Ajustes. The new-mode
    // row is not among rows(), yet it takes its turn between Casa and Trucos del Dock, and the
    // card comes last.
    const QList<QWidget*> order{rows[0], rows[1], rows[2],          rows[3], sidebar.newModeRow(),
                                rows[4], rows[5], sidebar.nowCard()};

    order.first()->setFocus(Qt::TabFocusReason);
    for (qsizetype i = 1; i < order.size(); ++i) {
        // The key goes to whichever widget has the focus now, so the loop follows the real chain
        // from stop to stop.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << i;
    }
    // Back from the first row the focus leaves the list; it never rests on the list's frame, which shows
    // no ring.
    order.first()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(order.first(), Qt::Key_Backtab);
    EXPECT_EQ(qobject_cast<QAbstractScrollArea*>(QApplication::focusWidget()), nullptr);

    // The arrows go row by row over the headers; Return opens the focused row.
    rows[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(rows[2], Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), modeRow(later));
    QTest::keyClick(modeRow(later), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sidebar.newModeRow());
    // Goes back up from the new-mode row to Casa, so that the Return below reaches a focused mode
    // row and opens its section.
    QTest::keyClick(sidebar.newModeRow(), Qt::Key_Up);
    QTest::keyClick(modeRow(later), Qt::Key_Return);
    EXPECT_EQ(navigation.section(), EditorSection::mode(later.id));
}
