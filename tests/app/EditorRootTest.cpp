/*
 * Runs the editor's root widget with real services on a fake platform, and checks that its detail
 * screen, its navigation section and the stored modes stay in step. Tests change the section or
 * the store and then look at which screen is on show, which one is leaving and where the selection
 * ended up. Animations and deferred deletions have to be run explicitly before their results can
 * be checked. Other tests measure every screen for cut-off content, save pictures, or go through
 * the window coordinator and a tile's context menu.
 */
#include "app/EditorRoot.h"

#include "app/SectionViews.h"
#include "app/WindowCoordinator.h"
#include "dockview/SimulatedDock.h"
#include "editor/EditorSidebar.h"
#include "editor/ModeEditor.h"
#include "editor/NowCard.h"
#include "editor/SidebarItem.h"
#include "look/SwerlButton.h"
#include "screens/FloatingAppIcon.h"
#include "screens/HomeAurora.h"
#include "services/EditorNavigation.h"
#include "support/AppServicesFixture.h"
#include "support/WidgetTesting.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace widget_testing;
using Detail = EditorRootRules::Detail;

namespace {

class EditorRootTest : public AppServicesFixture {
protected:
    // The root goes first, while the services of the base fixture that it was built on still
    // exist. Flushing then runs the deletions it left pending, before the base class is taken
    // down.
    ~EditorRootTest() override {
        root.reset();
        flushDeletes();
    }

    // The root as the editor window holds it, on screen at the window's size.
    EditorRoot& show() {
        // The root gets the fixture's own navigation, not the one behind windows(), so tests of
        // the coordinator have to read that other one. The new root is complete before the
        // assignment destroys an old one; a test that wants the old one gone earlier resets it
        // itself.
        root = std::make_unique<EditorRoot>(make(), navigation);
        root->resize(Metrics::windows::editorSize);
        root->show();
        return *root;
    }
    DockMode addMode(const QString& name, QList<DockItem> items = {}) {
        return store().createMode(name, items);
    }
    // The class of the screen on show.
    QString detailScreen() const {
        // The meta-object gives the class of the actual widget, so a test can name the expected
        // screen without including its header.
        QWidget* detail = root->detail();
        return detail ? QString::fromLatin1(detail->metaObject()->className()) : QString();
    }

    EditorNavigation navigation;
    std::unique_ptr<EditorRoot> root;
};

} // namespace

TEST_F(EditorRootTest, TheDetailFollowsTheSectionAndAModeEditorIsRebuiltOnlyForAnotherMode) {
    const DockMode work = addMode("Trabajo");
    const DockMode play = addMode("Juego");
    EditorRoot& r = show();

    struct Row {
        const char* name;
        EditorSection section;
        Detail detail;
        QString screen;
    };
    // Two rows in a row use different modes, so the table also covers going from one mode editor
    // straight to another.
    const Row rows[] = {
        {"home", EditorSection::home(), Detail::home, "HomeView"},
        {"a mode", EditorSection::mode(work.id), Detail::modeEditor, "ModeEditor"},
        {"another mode", EditorSection::mode(play.id), Detail::modeEditor, "ModeEditor"},
        {"the Default", EditorSection::defaultDock(), Detail::defaultDock, "DefaultDockView"},
        {"tricks", EditorSection::tweaks(), Detail::tweaks, "TweaksView"},
        {"settings", EditorSection::settings(), Detail::settings, "SettingsView"},
    };
    for (const Row& row : rows) {
        navigation.setSection(row.section);
        EXPECT_EQ(r.detailKind(), row.detail) << row.name;
        EXPECT_EQ(detailScreen(), row.screen) << row.name;
        ASSERT_NE(r.detail(), nullptr) << row.name;
        // The detail begins at 268, which is the sidebar's left margin of 8, its width of 252 and
        // 8 more, and takes the remaining 772 of the width.
        EXPECT_EQ(r.detail()->geometry(), QRect(268, 0, 1040 - 268, 700)) << row.name;
    }

    navigation.setSection(EditorSection::mode(work.id));
    settle(r);
    // A QPointer turns null when its widget is deleted, so the test can tell a kept editor from a
    // rebuilt one and later see the old one go.
    const QPointer<QWidget> editor = r.detail();
    DockMode renamed = work;
    renamed.name = "Oficina";
    store().updateMode(renamed);
    EXPECT_EQ(r.detail(), editor.data()) << "renaming keeps the mode's editor";
    navigation.setSection(EditorSection::mode(play.id));
    EXPECT_NE(r.detail(), editor.data()) << "another mode gets a fresh editor";
    // Both editors exist at this point: the new one is already the detail, while the old one is
    // held apart until its fade ends.
    ASSERT_EQ(r.leavingDetail(), editor.data()) << "the old one fades out over it";
    EXPECT_TRUE(r.leavingDetail()->testAttribute(Qt::WA_TransparentForMouseEvents)) << "and takes no clicks";
    // Settling ends the fade and flushing runs the deletion it leaves pending; the check below
    // needs both.
    settle(r);
    flushDeletes();
    EXPECT_TRUE(editor.isNull()) << "once faded, the old editor goes";

    // A screen other than a mode's editor goes at once.
    navigation.setSection(EditorSection::tweaks());
    settle(r);
    flushDeletes();
    const QPointer<QWidget> tweaks = r.detail();
    navigation.setSection(EditorSection::home());
    // No settle comes before this check, so it shows that no fade was started at all.
    EXPECT_EQ(r.leavingDetail(), nullptr);
    flushDeletes();
    EXPECT_TRUE(tweaks.isNull());
}

