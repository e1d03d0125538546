/*
 * Checks the button styles as plain functions from a state to a look, then the live buttons
 * through pointer events, layouts and rendered pixels. The helpers send events straight to a
 * button, so hover can be read on the next line, while the animated press scale is read after
 * settling. Time for the sheen comes from the fake platform's clock, and its reduced-motion flag
 * and haptics are set or removed before the button under test is made.
 */
#include "look/IconButton.h"
#include "look/PressScaleStyle.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Theme.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QHBoxLayout>
#include <gtest/gtest.h>
#include <optional>

using namespace std::chrono_literals;
using namespace widget_testing;

namespace {

class Buttons : public ::testing::Test {
protected:
    testing_support::FakePlatform fake;
};

// The pointer comes in at `at`, by default the middle of the capsule.
void enterAt(SwerlButton& button, std::optional<QPointF> at = std::nullopt) {
    // The capsule is cut out of the widget's current rectangle, so the size has to be right before
    // the capsule is asked for its centre.
    if (button.size() != button.sizeHint()) button.resize(button.sizeHint());
    const QPointF p = at.value_or(button.capsuleRect().center());
    // The same point serves as local and window position, which holds for a button that is its own
    // window.
    QEnterEvent event(p, p, button.mapToGlobal(p));
    QApplication::sendEvent(&button, &event);
}

void moveTo(SwerlButton& button, QPointF at) {
    // No mouse button is held, so this is a hover and not a drag.
    QMouseEvent event(QEvent::MouseMove, at, button.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&button, &event);
}

QColor pixel(const QImage& image, QPointF at) {
    // Positions are in points and the image in pixels: at twice the density (10.5, 4) reads pixel
    // (21, 8).
    return image.convertToFormat(QImage::Format_ARGB32).pixelColor((at * image.devicePixelRatio()).toPoint());
}

} // namespace

TEST(SwerlButtonStyleLook, ScaleOpacityAndSymbolFollowTheState) {
    struct Row {
        const char* name;
        SwerlButtonStyle::State state;
        double scale, opacity, shift;
    };
    // Press wins over hover instead of multiplying with it: 0.95, not 1.03 * 0.95 = 0.9785. The
    // symbol's shift depends on hover alone, so it stays at 3 while pressed.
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
    // Hover changes the text and the fill but not the scale; press changes the scale and nothing
    // else.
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
    enterAt(button);
    EXPECT_TRUE(button.isHovered());
    press(button);
    settle(button);
    // The pointer is still over the button here, so this is the pressed while hovered case.
    EXPECT_DOUBLE_EQ(SwerlButtonStyle::look(button.state()).scale, 0.95);
    release(button);
    leave(button);
    EXPECT_FALSE(button.isHovered());
    // Both progresses have to run back to 0: with hover left at 1 the scale would end at 1.03.
    settle(button);
    EXPECT_DOUBLE_EQ(SwerlButtonStyle::look(button.state()).scale, 1.0);
}

TEST_F(Buttons, EveryHoverReplaysTheSheenSweepAndLeavingLeavesItRunning) {
    SwerlButton button(QStringLiteral("Siguiente"),
                       {QStringLiteral("arrow.right"), {Theme::violet, Theme::deepViolet}});
    // Found by object name, so the name is part of what this test relies on.
    auto* sweep = button.findChild<platform::Timeline*>(QStringLiteral("sheen"));
    ASSERT_NE(sweep, nullptr);
    EXPECT_DOUBLE_EQ(button.sheen(), -1.0);

    enterAt(button);
    EXPECT_TRUE(button.isSheenRunning());
    // The sweep jumps from its parked -1 to -0.5 as it starts and runs from there to 1.2.
    EXPECT_DOUBLE_EQ(button.sheen(), -0.5);
    // Half its time on, at the last frame before.
    fake.clock().advance(350ms);
    const double halfway = button.sheen();
    // The middle of the way is (-0.5 + 1.2) / 2 = 0.35.
    EXPECT_GT(halfway, 0.35); // an ease-out is past the middle of its way at half its time
    leave(button);
    EXPECT_TRUE(button.isSheenRunning());
    // Past its end, at the first frame from there.
    fake.clock().advance(360ms);
    // 350 + 360 = 710 ms are gone, and the sheen stays at its end value instead of returning to
    // -1.
    EXPECT_DOUBLE_EQ(button.sheen(), 1.2);

    enterAt(button);
    EXPECT_TRUE(button.isSheenRunning());
    EXPECT_DOUBLE_EQ(button.sheen(), -0.5);
}

TEST_F(Buttons, ReducedMotionSweepsNoSheen) {
    fake.workspace().reduceMotionOn = true;
    SwerlButton button(QStringLiteral("Siguiente"), {std::nullopt, {Theme::violet}});
    enterAt(button);
    EXPECT_FALSE(button.isSheenRunning());
    EXPECT_DOUBLE_EQ(button.sheen(), -1.0);
    // Read without settling: under reduced motion hover is complete at once.
    EXPECT_DOUBLE_EQ(button.hoverProgress(), 1.0);
}

