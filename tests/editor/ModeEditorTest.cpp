/*
 * Drives a ModeEditor by calling its methods and by sending synthetic keys, clicks and drags, then
 * compares what reached the mode store, the editor's child widgets, the fake Dock and the fake
 * haptics. openEditor() puts a mode in the store, opens an editor on it and starts counting the
 * store's changes; stored() reads that mode back, so a test sees what was saved and not just what
 * the editor holds. Switches and rolling numbers run as animations, so tests end them with
 * finishAnimations() or settle() before checking a final state. Two tests exercise RollingCount by
 * itself, and some save pictures to the shots folder.
 */
#include "editor/ModeEditor.h"

#include "dockview/SimulatedDock.h"
#include "editor/AppLibrary.h"
#include "editor/AppLibraryLayout.h"
#include "editor/FilterChips.h"
#include "editor/RollingCount.h"
#include "editor/SymbolPicker.h"
#include "editor/TintPicker.h"
#include "look/PressScaleStyle.h"
#include "look/ProblemLine.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/Theme.h"
#include "support/AccessibleTree.h"
#include "support/EventLoop.h"
#include "support/ScreenServicesFixture.h"
#include "support/WidgetTesting.h"
#include "support/WindowSizes.h"

#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <QWindow>

namespace {

using widget_testing::click;

// Keeps the mode under test and the write counter next to the services the base fixture provides.
// Both members describe the latest openEditor() call.
class ModeEditorTest : public ScreenServicesFixture {
protected:
    // A mode of Mail and Safari in the store, and an editor on it counting the store's writes.
    std::unique_ptr<ModeEditor> openEditor(QList<DockItem> items = {}) {
        // An empty list stands for the default pair, so a test cannot open an editor on an empty
        // mode this way; it has to remove the items afterwards.
        if (items.isEmpty())
            items = {app("com.apple.mail", "Mail", mailPath), app("com.apple.Safari", "Safari", safariPath)};
        mode = store().createMode(QStringLiteral("Trabajo"), items);
        auto editor = std::make_unique<ModeEditor>(make(), mode.id);
        editor->setPalette(Theme::darkPalette());
        // Connected after createMode() and after the editor is built, so neither is counted. Each
        // call adds one more connection: after a second openEditor() in the same test, one change
        // raises the counter by two. A test that opens several editors can therefore rely on a
        // count of zero, not on a higher one.
        QObject::connect(&store(), &ModeStore::modesChanged, [this] { ++writes; });
        return editor;
    }
    // Looks the mode up again on every call, so edits made since the last call show. The mode must
    // still be in the store, as value() needs one to return.
    DockMode stored() const { return services->store().mode(mode.id).value(); }
    // The path is built from the name: "Notas" gives "/Applications/Notas.app", which the adding
    // test expects to find in the stored item.
    static InstalledApp installed(const QString& id, const QString& name) {
        return InstalledApp{id, name, "/Applications/" + name + ".app", InstalledApp::Source::other};
    }
    // Reduces items to their bundle IDs in order. An item without one becomes a dot instead of
    // being skipped, so a stray spacer makes a comparison fail.
    static QList<QString> bundles(const QList<DockItem>& items) {
        QList<QString> ids;
        for (const DockItem& item : items)
            ids.append(item.bundleID.value_or("·"));
        return ids;
    }

    // The mode as it was created. Edits do not reach this copy, so it serves as the "before" value
    // and as the key for stored().
    DockMode mode;
    int writes = 0;
};

} // namespace

TEST_F(ModeEditorTest, StartsFromTheStoredModeAndWritesNothingUntouched) {
    auto editor = openEditor();
    EXPECT_EQ(editor->draft(), mode);
    EXPECT_EQ(editor->nameField().text(), "Trabajo");
    EXPECT_EQ(editor->dock().items(), mode.items);
    EXPECT_EQ(editor->library().inMode(), (QSet<QString>{"com.apple.mail", "com.apple.Safari"}));
    EXPECT_FALSE(editor->drag().payload());
    // The editor is destroyed before the count is checked, so a write made on closing would be
    // caught as well.
    editor.reset();
    EXPECT_EQ(writes, 0);
}

