/*
 * Checks a row of three segments from three sides: its geometry, its keys and what assistive tools
 * see. Each test gets a picker of its own, which starts on the first segment. Clicks, arrow keys
 * and accessible presses are all followed through the activated signal, and where the choice is
 * tested by key or by press, the signal must agree with currentIndex(). A choice that changes
 * nothing must stay silent.
 */
#include "screens/SegmentedPicker.h"
#include "look/Theme.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace widget_testing;

namespace {

class SegmentedPickerTest : public ::testing::Test {
protected:
    testing_support::FakePlatform fake;
    // Declared after the fake platform, so the platform is there before the picker is built and is
    // still there when it is destroyed.
    SegmentedPicker picker{
        {QStringLiteral("Normal"), QStringLiteral("Rápida"), QStringLiteral("Sin animación")}};
};

} // namespace

// At its hint the segments share the widest label's width; in a row short of room they narrow down to
// their own labels, still tiling the picker edge to edge, each wide enough for its label, and a click
// lands on the segment drawn under it.
TEST_F(SegmentedPickerTest, SegmentsShareOneWidthAtTheHintAndNarrowToTheirLabelsBelowIt) {
    const QFontMetricsF metrics(Theme::systemFont(Metrics::segmentedPicker::textSize, QFont::Medium));
    const int hint = picker.sizeHint().width();
    const int least = picker.minimumSizeHint().width();
    // The two hints must differ, or the widths tried below would all be the same and no narrowing
    // would be tested.
    ASSERT_LT(least, hint);
    // Tries the hint, a width halfway and the minimum. The minimum comes last on purpose: the
    // checks after the loop need the picker at its narrowest.
    for (const int width : {hint, (hint + least) / 2, least}) {
        SCOPED_TRACE(width);
        picker.resize(width, picker.sizeHint().height());
        // Carries the right edge of the previous segment, starting at 0. Each segment must begin
        // where the last one ended, which rules out gaps and overlaps.
        qreal x = 0;
        for (int i = 0; i < picker.labels().size(); ++i) {
            const QRectF segment = picker.segmentRect(i);
            EXPECT_NEAR(segment.left(), x, 1e-9);
            EXPECT_GE(segment.width(), metrics.horizontalAdvance(picker.labels()[i]));
            if (width == hint) {
                EXPECT_DOUBLE_EQ(segment.width(), picker.segmentRect(0).width());
            }
            x = segment.right();
        }
        EXPECT_LE(x, width);
        // The last edge may fall short of the picker's width by up to one pixel but never pass it,
        // which leaves room for a fractional label width being rounded to a whole widget width.
        EXPECT_GE(x, width - 1);
    }
    // Narrowed, the long label's segment is wider than the short ones'.
    EXPECT_GT(picker.segmentRect(2).width(), picker.segmentRect(0).width());

    QSignalSpy activated(&picker, &SegmentedPicker::activated);
    click(&picker, picker.segmentRect(1).center());
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.front().front().toInt(), 1);
}

TEST_F(SegmentedPickerTest, TheArrowsChooseTheNeighbouringSegment) {
    QSignalSpy activated(&picker, &SegmentedPicker::activated);
    EXPECT_EQ(picker.focusPolicy(), Qt::StrongFocus);
    // The rows run in order on one picker, each starting from the index the row before left. The
    // index goes 0, 1, 2, 2, 2, 1: the ends do not wrap round, and Left with Shift is not taken.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        int current;
    } rows[] = {
        {Qt::Key_Left, Qt::NoModifier, 0}, // already at the start
        {Qt::Key_Right, Qt::NoModifier, 1},   {Qt::Key_Right, Qt::NoModifier, 2},
        {Qt::Key_Right, Qt::NoModifier, 2}, // already at the end
        {Qt::Key_Left, Qt::ShiftModifier, 2}, {Qt::Key_Left, Qt::NoModifier, 1},
    };
    QList<int> expected;
    for (const auto& row : rows) {
        const int before = picker.currentIndex();
        QTest::keyClick(&picker, Qt::Key(row.key), row.modifiers);
        EXPECT_EQ(picker.currentIndex(), row.current);
        // Collects the rows that really moved, here 1, 2 and 1. Six keys must therefore give three
        // signals, in that order.
        if (row.current != before) expected.append(row.current);
    }
    QList<int> emitted;
    for (const QList<QVariant>& signal : activated)
        emitted.append(signal.at(0).toInt());
    EXPECT_EQ(emitted, expected)
        << "a choice by key is announced as a click's is; a key that moves nothing is not";
}

TEST_F(SegmentedPickerTest, ScreenReadersHearEachSegmentAndCanPressIt) {
    picker.setAccessibleName(QString::fromUtf8("Velocidad al mostrarse"));
    picker.show();
    picker.setCurrentIndex(1);
    // The spy is made after setCurrentIndex(1), so the count at the end covers the accessible
    // presses alone.
    QSignalSpy activated(&picker, &SegmentedPicker::activated);
    QAccessibleInterface* group = QAccessible::queryAccessibleInterface(&picker);
    ASSERT_EQ(group->childCount(), 3);
    EXPECT_EQ(group->role(), QAccessible::Grouping);
    EXPECT_EQ(group->text(QAccessible::Name), QString::fromUtf8("Velocidad al mostrarse"));
    const struct {
        QString name;
        bool checked;
    } segments[] = {
        {"Normal", false}, {QString::fromUtf8("Rápida"), true}, {QString::fromUtf8("Sin animación"), false}};
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface* segment = group->child(i);
        ASSERT_TRUE(segment);
        EXPECT_EQ(segment->role(), QAccessible::RadioButton) << i;
        EXPECT_EQ(segment->text(QAccessible::Name), segments[i].name);
        EXPECT_EQ(segment->state().checked, segments[i].checked) << i;
        EXPECT_EQ(segment->parent(), group) << i;
        // Parent and index must lead back to where the segment was found, so a reader can walk the
        // tree both ways.
        EXPECT_EQ(group->indexOfChild(segment), i);
        // Accessible rectangles are in screen coordinates, so the segment's centre is mapped to
        // the screen before the two are compared.
        EXPECT_TRUE(segment->rect().contains(picker.mapToGlobal(picker.segmentRect(i).center().toPoint())))
            << i;
    }

    // Pressing a segment chooses it as a click does; the chosen one again does nothing.
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // The second press finds segment 2 already chosen, so the spy must still hold a single signal.
    group->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(picker.currentIndex(), 2);
    EXPECT_TRUE(group->child(2)->state().checked);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toInt(), 2);
}
