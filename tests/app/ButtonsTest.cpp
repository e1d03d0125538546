/*
 * Checks the look and behaviour of the app's buttons. The look of two styles is tested as a plain
 * function from a state to numbers. The widgets are then driven with simulated pointer events, and
 * their transitions are settled or set to a chosen time before values are read, so nothing waits
 * for a real animation. Some tests render a button and read its pixels or its painter's transform.
 */
#include "WidgetTesting.h"
#include "app/IconButton.h"
#include "app/PressScaleStyle.h"
#include "app/QuietButtonStyle.h"
#include "app/SwerlButtonStyle.h"
#include "app/Theme.h"
#include "support/FakePlatform.h"

#include <gtest/gtest.h>

using namespace widget_testing;

namespace {

class Buttons : public ::testing::Test {
protected:
    testing_support::FakePlatform fake;
};

// Takes a point in the button's own coordinates and scales it to the image's pixels: in a render
// at ratio 2, (10, 5) reads pixel (20, 10).
QColor pixel(const QImage& image, QPointF at) {
    return image.convertToFormat(QImage::Format_ARGB32).pixelColor((at * image.devicePixelRatio()).toPoint());
}

} // namespace

TEST(SwerlButtonStyleLook, ScaleOpacityAndSymbolFollowTheState) {
    struct Row {
        const char* name;
        SwerlButtonStyle::State state;
        double scale, opacity, shift;
    };
    // The state's first number is hover, the second press, and the flag at the end is whether the
    // button is enabled. Press decides the scale outright: hovered and pressed gives 0.95, not
    // 1.03 * 0.95, while the symbol keeps its hover shift of 3.
    const Row rows[] = {
        {"rest", {0, 0, -1, true}, 1.0, 1.0, 0},
        {"hovered", {1, 0, -1, true}, 1.03, 1.0, 3},
        {"pressed", {0, 1, -1, true}, 0.95, 1.0, 0},
        {"pressed while hovered", {1, 1, -1, true}, 0.95, 1.0, 3},
        {"disabled", {0, 0, -1, false}, 1.0, 0.45, 0},
    };
    for (const Row& row : rows) {
        const auto look = SwerlButtonStyle::look(row.state);
        EXPECT_DOUBLE_EQ(look.scale, row.scale) << row.name;
        EXPECT_DOUBLE_EQ(look.opacity, row.opacity) << row.name;
        EXPECT_DOUBLE_EQ(look.symbolShift, row.shift) << row.name;
    }
}

TEST(QuietButtonStyleLook, BrightensUnderThePointerAndShrinksPressed) {
    struct Row {
        const char* name;
        QuietButtonStyle::State state;
        double scale, text, fill;
    };
    // Text and fill follow hover alone and the scale follows press alone, so the pressed row keeps
    // the resting text opacity of 0.6.
    const Row rows[] = {
        {"rest", {0, 0, true}, 1.0, 0.6, 0},
        {"hovered", {1, 0, true}, 1.0, 0.95, 0.1},
        {"pressed", {0, 1, true}, 0.95, 0.6, 0},
    };
    for (const Row& row : rows) {
        const auto look = QuietButtonStyle::look(row.state);
        EXPECT_DOUBLE_EQ(look.scale, row.scale) << row.name;
        EXPECT_DOUBLE_EQ(look.textOpacity, row.text) << row.name;
        EXPECT_DOUBLE_EQ(look.fillOpacity, row.fill) << row.name;
    }
}

TEST_F(Buttons, HoverFollowsThePointerAndPressSettlesAtTheStylesScale) {
    SwerlButton button(QStringLiteral("Nuevo modo"),
                       {QStringLiteral("plus"), {Theme::violet, Theme::deepViolet}});
    EXPECT_FALSE(button.isHovered());
    enter(button);
    EXPECT_TRUE(button.isHovered());
    press(button);
    settle(button);
    // The exact 0.95 holds only at the end of the transition, so the state is read after settle.
    // The pointer is still over the button here, and press wins over the hover scale.
    EXPECT_DOUBLE_EQ(SwerlButtonStyle::look(button.state()).scale, 0.95);
    release(button);
    leave(button);
    EXPECT_FALSE(button.isHovered());
    settle(button);
    EXPECT_DOUBLE_EQ(SwerlButtonStyle::look(button.state()).scale, 1.0);
}

TEST_F(Buttons, EveryHoverReplaysTheSheenSweepAndLeavingLeavesItRunning) {
    SwerlButton button(QStringLiteral("Siguiente"),
                       {QStringLiteral("arrow.right"), {Theme::violet, Theme::deepViolet}});
    // The animation is found by its object name, so renaming it breaks this test. Holding it lets
    // the test set the time directly.
    auto* sweep = button.findChild<QVariantAnimation*>(QStringLiteral("sheen"));
    ASSERT_NE(sweep, nullptr);
    EXPECT_DOUBLE_EQ(button.sheen(), -1.0);

    enter(button);
    EXPECT_TRUE(button.isSheenRunning());
    EXPECT_DOUBLE_EQ(button.sheen(), -0.5);
    // The sweep goes from -0.5 to 1.2 in 700 ms, so 350 ms is half its time and (-0.5 + 1.2) / 2 =
    // 0.35 is half its way.
    sweep->setCurrentTime(350);
    const double halfway = button.sheen();
    EXPECT_GT(halfway, 0.35); // an ease-out is past the middle of its way at half its time
    leave(button);
    EXPECT_TRUE(button.isSheenRunning());
    sweep->setCurrentTime(700);
    EXPECT_DOUBLE_EQ(button.sheen(), 1.2);

    // The first sweep has reached its end, so a second hover must start again from -0.5 and not
    // stay at 1.2.
    enter(button);
    EXPECT_TRUE(button.isSheenRunning());
    EXPECT_DOUBLE_EQ(button.sheen(), -0.5);
}