TEST_F(ModeEditorTest, AnUnknownModeGivesAPlaceholderWhoseWritesChangeNothing) {
    const DockMode other = store().createMode(QStringLiteral("Otro"));
    // A fresh UUID matches nothing in the store, where one other mode is present to reveal a write
    // that lands on the wrong one.
    ModeEditor editor(make(), QUuid::createUuid());
    EXPECT_EQ(editor.draft().name, "Modo");
    EXPECT_EQ(editor.draft().symbol, "square.grid.2x2");
    EXPECT_EQ(editor.draft().tint, ModeTint::aurora);
    EXPECT_TRUE(editor.draft().items.isEmpty());
    editor.addSpacer();
    // A size of one shows that the edit did not create a mode for the unknown ID; the next check
    // shows that the existing mode was left alone.
    ASSERT_EQ(store().modes().size(), 1);
    EXPECT_EQ(store().modes().first(), other);
}

TEST_F(ModeEditorTest, TypingWritesTheModeAfterEveryKeystroke) {
    auto editor = openEditor();
    editor->nameField().clear();
    QTest::keyClicks(&editor->nameField(), "Cine");
    EXPECT_EQ(stored().name, "Cine");
    // Four letters, four writes: the clear() call before them is not typing and adds none.
    EXPECT_EQ(writes, 4);
    // Selecting everything lets a single Backspace empty the field as a user would, unlike
    // clear().
    editor->nameField().selectAll();
    QTest::keyClick(&editor->nameField(), Qt::Key_Backspace);
    EXPECT_EQ(stored().name, "") << "an empty name is written as it is";
}

