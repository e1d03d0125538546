/*
 * Drives the symbol picker as a user would: by clicks, by keyboard and through the accessibility
 * tree. The glyph button toggles a popover whose cells carry their symbol as object name, so tests
 * find a cell by that name. Picking a cell emits symbolPicked, updates the current symbol and
 * closes the popover, while closing it by other means emits no pick. The popover is looked up only
 * while it is open, since it is reached through the picker after a toggle.
 */
#include "editor/SymbolPicker.h"

#include "engine/DockMode.h"
#include "look/FocusRing.h"
#include "look/PressScaleStyle.h"
#include "support/AccessibleTree.h"
#include "support/FakePlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

TEST(SymbolPickerTest, OffersEighteenSymbolsTheFirstRowBeingThoseOfNewModes) {
    // The size is asserted before first and last are read, as those need a list that is not empty.
    ASSERT_EQ(SymbolPicker::symbols().size(), 18);
    EXPECT_EQ(SymbolPicker::symbols().first(), "briefcase.fill");
    EXPECT_EQ(SymbolPicker::symbols().last(), "building.columns.fill");
    EXPECT_EQ(SymbolPicker::symbols().mid(0, 6), DockMode::newModeSymbols().mid(0, 6));
}

TEST(SymbolPickerTest, TheGlyphTogglesThePopoverAndACellPicksAndCloses) {
    // Declared before the picker, so it is destroyed after it and the fake platform is in place
    // for the picker's whole life.
    testing_support::FakePlatform fake;
    SymbolPicker picker("square.grid.2x2", ModeTint::orchid, nullptr);
    picker.resize(picker.sizeHint());
    picker.show();
    QStringList picked;
    QObject::connect(&picker, &SymbolPicker::symbolPicked, [&](const QString& s) { picked.append(s); });
    EXPECT_EQ(picker.glyphButton().toolTip(), "Cambiar el símbolo");

    picker.glyphButton().click();
    ASSERT_TRUE(picker.isOpen());
    ASSERT_TRUE(picker.popover());
    EXPECT_EQ(picker.popover()->size(), QSize(270, 144));
    // A second click on the same button must close the popover rather than open a new one.
    picker.glyphButton().click();
    EXPECT_FALSE(picker.isOpen());

    picker.toggle();
    // Cells are found by object name, which equals the symbol. The pointer is checked before the
    // click because a missing cell gives null.
    auto* cell = picker.popover()->findChild<PressScaleButton*>("music.note");
    ASSERT_TRUE(cell);
    cell->click();
    EXPECT_EQ(picked, QStringList{"music.note"});
    EXPECT_EQ(picker.symbol(), "music.note");
    EXPECT_FALSE(picker.isOpen());
    // Neither toggling nor picking plays a haptic, in contrast to the tint picker, where a tap on
    // a swatch plays one.
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
}

TEST(SymbolPickerTest, ClosingThePopoverFromOutsideLeavesItClosed) {
    testing_support::FakePlatform fake;
    SymbolPicker picker("star.fill", ModeTint::aurora, nullptr);
    picker.show();
    picker.toggle();
    ASSERT_TRUE(picker.popover());
    // The popover is closed directly, not through toggle, so the picker has to notice it. If it
    // kept thinking itself open, the next toggle would close instead of open.
    picker.popover()->close();
    EXPECT_FALSE(picker.isOpen());
    picker.toggle();
    EXPECT_TRUE(picker.isOpen()) << "one click opens it again";
}

TEST(SymbolPickerTest, ScreenReadersReachThePopoverAndItsSymbols) {
    testing_support::FakePlatform fake;
    SymbolPicker picker("star.fill", ModeTint::aurora, nullptr);
    picker.resize(picker.sizeHint());
    picker.show();
    // The tree is built anew at each call, so the snapshots from before and after opening can be
    // compared.
    const auto tree = [&] { return widget_testing::accessibleTree(&picker); };
    const QList<widget_testing::AccessibleNode> closed = tree();
    const widget_testing::AccessibleNode* button = widget_testing::findNode(closed, &picker.glyphButton());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role, QAccessible::Button);
    EXPECT_EQ(button->name, QString::fromUtf8("Cambiar el símbolo"));
    EXPECT_EQ(closed.size(), 2) << "the picker and its button; no popover while it is closed";

    picker.toggle();
    const QList<widget_testing::AccessibleNode> open = tree();
    const widget_testing::AccessibleNode* popover = widget_testing::findNode(open, picker.popover());
    ASSERT_TRUE(popover) << "the popup window is read inside its picker";
    // The popover is a window of its own on screen, yet its accessible parent must be the picker,
    // or a reader walking down from the picker would not reach it.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(picker.popover())->parent()->object(), &picker);
    QStringList cells;
    // Keeps the buttons that are direct children of the popover, which leaves out the glyph
    // button. Their names must come in the order of symbols(), so reading order is checked along
    // with presence.
    for (const widget_testing::AccessibleNode& node : open)
        if (node.object && node.object->parent() == picker.popover() && node.role == QAccessible::Button)
            cells.append(node.name);
    EXPECT_EQ(cells, SymbolPicker::symbols());
}

TEST(SymbolPickerTest, TheKeyboardOpensMovesPicksAndEscapeCloses) {
    testing_support::FakePlatform fake;
    SymbolPicker picker("star.fill", ModeTint::aurora, nullptr);
    picker.resize(picker.sizeHint());
    picker.show();
    picker.activateWindow();
    // Keyboard focus goes to a widget only while its window is active, so without this wait
    // focusWidget could be null below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    QStringList picked;
    QObject::connect(&picker, &SymbolPicker::symbolPicked, [&](const QString& s) { picked.append(s); });

    picker.glyphButton().setFocus(Qt::TabFocusReason);
    // Marks the focus move as made by keyboard, so that opening with Return is followed by a
    // visible ring on the chosen cell, as checked below.
    FocusRing::markKeyboardMove(picker.glyphButton());
    QTest::keyClick(&picker.glyphButton(), Qt::Key_Return);
    ASSERT_TRUE(picker.isOpen());
    // The chosen symbol's cell has the keyboard, its ring showing; the arrows go by the grid.
    QWidget* star = picker.popover()->findChild<QWidget*>("star.fill");
    ASSERT_EQ(QApplication::focusWidget(), star);
    EXPECT_TRUE(FocusRing::isShown(*star));
    // The path through the grid is star.fill, up to house.fill, left to book.fill, and Space picks
    // that one. Changing the order of the symbols or the columns changes these names.
    QTest::keyClick(star, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), picker.popover()->findChild<QWidget*>("house.fill"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(picked, QStringList{"book.fill"});
    EXPECT_FALSE(picker.isOpen());

    QTest::keyClick(&picker.glyphButton(), Qt::Key_Space);
    ASSERT_TRUE(picker.isOpen());
    // Sent to the focused cell, not to the picker. The list of picks still holds the single
    // book.fill from before.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(picker.isOpen());
    EXPECT_EQ(picked, QStringList{"book.fill"}) << "Escape picks nothing";
}
