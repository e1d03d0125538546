/*
 * Exercises the row of tint swatches by mouse, by arrow keys and through accessibility. The picker
 * is one widget that places its swatches itself, so tests ask swatchRect where a tint lies and
 * click or compare there. A tap or an arrow step takes the same visible effects: the tint changes,
 * tintPicked is emitted and one haptic plays. The order of ModeTints::allCases is the order along
 * the row, and the accessible children follow it.
 */
#include "editor/TintPicker.h"

#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QAccessible>
#include <QTest>
#include <gtest/gtest.h>

TEST(TintPickerTest, EverySwatchTapAnnouncesItsTintWithAHapticEvenTheChosenOne) {
    testing_support::FakePlatform fake;
    TintPicker picker(ModeTint::ember);
    picker.resize(picker.sizeHint());
    QList<ModeTint> picked;
    QObject::connect(&picker, &TintPicker::tintPicked, [&](ModeTint t) { picked.append(t); });
    // Ember is already chosen at the start, so its click shows that a tap on the current swatch
    // still announces itself; three clicks give three signals and three haptics.
    for (ModeTint tint : {ModeTint::ember, ModeTint::graphite, ModeTint::aurora})
        QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.swatchRect(tint).center().toPoint());
    EXPECT_EQ(picked, (QList<ModeTint>{ModeTint::ember, ModeTint::graphite, ModeTint::aurora}));
    EXPECT_EQ(fake.haptics().patterns.size(), 3);
    EXPECT_EQ(picker.tint(), ModeTint::aurora);
}

TEST(TintPickerTest, SixSwatchesTakeOneHundredThirtyOneWhateverIsSelected) {
    testing_support::FakePlatform fake;
    TintPicker picker(ModeTint::citrus);
    picker.resize(picker.sizeHint());
    // Measured from the left edge of the first swatch to the right edge of the last. Six swatches
    // of 16 take 96, so the five gaps share the other 35, which is 7 each when they are even.
    EXPECT_EQ(picker.swatchRect(ModeTint::graphite).right() - picker.swatchRect(ModeTint::aurora).left(),
              131);
    EXPECT_EQ(picker.swatchRect(ModeTint::citrus).size(), QSizeF(16, 16));
    // Selection is read as a number per tint, expected to be exactly 1 for the chosen one and 0
    // for the others, so the picker is settled first.
    widget_testing::settle(picker);
    for (ModeTint tint : ModeTints::allCases)
        EXPECT_EQ(picker.selection(tint), tint == ModeTint::citrus ? 1 : 0)
            << ModeTints::rawValue(tint).toStdString();
    EXPECT_EQ(TintPicker::accessibilityLabel(ModeTint::lagoon), "lagoon");
    EXPECT_TRUE(widget_testing::render(picker, 3, QColor(30, 26, 40))
                    .save(widget_testing::shotsFolder() + "/tint-picker.png"));
}

TEST(TintPickerTest, AssistiveToolsFindEachSwatchByNameWhereItIsDrawn) {
    testing_support::FakePlatform fake;
    TintPicker picker(ModeTint::aurora);
    picker.resize(picker.sizeHint());
    picker.show();
    QAccessibleInterface* row = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_NE(row, nullptr);
    QStringList names;
    for (int i = 0; i < row->childCount(); ++i) {
        QAccessibleInterface* swatch = row->child(i);
        names << swatch->text(QAccessible::Name);
        // Child i is taken to be tint i, so the accessible order must match allCases. The
        // comparison of names after the loop also catches a missing swatch, which the loop alone
        // would pass over.
        const ModeTint tint = ModeTints::allCases[i];
        // Accessible rectangles are whole pixels in screen coordinates, so the swatch's fractional
        // rectangle is aligned and moved by the picker's global origin before comparing.
        EXPECT_EQ(swatch->rect(),
                  picker.swatchRect(tint).toAlignedRect().translated(picker.mapToGlobal(QPoint())))
            << ModeTints::rawValue(tint).toStdString();
    }
    EXPECT_EQ(names, (QStringList{"aurora", "ember", "lagoon", "orchid", "citrus", "graphite"}));
}

TEST(TintPickerTest, TheArrowsTapTheNeighbouringSwatch) {
    testing_support::FakePlatform fake;
    TintPicker picker(ModeTint::aurora);
    picker.resize(picker.sizeHint());
    EXPECT_EQ(picker.focusPolicy(), Qt::StrongFocus);
    QList<ModeTint> picked;
    QObject::connect(&picker, &TintPicker::tintPicked, [&](ModeTint t) { picked.append(t); });
    // From aurora, Left does nothing, two Rights reach ember and lagoon, Up does nothing and the
    // last Left returns to ember: five keys, three picks.
    for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
        QTest::keyClick(&picker, Qt::Key(key));
    EXPECT_EQ(picked, (QList<ModeTint>{ModeTint::ember, ModeTint::lagoon, ModeTint::ember}))
        << "nothing left of the first swatch, and up is no way along the row";
    EXPECT_EQ(fake.haptics().patterns.size(), 3);
    // Starting at ember, four steps reach graphite and the last two keys stop at the end without
    // wrapping round. With the three earlier picks that makes seven.
    for (int i = 0; i < 6; ++i)
        QTest::keyClick(&picker, Qt::Key_Right);
    EXPECT_EQ(picker.tint(), ModeTint::graphite);
    EXPECT_EQ(picked.size(), 7) << "four steps to the last swatch, then nothing";
}