// A Dock tile or a library application dragged across the header carries its internal text; let go over
// the name, it must not become the name.
TEST_F(ModeEditorTest, TheNameTakesNoDrops) {
    auto editor = openEditor();
    editor->resize(900, 700);
    editor->show();
    // The native window handle used below exists only once the window has been created, so the
    // test waits for it to be on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    QWindow* window = editor->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QLineEdit& name = editor->nameField();
    // Drag events sent to the window carry window coordinates, so the centre of the field is
    // mapped out of the field's own.
    const QPoint over = name.mapTo(editor->window(), name.rect().center());
    // The events below hold a plain pointer to this object, so it has to outlive them.
    QMimeData content;
    content.setText("Modo 1 8f7d9bba-0c1e-4a55-9d1e-2b7c1a3f5e10 com.apple.calculator");

    // Through the window, as the platform delivers a drag: it reaches whatever takes drops there.
    QDragEnterEvent enter(over, Qt::CopyAction | Qt::MoveAction, &content, Qt::LeftButton, Qt::NoModifier);
    // Enter, move and drop have to come in this order, because Qt chooses the receiving widget
    // during enter and move and hands the drop to that one. sendEvent() returns after delivery, so
    // the checks need no waiting.
    QCoreApplication::sendEvent(window, &enter);
    QDragMoveEvent move(over, Qt::CopyAction | Qt::MoveAction, &content, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    QDropEvent drop(over, Qt::CopyAction | Qt::MoveAction, &content, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &drop);

    EXPECT_EQ(name.text(), "Trabajo");
    EXPECT_EQ(stored().name, "Trabajo");
    EXPECT_EQ(writes, 0);
}

TEST_F(ModeEditorTest, AddingAnApplicationAppendsItOnceWithAHaptic) {
    auto editor = openEditor();
    // The rows run against one editor and build on each other: the third is a duplicate only
    // because the second has added the application.
    const struct {
        const char* name;
        InstalledApp app;
        QList<QString> items;
        bool haptic;
    } rows[] = {
        {"already in the mode",
         installed("com.apple.mail", "Mail"),
         {"com.apple.mail", "com.apple.Safari"},
         false},
        {"new",
         installed("com.x.notas", "Notas"),
         {"com.apple.mail", "com.apple.Safari", "com.x.notas"},
         true},
        {"the new one again",
         installed("com.x.notas", "Notas"),
         {"com.apple.mail", "com.apple.Safari", "com.x.notas"},
         false},
    };
    for (const auto& row : rows) {
        // Cleared for each row, so that the count below belongs to this addition alone.
        fake.haptics().patterns.clear();
        editor->addApp(row.app);
        EXPECT_EQ(bundles(stored().items), row.items) << row.name;
        EXPECT_EQ(bundles(editor->dock().items()), row.items) << row.name;
        EXPECT_EQ(fake.haptics().patterns.size(), row.haptic ? 1 : 0) << row.name;
    }
    const DockItem added = stored().items.last();
    EXPECT_EQ(added.path, "/Applications/Notas.app");
    EXPECT_EQ(added.name, "Notas");
    EXPECT_TRUE(editor->library().inMode().contains("com.x.notas"));
    EXPECT_EQ(editor->countLabel().text(), "3 apps");
    // No events have run since the addition, so the roll has started but cannot have ended;
    // settle() then takes it to 1.
    EXPECT_LT(editor->countLabel().progress(), 1) << "the new count rolls in";
    widget_testing::settle(*editor);
    EXPECT_EQ(editor->countLabel().progress(), 1);
}

TEST(RollingCountChange, OnlyTheCharactersThatChangedRoll) {
    using Change = RollingCount::Change;
    // The four parts are the shared start, the old characters, the new characters and the shared
    // end. From "101 apps" to "11 apps" the start "1" and the end "1 apps" are shared, so "0"
    // rolls out and nothing rolls in. From "9 apps" to "10 apps" only " apps" is shared, so "9"
    // gives way to "10". From an empty text the whole new text rolls in.
    const struct {
        const char* from;
        const char* to;
        Change change;
    } rows[] = {
        {"2 apps", "3 apps", {"", "2", "3", " apps"}},    {"12 apps", "13 apps", {"1", "2", "3", " apps"}},
        {"9 apps", "10 apps", {"", "9", "10", " apps"}},  {"10 apps", "9 apps", {"", "10", "9", " apps"}},
        {"21 apps", "11 apps", {"", "2", "1", "1 apps"}}, {"101 apps", "11 apps", {"1", "0", "", "1 apps"}},
        {"", "0 apps", {"", "", "0 apps", ""}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RollingCount::change(row.from, row.to), row.change) << row.from << " → " << row.to;
}

TEST_F(ModeEditorTest, TheCountRollsItsDigitsWhileTheWordStaysPut) {
    RollingCount count("2 apps");
    count.setPalette(Theme::darkPalette());
    count.resize(count.sizeHint() + QSize(20, 0));
    count.setText("3 apps");
    // Jumps to a fixed time in the spring instead of waiting, so the picture does not depend on
    // the speed of the machine.
    count.findChild<SpringAnimation*>()->seek(std::chrono::milliseconds(120));
    // Both bounds make sure the picture is taken in mid-roll; near either end the digit could look
    // settled and the comparison would prove nothing.
    ASSERT_GT(count.progress(), 0.1);
    ASSERT_LT(count.progress(), 0.9);
    const QImage rolling = widget_testing::render(count);
    widget_testing::settle(count);
    const QImage still = widget_testing::render(count);
    // Rounded up so that the strip holds the whole digit. With an advance of 8.4 the digit strip
    // is columns 0 to 8 and the word strip starts at column 10, leaving out the column between
    // them, where the edges of the two could mix.
    const int digit = int(std::ceil(QFontMetricsF(count.font()).horizontalAdvance("3")));
    const QRect word(digit + 1, 0, count.width() - digit - 1, count.height());
    EXPECT_EQ(rolling.copy(word), still.copy(word)) << "\" apps\" does not move";
    EXPECT_NE(rolling.copy(0, 0, digit, count.height()), still.copy(0, 0, digit, count.height()));
}

TEST_F(ModeEditorTest, RemovingTakesEveryItemWithTheIDAndNothingForAnUnknownOne) {
    DockItem mail = app("com.apple.mail", "Mail", mailPath);
    DockItem twin = app("com.apple.Safari", "Safari", safariPath);
    // Two different applications now share one ID, so removal has to go through the whole list and
    // not stop at the first match.
    twin.id = mail.id;
    auto editor = openEditor({mail, twin, app("com.x.c", "C", "/x/C.app")});
    editor->removeItem(QUuid::createUuid());
    EXPECT_EQ(writes, 0);
    editor->removeItem(mail.id);
    EXPECT_EQ(bundles(stored().items), QList<QString>{"com.x.c"});
    // One write for both items, and none from the unknown ID before it. Removing gives no haptic
    // either, unlike adding.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
}

TEST_F(ModeEditorTest, ListButtonsAddASpacerEmptyAndCopyTheDock) {
    auto editor = openEditor({app("com.x.c", "C", "/x/C.app")});
    editor->emptyItems();
    EXPECT_TRUE(stored().items.isEmpty());
    EXPECT_EQ(stored().name, "Trabajo") << "emptying keeps the rest of the mode";
    // With no items there is nothing to empty or apply, so both buttons are off until the spacer
    // arrives.
    EXPECT_FALSE(editor->emptyButton().isEnabled());
    EXPECT_FALSE(editor->applyButton().isEnabled());

    editor->addSpacer();
    ASSERT_EQ(stored().items.size(), 1);
    EXPECT_EQ(stored().items.first().kind, DockItem::Kind::spacer);
    // The count leaves spacers out, while the buttons go by whether the list has items: one spacer
    // reads "0 apps" and can still be applied.
    EXPECT_EQ(editor->countLabel().text(), "0 apps");
    EXPECT_TRUE(editor->applyButton().isEnabled()) << "a mode of spacers alone can be applied";
    EXPECT_TRUE(editor->emptyButton().isEnabled());
    // Emptying and adding a spacer are silent, so the two patterns expected at the end come from
    // the two copies.
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());

    editor->copyCurrentDock();
    const QList<DockItem> first = stored().items;
    editor->copyCurrentDock();
    const QList<DockItem> second = stored().items;
    // The copy replaces the list: the spacer added before it is gone, and a second copy does not
    // double the applications.
    EXPECT_EQ(bundles(first), (QList<QString>{"com.apple.mail", "com.apple.Safari"}));
    EXPECT_EQ(bundles(second), bundles(first));
    EXPECT_NE(first.first().id, second.first().id) << "each copy gives new ids";
    EXPECT_EQ(fake.haptics().patterns.size(), 2);
}

TEST_F(ModeEditorTest, ACopyOfADockThatCannotBeReadKeepsTheItemsAndSaysSo) {
    // A reference into the fake preferences of the Dock, so each change here is what the next copy
    // reads.
    testing_support::FakeDomainStore& dockStore = fake.store(DockEngine::dockDomain());
    // Each way of breaking the Dock comes with its own repair, because the rows share one Dock and
    // a fault left in place would spill into the next row.
    const struct {
        const char* name;
        std::function<void()> breakIt, mend;
    } rows[] = {
        {"a list that is not a list",
         [&] { dockStore.values.insert("persistent-apps", QStringLiteral("x")); },
         [&] { dockStore.values.insert("persistent-apps", userDock); }},
        {"no list at all", [&] { dockStore.values.remove("persistent-apps"); },
         [&] { dockStore.values.insert("persistent-apps", userDock); }},
        {"a domain that cannot be synchronised", [&] { dockStore.failSynchronize = true; },
         [&] { dockStore.failSynchronize = false; }},
    };
    for (const auto& row : rows) {
        const QList<DockItem> items{app("com.x.a", "A", "/x/A.app"), app("com.x.b", "B", "/x/B.app"),
                                    app("com.x.c", "C", "/x/C.app")};
        auto editor = openEditor(items);
        // isVisible() is true only for a widget whose window is shown, so the problem line could
        // not be checked on a hidden editor.
        editor->show();
        // Starts the count afresh for this row, whose editor and mode are new while the store is
        // shared.
        writes = 0;
        fake.haptics().patterns.clear();

        row.breakIt();
        click(&editor->copyButton());
        EXPECT_EQ(stored().items, items) << row.name;
        // The draft and the dock view are compared along with the store, since a half-done copy
        // could change the screen without being saved.
        EXPECT_EQ(editor->draft().items, items) << row.name;
        EXPECT_EQ(editor->dock().items(), items) << row.name;
        EXPECT_EQ(writes, 0) << row.name << ": nothing saved";
        EXPECT_TRUE(fake.haptics().patterns.isEmpty()) << row.name << ": no success feedback";
        EXPECT_TRUE(editor->copyProblem().isVisible()) << row.name;
        EXPECT_EQ(editor->copyProblem().text(), ModeEditor::copyProblemText) << row.name;
        // The message looks the same in each row, so one picture is enough. Comparing addresses
        // works because row is a reference into the array.
        if (&row == &rows[0]) {
            editor->resize(900, 640);
            QCoreApplication::processEvents();
            EXPECT_TRUE(widget_testing::render(*editor, 1, Theme::backdropBase)
                            .save(widget_testing::shotsFolder() + "/mode-editor-copy-failed.png"));
        }

        row.mend();
        click(&editor->copyButton());
        EXPECT_EQ(bundles(stored().items), (QList<QString>{"com.apple.mail", "com.apple.Safari"}))
            << row.name;
        EXPECT_FALSE(editor->copyProblem().isVisible()) << row.name;
        // Exactly one: the failed click before it gave none.
        EXPECT_EQ(fake.haptics().patterns.size(), 1) << row.name;

        // A later change of the mode clears an earlier failure too.
        row.breakIt();
        editor->copyCurrentDock();
        ASSERT_TRUE(editor->copyProblem().isVisible()) << row.name;
        editor->addSpacer();
        EXPECT_FALSE(editor->copyProblem().isVisible()) << row.name;
        row.mend();
    }
}

TEST_F(ModeEditorTest, CopyingADockThatListsNothingEmptiesTheMode) {
    auto editor = openEditor();
    // The list is present but empty here, which counts as a successful reading, unlike the missing
    // list in the test above. The mode is emptied, with the success haptic.
    dock->setTiles({});
    editor->copyCurrentDock();
    EXPECT_TRUE(stored().items.isEmpty()) << "an empty Dock read soundly is what the user asked for";
    EXPECT_FALSE(editor->copyProblem().isVisible());
    EXPECT_EQ(fake.haptics().patterns.size(), 1);
}

// While a switch waits for another process to let go of the Dock's preferences, its list is not the Dock's:
// a copy then takes what the Dock shows, and the list that is dropped a moment later is never kept.
TEST_F(ModeEditorTest, ACopyDuringASwitchWaitingForTheLockTakesTheDockAsItIs) {
    activateSafariMode();
    auto editor = openEditor({app("com.x.c", "C", "/x/C.app")});
    fake.store(DockEngine::dockDomain()).locked = true;
    // Starts the switch away from the Safari mode. The task is kept so that its end can be checked
    // below.
    const QCoro::Task<> back = services->swerler().swerl(std::nullopt);
    fake.clock().advance(std::chrono::milliseconds(500));
    ASSERT_TRUE(services->swerler().isSwerling()) << "still waiting for the lock";

    editor->copyCurrentDock();
    // The two lists can be told apart: the active mode shows Safari alone, while the user's own
    // Dock holds Mail and Safari. Safari alone therefore means that the copy did not take the
    // waiting list.
    EXPECT_EQ(bundles(stored().items), (QList<QString>{"com.apple.Safari"}));
    EXPECT_FALSE(editor->copyProblem().isVisible());

    finishAnimations();
    ASSERT_TRUE(back.isReady());
    EXPECT_EQ(bundles(stored().items), (QList<QString>{"com.apple.Safari"})) << "the copy stays";
}

TEST_F(ModeEditorTest, TheHeaderFollowsTheActiveModeAndTheController) {
    const DockMode active = activateSafariMode();
    // Two editors watch the same store and the same switches, so one switch can be followed from
    // the mode that loses the Dock and from the one that gains it.
    ModeEditor activeEditor(make(), active.id);
    auto editor = openEditor();
    EXPECT_TRUE(activeEditor.isActive());
    // Neither editor is shown, so isVisible() would be false for every button; isHidden() tells
    // whether the editor itself has hidden it.
    EXPECT_FALSE(activeEditor.reapplyButton().isHidden());
    EXPECT_TRUE(activeEditor.reapplyButton().isEnabled());
    EXPECT_FALSE(activeEditor.activeButton().isHidden());
    EXPECT_FALSE(activeEditor.activeButton().isEnabled());
    EXPECT_TRUE(activeEditor.applyButton().isHidden());
    EXPECT_EQ(activeEditor.activeButton().text(), "Activo");

    EXPECT_FALSE(editor->isActive());
    EXPECT_TRUE(editor->reapplyButton().isHidden());
    EXPECT_EQ(editor->applyButton().text(), "Aplicar al Dock");
    EXPECT_TRUE(editor->applyButton().isEnabled());

    editor->apply();
    ASSERT_TRUE(services->swerler().isSwerling());
    // Checked before the animations are finished, while the switch is still running. Both editors
    // lock their buttons, not just the one that started it.
    EXPECT_FALSE(editor->applyButton().isEnabled()) << "disabled while a switch runs";
    EXPECT_FALSE(activeEditor.reapplyButton().isEnabled());
    finishAnimations();
    EXPECT_FALSE(services->swerler().isSwerling());
    EXPECT_TRUE(editor->isActive()) << "the switch ended on this mode";
    EXPECT_FALSE(editor->activeButton().isHidden());
    EXPECT_FALSE(editor->reapplyButton().isHidden());
    // The editor of the earlier mode offers to apply again, though nothing was called on it: it
    // follows the end of the switch by itself.
    EXPECT_TRUE(activeEditor.applyButton().isEnabled());
}

TEST_F(ModeEditorTest, ReapplyWritesTheEditedItemsIntoTheDock) {
    const DockMode active = activateSafariMode();
    ModeEditor editor(make(), active.id);
    editor.addApp(installed("com.apple.mail", "Mail"));
    editor.reapply();
    finishAnimations();
    // Reads the Dock's own list and not the store. Mail comes last because additions go to the
    // end.
    EXPECT_EQ(DockEngine::bundleIDs(make().dock().readPersistentApps()),
              (QStringList{"com.apple.Safari", "com.apple.mail"}));
}

TEST_F(ModeEditorTest, PickersAndTheDockChangeTheDraft) {
    auto editor = openEditor();
    editor->symbolPicker().pick("film.fill");
    EXPECT_EQ(stored().symbol, "film.fill");
    // The swatch rectangle is in the picker's coordinates, the ones mouseClick() expects for that
    // widget.
    const QRectF swatch = editor->tintPicker().swatchRect(ModeTint::lagoon);
    QTest::mouseClick(&editor->tintPicker(), Qt::LeftButton, {}, swatch.center().toPoint());
    EXPECT_EQ(stored().tint, ModeTint::lagoon);
    // One click on a tint has to reach three places: the stored mode, the symbol picker and the
    // style of the apply button.
    EXPECT_EQ(editor->symbolPicker().tint(), ModeTint::lagoon);
    EXPECT_EQ(editor->applyButton().style().tint, ModeTints::colors(ModeTint::lagoon));
    EXPECT_EQ(editor->applyButton().text(), "Aplicar al Dock");

    // Mail moves from index 0 to 2, the place after the last of two items, so it ends up behind
    // Safari.
    editor->dock().move(mode.items.first().id, 2);
    EXPECT_EQ(bundles(stored().items), (QList<QString>{"com.apple.Safari", "com.apple.mail"}));
}

TEST_F(ModeEditorTest, TheDockIconSizeFillsTheWidthLeftBesideTheInsets) {
    // Sizes stay between 54 and 26: few items do not grow past the first, and 15 and 20 items both
    // get the second. Ten items fall in between, at 38.
    const struct {
        int items;
        qreal size;
    } rows[] = {{0, 54}, {5, 54}, {10, 38}, {15, 26}, {20, 26}};
    for (const auto& row : rows) {
        QList<DockItem> items;
        for (int i = 0; i < row.items; ++i)
            items.append(app(QString("com.x.%1").arg(i), "X", "/x"));
        items.append(app("com.x.last", "Y", "/y")); // openEditor needs at least one; taken away below
        auto editor = openEditor(items);
        // The insets take 56 in all, which leaves the dock the width of 600 checked below.
        editor->resize(600 + 56, 700);
        editor->show();
        // Leaves exactly row.items items. For the row of 0, passing an empty list to openEditor()
        // would have given the default pair instead.
        editor->removeItem(items.last().id);
        QCoreApplication::processEvents();
        EXPECT_EQ(editor->dock().width(), 600) << row.items;
        EXPECT_NEAR(editor->dock().iconSize(), row.size, 1e-9) << row.items << " items";
    }
}

TEST_F(ModeEditorTest, Shots) {
    // The catalogue scans on a worker thread: its result arrives through the event loop.
    auto task = make().catalog().load();
    ASSERT_TRUE(testing_support::runEventsUntil([&] { return task.isReady(); }, 20000));

    auto editor = openEditor();
    editor->resize(900, 640);
    editor->show();
    QCoreApplication::processEvents();
    // The switch animations, the widgets' own and those of the dock view are ended separately, so
    // that the picture shows everything at rest.
    finishAnimations();
    widget_testing::settle(*editor);
    editor->dock().finishAnimations();
    EXPECT_TRUE(widget_testing::render(*editor, 2, Theme::backdropBase)
                    .save(widget_testing::shotsFolder() + "/mode-editor.png"));
    editor->symbolPicker().toggle();
    ASSERT_TRUE(editor->symbolPicker().popover());
    EXPECT_TRUE(widget_testing::render(*editor->symbolPicker().popover(), 2, Theme::backdropBase)
                    .save(widget_testing::shotsFolder() + "/symbol-picker.png"));
    editor->symbolPicker().pick(mode.symbol);
    EXPECT_FALSE(editor->symbolPicker().isOpen());
    // Covers the whole test: showing the editor and opening the popover write nothing either.
    EXPECT_EQ(writes, 0) << "the symbol already chosen changes nothing";
}

TEST_F(ModeEditorTest, ScreenReadersHearTheHeaderControlsByName) {
    auto editor = openEditor();
    editor->resize(1000, 700);
    editor->show();
    const QList<widget_testing::AccessibleNode> tree = widget_testing::accessibleTree(editor.get());
    const struct {
        QWidget* widget;
        QAccessible::Role role;
        QString name;
    } rows[] = {
        {&editor->nameField(), QAccessible::EditableText, QStringLiteral("Nombre del modo")},
        {&editor->symbolPicker().glyphButton(), QAccessible::Button, QString::fromUtf8("Cambiar el símbolo")},
    };
    for (const auto& row : rows) {
        // Found by widget and not by name, so a wrong name fails in the comparison below, where
        // both texts are printed. The assertion comes first because the node is dereferenced next.
        const widget_testing::AccessibleNode* node = widget_testing::findNode(tree, row.widget);
        ASSERT_TRUE(node) << row.name.toStdString();
        EXPECT_EQ(node->role, row.role) << row.name.toStdString();
        EXPECT_EQ(node->name, row.name);
    }
}

// In the narrowest editor window the library's header is full: once a search shows its clear button,
// the search text gives way and the filter chips keep their size and their padding.
TEST_F(ModeEditorTest, AtTheLeastWindowWidthASearchLeavesTheFilterChipsWhole) {
    // As the window lays it out: the detail has this width whatever the editor would like.
    QWidget detail;
    detail.resize(testing_support::windows::editorMinimumSize.width() -
                      testing_support::windows::editorDetailLeading,
                  testing_support::windows::editorMinimumSize.height());
    auto editor = openEditor();
    // The detail was declared before the editor, so the editor is destroyed first and leaves its
    // parent. In the opposite order the detail would delete a child that the unique_ptr still
    // owns.
    editor->setParent(&detail);
    editor->setGeometry(detail.rect());
    detail.show();
    QCoreApplication::processEvents();
    FilterChips& chips = editor->library().chips();
    // The width the chips ask for, taken before any search, is the measure for both passes.
    const int natural = chips.sizeHint().width();
    // The empty query comes first as the plain case; "sa" then brings in the clear button, which
    // competes for the same row.
    for (const QString& query : {QString(), QStringLiteral("sa")}) {
        SCOPED_TRACE(query.toStdString());
        editor->library().setQuery(query);
        QCoreApplication::processEvents();
        EXPECT_EQ(chips.width(), natural) << "the capsule keeps its width";
        // Measures the gap from the last chip to the edge of the capsule, since a capsule of the
        // right width could still have its chips pushed into the padding.
        const QRectF last = chips.chipRects().back();
        EXPECT_GE(chips.width() - last.right(), Metrics::appLibrary::chipsInset)
            << "\"Otras\" keeps its padding";
        EXPECT_LE(editor->library().searchField().width(), int(Metrics::appLibrary::searchFieldWidth));
    }
    // Fails if the editor's minimum size has forced it wider than the room it was given, which
    // would make the checks above meaningless.
    EXPECT_EQ(editor->width(), detail.width());
    // Twice the pixels with a ratio of 2 keeps the drawing in the editor's own coordinates, at
    // double sharpness.
    QImage shot(editor->size() * 2, QImage::Format_ARGB32_Premultiplied);
    shot.setDevicePixelRatio(2);
    shot.fill(Theme::backdropBase);
    // DrawChildren alone leaves out the editor's window background, so the colour filled in above
    // stays behind the controls.
    editor->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    shot.save(widget_testing::shotsFolder() + "/mode-editor-least-width-search.png");
}
