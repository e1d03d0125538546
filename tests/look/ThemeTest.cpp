/*
 * Pins the look's constants and tests the helpers that derive colours from them. Colours,
 * gradients and springs are compared with literal values, so a change to the theme has to be made
 * here too. The helpers are checked for their edge cases: a single colour in a gradient, an
 * opacity outside 0 to 1, and palette roles that must pass through untouched.
 */
#include "look/Theme.h"

#include <QLabel>
#include <QStringList>
#include <gtest/gtest.h>

namespace {
// Lives outside the test because Qt's message handler is a plain function pointer and cannot
// capture a local list.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
    g_messages << message;
}
} // namespace

TEST(Theme, PaletteColoursCarryTheirNames) {
    // Two lilacs and two violets sit close together; a swap between them is the fault this guards against.
    struct Row {
        const char* name;
        QColor color;
        float r, g, b;
    };
    const Row rows[] = {
        {"lilac", Theme::lilac, 0.757f, 0.647f, 1.0f},
        {"lavender", Theme::lavender, 0.839f, 0.769f, 1.0f},
        {"violet", Theme::violet, 0.608f, 0.482f, 1.0f},
        {"deepViolet", Theme::deepViolet, 0.42f, 0.22f, 0.827f},
        {"pinkViolet", Theme::pinkViolet, 0.878f, 0.482f, 1.0f},
    };
    for (const Row& row : rows) {
        // The expected parts are given to three decimals, hence the tolerance. Alpha is compared
        // exactly, as every palette colour must be fully opaque.
        EXPECT_NEAR(row.color.redF(), row.r, 1e-3) << row.name;
        EXPECT_NEAR(row.color.greenF(), row.g, 1e-3) << row.name;
        EXPECT_NEAR(row.color.blueF(), row.b, 1e-3) << row.name;
        EXPECT_EQ(row.color.alphaF(), 1.0f) << row.name;
    }
    EXPECT_EQ(Theme::brandPair, (QList<QColor>{Theme::lilac, Theme::deepViolet}));
}

// With n colours, stop i lies at i / (n - 1): three give 0, 0.5 and 1, and five give steps of
// 0.25. A single colour would make that a division by zero, so it is expected as two equal stops
// at 0 and 1.
TEST(Theme, GradientsSpaceTheirColoursEvenly) {
    const QGradientStops brand = Theme::brandGradient.stops();
    ASSERT_EQ(brand.size(), 3);
    EXPECT_EQ(brand[0], (QGradientStop{0.0, Theme::lilac}));
    EXPECT_EQ(brand[1], (QGradientStop{0.5, Theme::violet}));
    EXPECT_EQ(brand[2], (QGradientStop{1.0, Theme::deepViolet}));
    // In this mode the coordinates are fractions of the shape being filled, so the line from (0,
    // 0.5) to (1, 0.5) runs from its left edge to its right at any size.
    EXPECT_EQ(Theme::accentGradient.coordinateMode(), QGradient::ObjectBoundingMode);
    EXPECT_EQ(Theme::accentGradient.start(), QPointF(0, 0.5));
    EXPECT_EQ(Theme::accentGradient.finalStop(), QPointF(1, 0.5));

    const QGradientStops glow = Theme::glowGradient;
    ASSERT_EQ(glow.size(), 5);
    const qreal positions[] = {0, 0.25, 0.5, 0.75, 1};
    const QColor colors[] = {Theme::lilac, Theme::lilac, Theme::violet, Theme::deepViolet, Theme::pinkViolet};
    // The glow fades out at both ends. The first two stops share the colour lilac, so between them
    // only the opacity changes.
    const float alphas[] = {0, 1, 1, 1, 0};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(glow[i].first, positions[i]) << i;
        // rgb() leaves the alpha out, which is why the next line compares it separately.
        EXPECT_EQ(glow[i].second.rgb(), colors[i].rgb()) << i;
        EXPECT_EQ(glow[i].second.alphaF(), alphas[i]) << i;
    }
    // One colour fills evenly.
    EXPECT_EQ(Theme::evenStops({Theme::violet}),
              (QGradientStops{{0.0, Theme::violet}, {1.0, Theme::violet}}));
}

// Drag is the only one of the four with a blend duration and the interactive flag. Damping stays
// below 1 throughout, so each of them overshoots its target.
TEST(Theme, SpringsTable) {
    struct Row {
        const char* name;
        Spring spring;
        double response, damping, blend;
        bool interactive;
    };
    const Row rows[] = {
        {"quick", Theme::quickSpring, 0.32, 0.82, 0, false},
        {"smooth", Theme::smoothSpring, 0.5, 0.86, 0, false},
        {"drag", Theme::dragSpring, 0.22, 0.78, 0.25, true},
        {"bouncy", Theme::bouncySpring, 0.38, 0.62, 0, false},
    };
    for (const Row& row : rows) {
        EXPECT_DOUBLE_EQ(row.spring.response, row.response) << row.name;
        EXPECT_DOUBLE_EQ(row.spring.dampingFraction, row.damping) << row.name;
        EXPECT_DOUBLE_EQ(row.spring.blendDuration, row.blend) << row.name;
        EXPECT_EQ(row.spring.interactive, row.interactive) << row.name;
    }
}

TEST(Theme, OpacitiesPastTheirEndsFromASpringsOvershootAreClampedQuietly) {
    // The list outlives a single test, so it is emptied before recording starts.
    g_messages.clear();
    // Qt prints a warning when a colour is given an alpha outside its range. Recording the
    // messages shows whether the opacity was clamped before it reached QColor, and not only that
    // the result looks right.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    const struct {
        qreal opacity;
        float alpha;
    } rows[] = {{1.0022, 1.0f}, {-0.003, 0.0f}, {0.5, 0.5f}};
    for (const auto& row : rows)
        EXPECT_NEAR(Theme::withOpacity(Theme::violet, row.opacity).alphaF(), row.alpha, 1e-4) << row.opacity;
    // Restored before the final check, so the recorder does not stay installed for later tests.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_messages.isEmpty()) << g_messages.join('\n').toStdString();
}

TEST(Theme, FadedTextTakesItsColourFromThePaletteAndItsOtherRolesToo) {
    QPalette base;
    base.setColor(QPalette::WindowText, Qt::red);
    base.setColor(QPalette::Window, Qt::blue);
    const struct {
        const char* name;
        // Both setters have the same signature, so a function pointer lets one loop test them.
        void (*set)(QWidget&, const QPalette&);
        QColor expected;
    } rows[] = {
        {"secondary", Theme::setSecondaryText, Theme::secondary(base)},
        {"tertiary", Theme::setTertiaryText, Theme::tertiary(base)},
    };
    for (const auto& row : rows) {
        QLabel label;
        row.set(label, base);
        EXPECT_EQ(label.palette().color(QPalette::WindowText), row.expected) << row.name;
        // Blue can only come from base. It shows that the setter hands on the whole palette and
        // replaces just the text colour.
        EXPECT_EQ(label.palette().color(QPalette::Window), QColor(Qt::blue)) << row.name;
    }
}