TEST_F(Buttons, OnlyTheCapsuleTakesClicksAndHoverNotTheShadowsRoom) {
    SwerlButton button(QStringLiteral("Crear mi primer modo"),
                       {std::nullopt, {Theme::violet, Theme::deepViolet}});
    button.resize(button.sizeHint());
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&] { ++clicks; });
    const QRectF c = button.capsuleRect();
    // The 22 on each side is the room for the shadow. The points below are laid out against it: an
    // offset of 6, 8 or 10 from the capsule still falls inside the widget.
    ASSERT_EQ(c, QRectF(button.rect()).adjusted(22, 22, -22, -22));
    // The last point lies within the capsule's bounding box but outside its round end. From the
    // end's centre it is (r - 2) * 1.414 away, which exceeds the radius r once r is above about
    // 6.8.
    const struct {
        const char* name;
        QPointF at;
        bool takes;
    } rows[] = {
        {"the middle", c.center(), true},
        {"just inside the left end", QPointF(c.left() + 3, c.center().y()), true},
        {"the gap above", QPointF(c.center().x(), c.top() - 6), false},
        {"the gap below, where a divider may lie", QPointF(c.center().x(), c.bottom() + 6), false},
        {"the side margin", QPointF(c.left() - 10, c.center().y()), false},
        {"the widget's corner", QPointF(1, 1), false},
        {"outside the rounded end", QPointF(c.left() + 2, c.top() + 2), false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row starts without hover, so a hover left by the row before cannot pass for this
        // one's.
        leave(button);
        enterAt(button, row.at);
        EXPECT_EQ(button.isHovered(), row.takes);
        clicks = 0;
        click(&button, row.at);
        EXPECT_EQ(clicks, row.takes ? 1 : 0);
    }
    // Moving within the widget: hover follows the capsule's edge.
    leave(button);
    enterAt(button, QPointF(c.center().x(), c.top() - 10));
    EXPECT_FALSE(button.isHovered());
    moveTo(button, c.center());
    EXPECT_TRUE(button.isHovered());
    // 8 points past the capsule but still within the widget's margin, so no leave event arrives
    // and the move itself has to end the hover.
    moveTo(button, QPointF(c.right() + 8, c.center().y()));
    EXPECT_FALSE(button.isHovered());
}

TEST_F(Buttons, ALayoutSpacesAndPadsTheCapsuleNotTheShadowsRoom) {
    QWidget parent;
    parent.resize(400, 200);
    auto* row = new QHBoxLayout(&parent);
    row->setContentsMargins(30, 0, 30, 36);
    row->setSpacing(12);
    auto* left = new SwerlButton(QStringLiteral("Uno"), {std::nullopt, {Theme::violet}});
    auto* right = new SwerlButton(QStringLiteral("Dos"), {std::nullopt, {Theme::violet}});
    row->addStretch(1);
    addSwerlButton(*row, left, Qt::AlignBottom);
    addSwerlButton(*row, right, Qt::AlignBottom);
    // One of two buttons that take turns at the end of a row, hidden: it takes no room and gives none back.
    auto* hidden = new SwerlButton(QStringLiteral("Tres"), {std::nullopt, {Theme::violet}});
    addSwerlButton(*row, hidden, Qt::AlignBottom);
    // Hidden explicitly before the parent is shown, so showing the parent leaves it hidden.
    hidden->hide();
    parent.show();
    // Lays the row out now instead of when the event loop next runs, so the positions below are
    // final.
    row->activate();
    const auto capsule = [](SwerlButton* b) { return b->capsuleRect().translated(b->pos()); };
    EXPECT_EQ(left->parentWidget(), &parent);
    // The widgets themselves overlap: with 22 of shadow room on each facing side, a gap of 12
    // between capsules means 22 + 22 - 12 = 32 points of overlap.
    EXPECT_EQ(capsule(right).left() - capsule(left).right(), 12);
    EXPECT_EQ(parent.width() - capsule(right).right(), 30);
    EXPECT_EQ(parent.height() - capsule(right).bottom(), 36);
    EXPECT_EQ(capsule(left).size(), QSizeF(left->capsuleSizeHint()));
    // The top margin is 0, so the bottom 36 and one capsule make up the height. In the width
    // below, neither the stretch nor the hidden button adds anything.
    EXPECT_EQ(row->sizeHint().height(), 36 + left->capsuleSizeHint().height());
    EXPECT_EQ(row->sizeHint().width(),
              30 + left->capsuleSizeHint().width() + 12 + right->capsuleSizeHint().width() + 30);
}

