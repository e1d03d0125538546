/*
 * Checks when a focused control shows its ring and which keys click it, on three real buttons in
 * an active window. Focus moves through simulated keys and clicks, and the ring is judged both by
 * the state it reports and by pixels rendered on black. The window has to be active before focus
 * is tested, which the fixture waits for while it is built.
 */
#include "look/FocusRing.h"
#include "look/IconButton.h"
#include "look/QuietButtonStyle.h"
#include "look/SwerlButton.h"
#include "look/SwerlButtonItem.h"
#include "look/Theme.h"
#include "support/FakePlatform.h"
#include "support/WidgetTesting.h"

#include <QHBoxLayout>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Whether the ring shows along `outline`: the points just inside its left and top edges, where no label
// reaches, are nearly white on a black ground.
bool ringAt(const QImage& image, const QRectF& outline) {
    const QImage img = image.convertToFormat(QImage::Format_ARGB32);
    const auto white = [&](QPointF at) {
        const QColor c = img.pixelColor(at.toPoint());
        // The threshold is below full white because an antialiased or translucent ring mixes with
        // the black ground.
        return c.red() > 180 && c.green() > 180 && c.blue() > 180;
    };
    return white({outline.left() + 1, outline.center().y()}) &&
           white({outline.center().x(), outline.top() + 1});
}

class FocusRingTest : public ::testing::Test {
protected:
    FocusRingTest() {
        auto* row = new QHBoxLayout(&window);
        // Qt's default tab order follows the order in which the children are made, not their place
        // in the layout, so first, second and third must be created in this order.
        first = new QuietButton(QStringLiteral("Abrir"), &window);
        second = new SwerlButton(QStringLiteral("Empezar"), SwerlButtonStyle{std::nullopt, {Theme::violet}},
                                 &window);
        third = new IconButton(
            QStringLiteral("gearshape"), QStringLiteral("Ajustes"), 28, [] {}, &window);
        row->addWidget(first);
        addSwerlButton(*row, second);
        row->addWidget(third);
        window.setPalette(Theme::darkPalette());
        window.show();
        window.activateWindow();
        // A constructor cannot use the ASSERT macros, which return a value, so a window that fails
        // to activate is reported and the test goes on.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Declared before the window: the platform exists when the buttons are made and is destroyed
    // after them. The buttons belong to the window, so the pointers below own nothing.
    testing_support::FakePlatform fake;
    QWidget window;
    QuietButton* first;
    SwerlButton* second;
    IconButton* third;
};

} // namespace

TEST_F(FocusRingTest, TabShowsTheRingAndAClickDoesNot) {
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), second);
    EXPECT_TRUE(FocusRing::isShown(*second));
    EXPECT_FALSE(FocusRing::isShown(*first)) << "only the focused control shows it";
    const QImage tabbed = widget_testing::render(*second, 1, Qt::black);
    // The ring follows the capsule, not the widget's rectangle with its shadow room.
    EXPECT_TRUE(ringAt(tabbed, second->capsuleRect()));

    QTest::mouseClick(third, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), third);
    EXPECT_FALSE(FocusRing::isShown(*third)) << "a click focuses without a ring";
    const QImage clicked = widget_testing::render(*third, 1, Qt::black);
    EXPECT_FALSE(ringAt(clicked, QRectF(clicked.rect())));
}

TEST_F(FocusRingTest, ReturnAndSpaceClickTheFocusedButton) {
    int clicks = 0;
    QObject::connect(first, &QAbstractButton::clicked, [&] { ++clicks; });
    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Return);
    // The keypad's Enter carries its own modifier, which must not count as a modified key.
    QTest::keyClick(first, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_EQ(clicks, 3);
    // Neither this key nor the one sent after disabling may raise the count above 3.
    QTest::keyClick(first, Qt::Key_Return, Qt::ControlModifier);
    first->setEnabled(false);
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(clicks, 3) << "a modified Return, or a disabled button, clicks nothing";
}