TEST_F(EditorRootTest, AModeSelectionIsMovedToAStoredModeWhenTheRootComesAndWhileItIsOnScreen) {
    struct Row {
        // The sections are given as functions because the ids of the modes exist only once the
        // loop has stored them. The first function is the section to open and the second the one
        // expected afterwards.
        const char* name;
        int modes;
        std::function<EditorSection(const QList<DockMode>&)> opened;
        std::function<EditorSection(const QList<DockMode>&)> shown;
    };
    // Used only by rows that store modes, since first() needs a list that is not empty.
    const auto first = [](const QList<DockMode>& modes) { return EditorSection::mode(modes.first().id); };
    const Row rows[] = {
        {"a deleted mode, with modes left", 2, [](auto&) { return EditorSection::mode(QUuid::createUuid()); },
         first},
        {"a deleted mode, no modes", 0, [](auto&) { return EditorSection::mode(QUuid::createUuid()); },
         [](auto&) { return EditorSection::mode(); }},
        {"no mode chosen, with modes", 2, [](auto&) { return EditorSection::mode(); }, first},
        {"the second mode stays", 2, [](auto& m) { return EditorSection::mode(m[1].id); },
         [](auto& m) { return EditorSection::mode(m[1].id); }},
        {"settings stay without modes", 0, [](auto&) { return EditorSection::settings(); },
         [](auto&) { return EditorSection::settings(); }},
    };
    for (const Row& row : rows) {
        // A root on screen answers changes in the store by moving the selection, so the previous
        // one must be gone before the state is cleared and new modes are added.
        root.reset();
        forgetState();
        for (int i = 0; i < row.modes; ++i)
            addMode(QStringLiteral("M%1").arg(i));
        const QList<DockMode> modes = store().modes();
        navigation.setSection(row.opened(modes));
        show();
        // Only a mode section without an id counts as empty here; the settings row has no modes
        // either but shows its own screen.
        const bool empty = row.shown(modes) == EditorSection::mode();
        EXPECT_EQ(navigation.section(), row.shown(modes)) << row.name << ", coming on screen";
        EXPECT_EQ(root->detailKind() == Detail::emptyModes, empty) << row.name << ", coming on screen";

        // The same section set while the root is on screen, from another section first.
        navigation.setSection(EditorSection::home());
        // Coming from home, this is a real change of section even in the rows where the selection
        // had stayed as it was opened.
        navigation.setSection(row.opened(modes));
        EXPECT_EQ(navigation.section(), row.shown(modes)) << row.name << ", on screen";
        EXPECT_EQ(root->detailKind() == Detail::emptyModes, empty) << row.name << ", on screen";
        // The settings row is not empty but has no mode editor, hence the check of the kind.
        if (!empty && row.shown(modes).kind() == EditorSection::Kind::mode) {
            auto* editor = qobject_cast<ModeEditor*>(root->detail());
            ASSERT_NE(editor, nullptr) << row.name;
            EXPECT_EQ(editor->modeID(), row.shown(modes).modeID()) << row.name;
        }
    }
}

