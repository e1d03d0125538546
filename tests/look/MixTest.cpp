/*
 * Checks that mix interpolates linearly, as from + (to - from) * t, for numbers, rectangles and
 * colours. Numbers are not held to the range between the two ends: from 2 to 10 at 1.1 gives 2 + 8
 * * 1.1 = 10.8.
 */
#include "look/Mix.h"

#include <gtest/gtest.h>

TEST(Mix, NumbersRunFromTheFirstAtZeroToTheSecondAtOneAndPast) {
    const struct {
        qreal from, to, t, expected;
    } rows[] = {
        {2, 10, 0, 2},
        {2, 10, 1, 10},
        {2, 10, 0.25, 4},
        {10, 2, 0.5, 6},
        // A spring's overshoot carries past either end.
        {2, 10, 1.1, 10.8},
        {2, 10, -0.1, 1.2},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(mix(row.from, row.to, row.t), row.expected)
            << row.from << " to " << row.to << " at " << row.t;
}

TEST(Mix, RectanglesAndColoursMixEachPartOnItsOwn) {
    // Position and size are mixed separately: the width goes from 10 to 30 and gives 20, while the
    // height goes from 20 to 0 and gives 10.
    EXPECT_EQ(mix(QRectF(0, 0, 10, 20), QRectF(10, 40, 30, 0), 0.5), QRectF(5, 20, 20, 10));

    const QColor from = QColor::fromRgbF(1, 0, 0.5f, 0);
    const QColor to = QColor::fromRgbF(0, 1, 0.5f, 1);
    const QColor quarter = mix(from, to, 0.25);
    // QColor keeps its channels as 16-bit integers, so a mixed part is only near the exact
    // fraction.
    EXPECT_NEAR(quarter.redF(), 0.75, 1e-4);
    EXPECT_NEAR(quarter.greenF(), 0.25, 1e-4);
    EXPECT_NEAR(quarter.blueF(), 0.5, 1e-4);
    EXPECT_NEAR(quarter.alphaF(), 0.25, 1e-4);
    // The ends are the colours themselves, so a finished motion draws its target exactly.
    EXPECT_EQ(mix(from, to, 0), from);
    EXPECT_EQ(mix(from, to, 1), to);
}
