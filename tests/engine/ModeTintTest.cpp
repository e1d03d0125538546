/*
 * Checks the fixed set of mode tints. One table row per tint covers its place in the list, its raw
 * text in both directions and its two colours as RGB components. Separate tests require graphite
 * to have no hue and reject near misses of a raw text.
 */
#include "engine/ModeTint.h"

#include <gtest/gtest.h>

namespace {
// QColor keeps 16 bits per component.
constexpr double tolerance = 1.0 / 65535;

struct Rgb {
    double r, g, b;
};
} // namespace

TEST(ModeTint, SixCasesInOrderWithTheirColours) {
    const struct Row {
        ModeTint tint;
        const char* raw;
        Rgb first, second;
    } rows[] = {
        {ModeTint::aurora, "aurora", {0.36, 0.89, 1.0}, {0.55, 0.42, 1.0}},
        {ModeTint::ember, "ember", {1.0, 0.55, 0.3}, {1.0, 0.28, 0.52}},
        {ModeTint::lagoon, "lagoon", {0.3, 0.95, 0.72}, {0.16, 0.62, 1.0}},
        {ModeTint::orchid, "orchid", {0.98, 0.45, 0.95}, {0.56, 0.36, 1.0}},
        {ModeTint::citrus, "citrus", {1.0, 0.86, 0.32}, {0.5, 0.92, 0.4}},
        {ModeTint::graphite, "graphite", {0.85, 0.85, 0.85}, {0.55, 0.55, 0.55}},
    };
    // The loop indexes allCases by row, so a different length has to stop the test here before it
    // reads past an end.
    ASSERT_EQ(ModeTints::allCases.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& row = rows[i];
        EXPECT_EQ(ModeTints::allCases[i], row.tint) << row.raw;
        EXPECT_EQ(ModeTints::rawValue(row.tint), QString::fromLatin1(row.raw));
        EXPECT_EQ(ModeTints::fromRawValue(QString::fromLatin1(row.raw)), row.tint) << row.raw;

        const QList<QColor> colors = ModeTints::colors(row.tint);
        ASSERT_EQ(colors.size(), 2) << row.raw;
        const Rgb want[] = {row.first, row.second};
        for (int c = 0; c < 2; ++c) {
            const QColor& color = colors[c];
            // toRgb returns an RGB colour as it is; a colour held as HSV, say, would differ in its
            // spec and compare unequal.
            EXPECT_EQ(color, color.toRgb()) << row.raw << " colour " << c << " is not plain RGB";
            // QColor rounds to steps of 1/65535: 0.36 is kept as 23593/65535, so an exact
            // comparison would fail.
            EXPECT_NEAR(color.redF(), want[c].r, tolerance) << row.raw << " colour " << c;
            EXPECT_NEAR(color.greenF(), want[c].g, tolerance) << row.raw << " colour " << c;
            EXPECT_NEAR(color.blueF(), want[c].b, tolerance) << row.raw << " colour " << c;
            EXPECT_EQ(color.alphaF(), 1.0) << row.raw << " colour " << c;
        }
    }
}

TEST(ModeTint, GraphiteIsTwoGreys) {
    for (const QColor& grey : ModeTints::colors(ModeTint::graphite)) {
        EXPECT_EQ(grey.red(), grey.green());
        EXPECT_EQ(grey.green(), grey.blue());
    }
}

TEST(ModeTint, OnlyTheExactRawValueNamesATint) {
    for (const char* text : {"Aurora", "AURORA", " aurora", "aurora ", "sunset", "", "0"})
        EXPECT_FALSE(ModeTints::fromRawValue(QString::fromLatin1(text))) << '"' << text << '"';
}