TEST_F(EditorRootTest, DeletingModesMovesTheSelectionAndReorderingOrRenamingDoesNot) {
    const DockMode a = addMode("A");
    const DockMode b = addMode("B");
    const DockMode c = addMode("C");
    EditorRoot& r = show();

    navigation.setSection(EditorSection::mode(b.id));
    // Moves B from index 1 to the front, so the order becomes B, A, C. A selection kept by
    // position would now point at another mode.
    store().moveModes({1}, 0);
    EXPECT_EQ(navigation.section(), EditorSection::mode(b.id)) << "a move keeps the selection";

    // With B gone the order is A, C, so the first mode left is A.
    store().deleteMode(b.id);
    EXPECT_EQ(navigation.section(), EditorSection::mode(a.id)) << "the first mode left";

    navigation.setSection(EditorSection::settings());
    store().deleteMode(a.id);
    EXPECT_EQ(navigation.section(), EditorSection::settings()) << "validation leaves other sections alone";

    // Only C is left, so deleting it leaves nothing to move to: the section loses its id and the
    // empty state appears.
    navigation.setSection(EditorSection::mode(c.id));
    store().deleteMode(c.id);
    EXPECT_EQ(navigation.section(), EditorSection::mode());
    ASSERT_EQ(r.detailKind(), Detail::emptyModes);
    auto* empty = qobject_cast<EmptyModes*>(r.detail());
    ASSERT_NE(empty, nullptr);
    // The lambda is called on the spot; findChildren also reaches labels nested inside other
    // widgets.
    const QStringList texts = [&] {
        QStringList all;
        for (QLabel* label : empty->findChildren<QLabel*>())
            all.append(label->text());
        return all;
    }();
    EXPECT_TRUE(texts.contains("Crea tu primer modo"));
    EXPECT_TRUE(
        texts.contains("Un modo es un Dock completo para un momento del día: trabajo, desarrollo, diseño…"));
}

TEST_F(EditorRootTest, NewModeInTheEmptyStateTwiceMakesTwoModesAndEndsOnTheSecond) {
    // Set before the root exists, so the empty state is the first screen it builds.
    navigation.setSection(EditorSection::mode());
    EditorRoot& r = show();
    auto* empty = qobject_cast<EmptyModes*>(r.detail());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->appeared());
    settle(*empty);
    EXPECT_DOUBLE_EQ(empty->markScale(), 1.0) << "the mark grows to full size";

    // The first click replaces this view while a pointer to it is still in use, so the test holds
    // it through a QPointer and checks that before clicking again.
    const QPointer<EmptyModes> clicked = empty;
    empty->newModeButton()->click();
    ASSERT_EQ(store().modes().size(), 1);
    // The new mode is selected as soon as click returns; no events are processed in between.
    EXPECT_EQ(navigation.section(), EditorSection::mode(store().modes()[0].id));
    EXPECT_EQ(r.detailKind(), Detail::modeEditor);

    // A second click reaching the same view before it goes makes the second mode and ends there.
    ASSERT_FALSE(clicked.isNull());
    clicked->newModeButton()->click();
    ASSERT_EQ(store().modes().size(), 2);
    EXPECT_EQ(store().modes()[1].name, "Modo 2");
    EXPECT_EQ(navigation.section(), EditorSection::mode(store().modes()[1].id));
    flushDeletes();

    // The modes section entered without a mode while modes exist shows the first, not the empty state.
    navigation.setSection(EditorSection::mode());
    // The selection was on the second mode, so landing on the first shows that a section without a
    // mode always goes to the head of the list and does not remember the last choice.
    EXPECT_EQ(navigation.section(), EditorSection::mode(store().modes()[0].id));
    EXPECT_EQ(r.detailKind(), Detail::modeEditor);
}

TEST_F(EditorRootTest, TheSidebarFloatsOverTheLeadingSide) {
    EditorRoot& r = show();
    ASSERT_NE(r.sidebar(), nullptr);
    // A margin of 8 on the top, left and bottom leaves 700 - 16 = 684 for the height.
    EXPECT_EQ(r.sidebar()->geometry(), QRect(8, 8, 252, 700 - 16));
    // Its parent is the root itself, not the detail, so a change of screen does not take the
    // sidebar with it.
    EXPECT_EQ(r.sidebar()->parentWidget(), &r);
}

TEST_F(EditorRootTest, Shot) {
    EXPECT_TRUE(store().captureDefault());
    const DockMode work = addMode(
        "Trabajo", {app("com.apple.mail", "Mail", mailPath), app("com.apple.Safari", "Safari", safariPath)});
    DockMode code = addMode("Desarrollo", {app("com.apple.Safari", "Safari", safariPath)});
    code.symbol = "chevron.left.forwardslash.chevron.right";
    code.tint = ModeTint::lagoon;
    // createMode returned a copy, so the new symbol and tint reach the store only through
    // updateMode.
    store().updateMode(code);
    DockMode design = addMode("Diseño");
    design.symbol = "paintbrush.pointed.fill";
    design.tint = ModeTint::orchid;
    store().updateMode(design);
    // The active mode differs from the selected one, so the picture shows both marks in the
    // sidebar at once.
    store().setActiveModeID(work.id);
    navigation.setSection(EditorSection::mode(code.id));
    EditorRoot& r = show();
    settle(r);
    finishAnimations();
    const QImage image = render(r, 2);
    // Nothing compares the picture; the test fails only when it cannot be saved.
    const QString path = shotsFolder() + "/editor-root.png";
    ASSERT_TRUE(image.save(path)) << path.toStdString();
}