TEST_F(Buttons, ReducedMotionSweepsNoSheen) {
    fake.workspace().reduceMotionOn = true;
    SwerlButton button(QStringLiteral("Siguiente"), {std::nullopt, {Theme::violet}});
    enter(button);
    EXPECT_FALSE(button.isSheenRunning());
    EXPECT_DOUBLE_EQ(button.sheen(), -1.0);
    // Hover reaches its full value with no settle before it: under reduced motion the change is
    // immediate.
    EXPECT_DOUBLE_EQ(button.hoverProgress(), 1.0);
}

TEST_F(Buttons, ASymbolAddsItsRoomAndOneColourFillsCapsuleAndShadow) {
    SwerlButton plain(QStringLiteral("Empezar"), {std::nullopt, {Theme::pinkViolet}});
    SwerlButton withSymbol(QStringLiteral("Empezar"), {QStringLiteral("arrow.right"), {Theme::pinkViolet}});
    // Both buttons have the same title, so the difference of 21 is what the symbol alone adds.
    EXPECT_EQ(withSymbol.sizeHint().width() - plain.sizeHint().width(), 8 + 13);
    plain.resize(plain.sizeHint());
    const QRectF capsule = plain.capsuleRect();
    EXPECT_NEAR(capsule.height(), plain.sizeHint().height() - 2 * SwerlButtonStyle::shadowRoom(), 1);
    const QImage image = render(plain, 2);
    // Inside the capsule, between its rounded end and the title: the one tint colour.
    const QColor fill = pixel(image, QPointF(capsule.left() + capsule.height() * 0.5, capsule.top() + 3));
    EXPECT_NEAR(fill.red(), Theme::pinkViolet.red(), 3);
    EXPECT_NEAR(fill.green(), Theme::pinkViolet.green(), 3);
    EXPECT_NEAR(fill.blue(), Theme::pinkViolet.blue(), 3);
    // Below it, the shadow in the same colour.
    const QColor shadow = pixel(image, QPointF(capsule.center().x(), capsule.bottom() + 5));
    // The alpha is checked first, because the colour of a nearly clear pixel says little.
    EXPECT_GT(shadow.alpha(), 10);
    EXPECT_NEAR(shadow.red(), Theme::pinkViolet.red(), 12);
    EXPECT_NEAR(shadow.blue(), Theme::pinkViolet.blue(), 12);
}

TEST_F(Buttons, ADisabledButtonDrawsAtReducedOpacityAsOneLayer) {
    SwerlButton button(QStringLiteral("Activo"),
                       {QStringLiteral("checkmark"), {Theme::violet, Theme::deepViolet}});
    button.resize(button.sizeHint());
    const QPointF inside(button.capsuleRect().left() + 12, button.capsuleRect().center().y());
    const double enabled = pixel(render(button), inside).alphaF();
    button.setEnabled(false);
    const double disabled = pixel(render(button), inside).alphaF();
    EXPECT_NEAR(enabled, 1.0, 0.01);
    // One layer at 0.45 gives 0.45. Two overlapping layers each drawn at 0.45 would add up to 1 -
    // 0.55 * 0.55, about 0.70, and fail.
    EXPECT_NEAR(disabled, 0.45, 0.02);
}

TEST_F(Buttons, IconButtonGivesFeedbackThenActsAndBouncesOnEveryHoverChange) {
    int actions = 0;
    QList<platform::HapticPattern> atAction;
    IconButton button(QStringLiteral("wand.and.stars"), QStringLiteral("Trucos del Dock"), 28, [&] {
        ++actions;
        // Copies the patterns recorded so far at the moment the action runs, which proves that the
        // feedback came before it.
        atAction = fake.haptics().patterns;
    });
    EXPECT_EQ(button.toolTip(), "Trucos del Dock");
    EXPECT_EQ(button.accessibleName(), "Trucos del Dock");
    EXPECT_EQ(button.sizeHint(), QSize(28, 28));

    button.click();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(atAction, QList<platform::HapticPattern>{platform::HapticPattern::alignment});

    enter(button);
    auto* bounce = button.findChild<SymbolBounce*>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_TRUE(bounce->isPlaying());
}

TEST_F(Buttons, PressScaleShrinksOnlyTheLabelToItsScale) {
    PressScaleButton button(PressScaleStyle{0.9});
    // Keeps the transform under which the label is painted; its m11 is the horizontal scale.
    QTransform seen;
    button.setLabelPainter(
        [&](QPainter& p, const QRectF&, const PressScaleButton&) { seen = p.worldTransform(); });
    button.resize(40, 40);
    press(button);
    settle(button);
    EXPECT_DOUBLE_EQ(button.currentScale(), 0.9);
    // The painter runs only on a render, so the transform is captured here. Scaling a 40x40 button
    // by 0.9 about its centre maps 20 to 0.9 * 20 + 2 = 20.
    render(button);
    EXPECT_NEAR(seen.m11(), 0.9, 1e-9);
    // About the centre: the centre stays where it is.
    EXPECT_NEAR(seen.map(QPointF(20, 20)).x(), 20, 1e-9);
    release(button);
    settle(button);
    EXPECT_DOUBLE_EQ(button.currentScale(), 1.0);
}
