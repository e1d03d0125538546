#include "editor/SymbolPicker.h"

#include "engine/DockMode.h"
#include "look/PressScaleStyle.h"
#include "support/FakePlatform.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(SymbolPickerTest, OffersEighteenSymbolsTheFirstRowBeingThoseOfNewModes) {
    ASSERT_EQ(SymbolPicker::symbols().size(), 18);
    EXPECT_EQ(SymbolPicker::symbols().first(), "briefcase.fill");
    EXPECT_EQ(SymbolPicker::symbols().last(), "building.columns.fill");
    EXPECT_EQ(SymbolPicker::symbols().mid(0, 6), DockMode::newModeSymbols().mid(0, 6));
}

TEST(SymbolPickerTest, TheGlyphTogglesThePopoverAndACellPicksAndCloses) {
    testing_support::FakePlatform fake;
    SymbolPicker picker("square.grid.2x2", ModeTint::orchid);
    picker.resize(picker.sizeHint());
    picker.show();
    QStringList picked;
    QObject::connect(&picker, &SymbolPicker::symbolPicked, [&](const QString& s) { picked.append(s); });
    EXPECT_EQ(picker.glyphButton().toolTip(), "Cambiar el símbolo");

    picker.glyphButton().click();
    ASSERT_TRUE(picker.isOpen());
    ASSERT_TRUE(picker.popover());
    EXPECT_EQ(picker.popover()->size(), QSize(270, 144));
    picker.glyphButton().click();
    EXPECT_FALSE(picker.isOpen());

    picker.toggle();
    auto* cell = picker.popover()->findChild<PressScaleButton*>("music.note");
    ASSERT_TRUE(cell);
    cell->click();
    EXPECT_EQ(picked, QStringList{"music.note"});
    EXPECT_EQ(picker.symbol(), "music.note");
    EXPECT_FALSE(picker.isOpen());
    EXPECT_TRUE(fake.haptics().patterns.isEmpty());
}

TEST(SymbolPickerTest, ClosingThePopoverFromOutsideLeavesItClosed) {
    testing_support::FakePlatform fake;
    SymbolPicker picker("star.fill", ModeTint::aurora);
    picker.show();
    picker.toggle();
    ASSERT_TRUE(picker.popover());
    picker.popover()->close();
    EXPECT_FALSE(picker.isOpen());
    picker.toggle();
    EXPECT_TRUE(picker.isOpen()) << "one click opens it again";
}