namespace {

// Where a screen does not fit its window: a widget reaching past the side of the widget that holds it
// (clipped there; a scrolling page may run past its viewport's bottom, not its sides), or a one-line
// label narrower than its text.
QStringList cutOff(QWidget& screen) {
    // Returns one line for each problem, so an empty list means that everything fits and a failing
    // test prints what does not.
    QStringList cut;
    for (QWidget* w : screen.findChildren<QWidget*>()) {
        // Visibility is asked relative to the screen, so hidden branches are left out. Windows are
        // skipped because their geometry is not relative to a parent.
        if (!w->isVisibleTo(&screen) || w->isWindow() || qobject_cast<HomeAurora*>(w)) continue;
        // The floating icon's room for its bobbing and shadow reaches into the page's margin on purpose.
        if (qobject_cast<FloatingAppIcon*>(w)) continue;
        QWidget* parent = w->parentWidget();
        // The geometry is in the parent's coordinates, and QRect::right() is x + width - 1: a
        // widget 100 wide at 0 ends at 99, which is why the limit is the parent's width less 1.
        const QRect r = w->geometry();
        // True for the page of a scroll area: its parent is the viewport, whose own parent is the
        // area. Such a page may be taller than the viewport, so only its sides are checked.
        const bool scrolls = parent->parentWidget() &&
                             qobject_cast<QAbstractScrollArea*>(parent->parentWidget()) &&
                             static_cast<QAbstractScrollArea*>(parent->parentWidget())->viewport() == parent;
        const QString name = QString::fromLatin1(w->metaObject()->className()) + " " + w->objectName();
        if (r.left() < 0 || r.right() > parent->width() - 1 ||
            (!scrolls && (r.top() < 0 || r.bottom() > parent->height() - 1)))
            cut << name + QStringLiteral(" reaches past its parent %1 in %2x%3")
                              .arg(QString::number(r.x()) + "," + QString::number(r.y()) + " " +
                                   QString::number(r.width()) + "x" + QString::number(r.height()))
                              .arg(parent->width())
                              .arg(parent->height());
        // A label with word wrap may be narrower than its text, so only labels without it are
        // measured.
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->wordWrap() && !label->text().isEmpty() &&
                                                    label->width() < label->minimumSizeHint().width())
            cut << "label \"" + label->text() + "\" cut";
    }
    return cut;
}

} // namespace

TEST_F(EditorRootTest, EveryScreenFitsTheWindowAtItsLeastAndItsFirstSize) {
    EXPECT_TRUE(store().captureDefault());
    const DockMode work = addMode(
        "Trabajo", {app("com.apple.mail", "Mail", mailPath), app("com.apple.Safari", "Safari", safariPath)});
    addMode("Casa");
    addMode("Diseño");
    // In a mode the mode editor and the Default screen show their other buttons ("Activo", "Volver al
    // Default") and the Default screen its longer status.
    const struct {
        // The name labels failures and the picture files, so it must be unique in the table. The
        // last field says whether a mode is active, which is separate from the section on show.
        const char* name;
        EditorSection section;
        bool inAMode;
    } screens[] = {
        {"home", EditorSection::home(), false},
        {"mode", EditorSection::mode(work.id), false},
        {"mode-active", EditorSection::mode(work.id), true},
        {"default", EditorSection::defaultDock(), false},
        {"default-in-a-mode", EditorSection::defaultDock(), true},
        {"tweaks", EditorSection::tweaks(), false},
        {"settings", EditorSection::settings(), false},
    };
    for (const QSize size : {Metrics::windows::editorMinimumSize, Metrics::windows::editorSize}) {
        for (const auto& screen : screens) {
            SCOPED_TRACE(std::string(screen.name) + " at " + std::to_string(size.width()));
            // Set for every screen, including back to none, because the store and the root are
            // shared by all rows and both sizes.
            store().setActiveModeID(screen.inAMode ? std::optional(work.id) : std::nullopt);
            navigation.setSection(screen.section);
            // The root is built once, with the first section already set, and then reused: later
            // rows only change its section and size.
            if (!root) show();
            root->resize(size);
            // The home screen's entrance waits a moment before it moves its hero into place.
            fake.clock().advance(100ms);
            settle(*root);
            finishAnimations();
            // Layout changes caused by the new size arrive as posted events, so the geometry is
            // measured only after these have been delivered.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
            ASSERT_NE(root->detail(), nullptr);
            // Comparing with an empty text, instead of testing for emptiness, makes a failure
            // print every problem found.
            EXPECT_EQ(cutOff(*root->detail()).join("\n").toStdString(), "");
            const QString shot =
                shotsFolder() +
                QStringLiteral("/screen-%1-%2x%3").arg(screen.name).arg(size.width()).arg(size.height());
            render(*root, 1).save(shot + ".png");
            // And the page's end, where the home screen's cards and footer lie.
            if (auto* scroll = root->detail()->findChild<QScrollArea*>()) {
                // The first scroll area found in the screen is taken; a screen without one has no
                // second picture.
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
                render(*root, 1).save(shot + "-end.png");
                // A following row may keep the same screen, as the two rows for one mode can, so
                // it is left at the top again.
                scroll->verticalScrollBar()->setValue(0);
            }
        }
    }
}