TEST_F(Buttons, ASymbolAddsItsRoomAndOneColourFillsCapsuleAndShadow) {
    SwerlButton plain(QStringLiteral("Empezar"), {std::nullopt, {Theme::pinkViolet}});
    SwerlButton withSymbol(QStringLiteral("Empezar"), {QStringLiteral("arrow.right"), {Theme::pinkViolet}});
    EXPECT_EQ(withSymbol.sizeHint().width() - plain.sizeHint().width(), 8 + 13);
    plain.resize(plain.sizeHint());
    const QRectF capsule = plain.capsuleRect();
    EXPECT_NEAR(capsule.height(), plain.sizeHint().height() - 2 * SwerlButtonStyle::shadowRoom(), 1);
    // Drawn at twice the density; the pixel helper scales the positions to match.
    const QImage image = render(plain, 2);
    // Inside the capsule, between its rounded end and the title: the one tint colour.
    const QColor fill = pixel(image, QPointF(capsule.left() + capsule.height() * 0.5, capsule.top() + 3));
    EXPECT_NEAR(fill.red(), Theme::pinkViolet.red(), 3);
    EXPECT_NEAR(fill.green(), Theme::pinkViolet.green(), 3);
    EXPECT_NEAR(fill.blue(), Theme::pinkViolet.blue(), 3);
    // Below it, the shadow in the same colour.
    const QColor shadow = pixel(image, QPointF(capsule.center().x(), capsule.bottom() + 5));
    EXPECT_GT(shadow.alpha(), 10);
    EXPECT_NEAR(shadow.red(), Theme::pinkViolet.red(), 12);
    EXPECT_NEAR(shadow.blue(), Theme::pinkViolet.blue(), 12);
}

TEST_F(Buttons, ADisabledButtonDrawsAtReducedOpacityAsOneLayer) {
    SwerlButton button(QStringLiteral("Activo"),
                       {QStringLiteral("checkmark"), {Theme::violet, Theme::deepViolet}});
    button.resize(button.sizeHint());
    // 12 points in from the left end at mid-height, where the enabled button is fully opaque.
    const QPointF inside(button.capsuleRect().left() + 12, button.capsuleRect().center().y());
    const double enabled = pixel(render(button), inside).alphaF();
    button.setEnabled(false);
    const double disabled = pixel(render(button), inside).alphaF();
    EXPECT_NEAR(enabled, 1.0, 0.01);
    // Fading each layer by itself would add up where layers overlap: two at 0.45 give 1 - 0.55 *
    // 0.55 = 0.70. One fade over the finished drawing gives 0.45.
    EXPECT_NEAR(disabled, 0.45, 0.02);
}

TEST_F(Buttons, IconButtonGivesFeedbackThenActsAndBouncesOnEveryHoverChange) {
    int actions = 0;
    QList<platform::HapticPattern> atAction;
    IconButton button(QStringLiteral("wand.and.stars"), QStringLiteral("Trucos del Dock"), 28, [&] {
        ++actions;
        // Copies the haptics recorded so far at the moment of the action, which proves that the
        // feedback came first; reading them after the click would not show the order.
        atAction = fake.haptics().patterns;
    });
    EXPECT_EQ(button.toolTip(), "Trucos del Dock");
    EXPECT_EQ(button.accessibleName(), "Trucos del Dock");
    EXPECT_EQ(button.sizeHint(), QSize(28, 28));

    button.click();
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(atAction, QList<platform::HapticPattern>{platform::HapticPattern::alignment});

    enter(button);
    // Looked up by type among the button's children, so it has to be parented to the button.
    auto* bounce = button.findChild<SymbolBounce*>();
    ASSERT_NE(bounce, nullptr);
    EXPECT_TRUE(bounce->isPlaying());
}

TEST_F(Buttons, IconButtonActsOnAPlatformWithoutHaptics) {
    // The platform's haptics can be absent, and the action must not depend on them.
    fake.platform().haptics.reset();
    int actions = 0;
    IconButton button(QStringLiteral("wand.and.stars"), QStringLiteral("Trucos del Dock"), 28,
                      [&] { ++actions; });
    button.click();
    EXPECT_EQ(actions, 1);
}

TEST_F(Buttons, PressScaleShrinksOnlyTheLabelToItsScale) {
    PressScaleButton button(PressScaleStyle{0.9});
    QTransform seen;
    // Records the transform the label is painted with, after the button has applied its own scale.
    button.setLabelPainter(
        [&](QPainter& p, const QRectF&, const PressScaleButton&) { seen = p.worldTransform(); });
    // The centre is (20, 20). Scaling by 0.9 about the origin would move it to 18, which is how
    // the check below tells the two apart.
    button.resize(40, 40);
    press(button);
    settle(button);
    EXPECT_DOUBLE_EQ(button.currentScale(), 0.9);
    render(button);
    EXPECT_NEAR(seen.m11(), 0.9, 1e-9);
    // About the centre: the centre stays where it is.
    EXPECT_NEAR(seen.map(QPointF(20, 20)).x(), 20, 1e-9);
    release(button);
    settle(button);
    EXPECT_DOUBLE_EQ(button.currentScale(), 1.0);
}