TEST_F(EditorRootTest, TheEditorWindowOpenedOnADeletedModeShowsTheFirstMode) {
    const DockMode first = addMode("A");
    addMode("B");
    // The id belongs to no stored mode. This test reads the coordinator's navigation, which is the
    // one its window uses.
    windows().openEditor(EditorSection::mode(QUuid::createUuid()));
    EXPECT_EQ(windows().navigation().section(), EditorSection::mode(first.id));
    EXPECT_EQ(windows().editorRoot()->detailKind(), Detail::modeEditor);

    // Reopened after its mode went while it was closed: the first mode left.
    windows().editorWindow()->close();
    // No mode is deleted here; a section without a mode is enough to give the reopened window a
    // selection that has to be moved.
    windows().navigation().setSection(EditorSection::mode());
    windows().openEditor();
    EXPECT_EQ(windows().navigation().section(), EditorSection::mode(first.id));
}

TEST_F(EditorRootTest, ShotOfTheEmptyState) {
    // With no modes stored there is nothing to select, so the section stays without an id and the
    // empty state remains on show.
    navigation.setSection(EditorSection::mode());
    EditorRoot& r = show();
    settle(r);
    ASSERT_TRUE(render(r, 2).save(shotsFolder() + "/editor-root-empty.png"));
}

// A tile's menu left open while its mode goes (deleted from elsewhere): it goes with the mode's editor
// instead of staying over the next mode's.
TEST_F(EditorRootTest, ADockTilesMenuClosesWithItsMode) {
    const DockMode a = addMode("A", {app("com.apple.mail", "Mail", mailPath)});
    addMode("B", {app("com.apple.Safari", "Safari", safariPath)});
    EditorRoot& r = show();
    navigation.setSection(EditorSection::mode(a.id));
    auto* editor = qobject_cast<ModeEditor*>(r.detail());
    ASSERT_NE(editor, nullptr);
    SimulatedDock& dock = editor->dock();
    QCoreApplication::processEvents();
    // The returned mode carries the ids of its items, which find the tile. Events are processed
    // first so that the dock is laid out before its tile is measured.
    const QPoint at = dock.tileRect(a.items.first().id).center().toPoint();

    // Whether the menu opens in a loop of its own or not, the mode goes while it is open.
    bool openBeforeDeletion = false;
    bool openAfterDeletion = false;
    // Queued before the click is sent. If the menu runs a loop of its own, the timer fires inside
    // that loop; if not, it fires in the processEvents after the click. The lambda uses local
    // variables by reference, so it has to run before the test returns.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            openBeforeDeletion = openBeforeDeletion || (qobject_cast<QMenu*>(w) && w->isVisible());
        store().deleteMode(a.id);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QMenu*>(w) && w->isVisible()) {
                // Besides recording the failure, closing the menu ends a loop it may be running,
                // so the test fails instead of hanging.
                openAfterDeletion = true;
                w->close();
            }
    });
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, dock.mapToGlobal(at));
    QApplication::sendEvent(&dock, &click);
    QCoreApplication::processEvents();
    EXPECT_TRUE(openBeforeDeletion) << "the tile's menu opened";
    // The old editor may be deleted by now, so its pointer is only compared and never followed.
    EXPECT_NE(r.detail(), editor) << "the next mode's editor shows";
    EXPECT_FALSE(openAfterDeletion) << "the menu went with its mode";
}
