// The editor's own title band: its buttons act on the window and are reached by the keyboard, dragging
// it moves the window, and the buttons show their glyphs while the pointer is over any of them.
// Pictures under <build>/shots.

#include "support/AppServicesFixture.h"
#include "support/WidgetTesting.h"

#include "app/EditorRoot.h"
#include "app/TitleBand.h"
#include "editor/EditorSidebar.h"
#include "editor/SidebarItem.h"
#include "look/FocusRing.h"

#include <QAccessible>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <span>

using namespace widget_testing;

namespace {

class TitleBandTest : public AppServicesFixture {
protected:
    QWidget& editor() {
        windows().openEditor();
        return *windows().editorWindow();
    }
    TitleBand& band() { return *windows().editorRoot()->titleBand(); }

    static void mouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&widget, &event);
    }
};

// A band whose window has a window manager that takes every move handed to it, as the real desktop's
// does: from then on the manager holds the pointer and the band sees nothing more of that press.
class ManagedBand : public TitleBand {
public:
    using TitleBand::TitleBand;
    int handedOver = 0;

protected:
    bool startSystemMove() override {
        ++handedOver;
        return true;
    }
};

} // namespace

TEST_F(TitleBandTest, TheButtonsSitInTheStripAtTheSidebarsTopAndActOnTheWindow) {
    QWidget& window = editor();
    EditorSidebar& sidebar = *windows().editorRoot()->sidebar();
    const QRect strip(sidebar.mapTo(&window, QPoint(0, 0)), sidebar.dragStrip()->size());
    const struct {
        WindowButton* button;
        const char* name;
    } buttons[] = {{band().closeButton(), "Cerrar"},
                   {band().minimizeButton(), "Minimizar"},
                   {band().zoomButton(), "Zoom"}};
    int lastRight = strip.left();
    for (const auto& row : buttons) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.button->accessibleName(), row.name);
        EXPECT_TRUE(row.button->isVisible());
        const QRect at(row.button->mapTo(&window, QPoint(0, 0)), row.button->size());
        EXPECT_TRUE(strip.contains(at)) << "in the band the sidebar keeps for them";
        EXPECT_EQ(at.center().y(), strip.center().y());
        EXPECT_GT(at.left(), lastRight) << "close, minimise and zoom from left to right";
        lastRight = at.right();
    }

    band().zoomButton()->click();
    EXPECT_TRUE(window.isMaximized());
    band().zoomButton()->click();
    EXPECT_FALSE(window.isMaximized());
    band().minimizeButton()->click();
    EXPECT_TRUE(window.isMinimized());
    windows().openEditor();
    EXPECT_FALSE(window.isMinimized()) << "opening it again brings it back";

    band().closeButton()->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(windows().activationPolicy().policy(), platform::ActivationPolicy::Policy::accessory);
}

TEST_F(TitleBandTest, DraggingTheBandMovesTheWindowAndADoubleClickZoomsIt) {
    QWidget& window = editor();
    const QPoint origin = window.pos();
    const QPoint grab(120, 20); // clear of the buttons
    mouse(band(), QEvent::MouseButtonPress, grab, Qt::LeftButton);
    mouse(band(), QEvent::MouseMove, grab + QPoint(30, 15), Qt::LeftButton);
    mouse(band(), QEvent::MouseButtonRelease, grab + QPoint(30, 15), Qt::NoButton);
    EXPECT_EQ(window.pos(), origin + QPoint(30, 15));
    // Once released, the pointer passing over the band moves nothing.
    mouse(band(), QEvent::MouseMove, grab, Qt::NoButton);
    EXPECT_EQ(window.pos(), origin + QPoint(30, 15));

    mouse(band(), QEvent::MouseButtonDblClick, grab, Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
}

TEST_F(TitleBandTest, TheGlyphsShowWhileThePointerIsOverAnyButton) {
    editor();
    WindowButton* buttons[] = {band().closeButton(), band().minimizeButton(), band().zoomButton()};
    const QImage resting = render(band(), 2, Qt::black);
    for (WindowButton* button : buttons)
        EXPECT_FALSE(button->isGlyphShown());
    enter(*band().minimizeButton());
    for (WindowButton* button : buttons)
        EXPECT_TRUE(button->isGlyphShown()) << button->accessibleName().toStdString();
    const QImage hovered = render(band(), 2, Qt::black);
    EXPECT_NE(hovered, resting);
    resting.save(shotsFolder() + "/title-band.png");
    hovered.save(shotsFolder() + "/title-band-hovered.png");
    leave(*band().minimizeButton());
    for (WindowButton* button : buttons)
        EXPECT_FALSE(button->isGlyphShown());
}

TEST_F(TitleBandTest, TheWindowManagerTakesAMoveOnlyOnceThePointerHasMoved) {
    // Handing a press to the manager at once would swallow its release and the second click of a
    // double click, so the band never zoomed on a managed desktop.
    const int slop = QApplication::startDragDistance();
    const struct Step {
        QEvent::Type type;
        QPoint at;
        Qt::MouseButtons buttons;
    } click[] = {{QEvent::MouseButtonPress, {120, 20}, Qt::LeftButton},
                 {QEvent::MouseButtonRelease, {120, 20}, Qt::NoButton}},
      doubleClick[] = {{QEvent::MouseButtonPress, {120, 20}, Qt::LeftButton},
                       {QEvent::MouseButtonRelease, {120, 20}, Qt::NoButton},
                       {QEvent::MouseButtonPress, {120, 20}, Qt::LeftButton},
                       {QEvent::MouseButtonDblClick, {120, 20}, Qt::LeftButton},
                       {QEvent::MouseButtonRelease, {120, 20}, Qt::NoButton}},
      jitter[] = {{QEvent::MouseButtonPress, {120, 20}, Qt::LeftButton},
                  {QEvent::MouseMove, {120 + slop - 1, 20}, Qt::LeftButton},
                  {QEvent::MouseButtonRelease, {120 + slop - 1, 20}, Qt::NoButton}},
      drag[] = {{QEvent::MouseButtonPress, {120, 20}, Qt::LeftButton},
                {QEvent::MouseMove, {120 + slop, 20}, Qt::LeftButton},
                {QEvent::MouseMove, {160, 40}, Qt::LeftButton}};
    const struct {
        const char* what;
        std::span<const Step> steps;
        int handedOver;
        bool zoomed;
    } rows[] = {{"a click", click, 0, false},
                {"a double click", doubleClick, 0, true},
                {"a press that moves less than a drag", jitter, 0, false},
                {"a drag", drag, 1, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        QWidget window;
        window.resize(400, 300);
        auto* band = new ManagedBand(&window);
        band->setGeometry(0, 0, 400, 46);
        window.show();
        const QPoint origin = window.pos();
        for (const Step& step : row.steps)
            mouse(*band, step.type, step.at, step.buttons);
        EXPECT_EQ(band->handedOver, row.handedOver);
        EXPECT_EQ(window.isMaximized(), row.zoomed);
        EXPECT_EQ(window.pos(), origin) << "the manager moves it, or nothing does";
    }
}

TEST_F(TitleBandTest, TabReachesTheButtonsFirstAndTheKeysPressThem) {
    QWidget& window = editor();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    WindowButton* buttons[] = {band().closeButton(), band().minimizeButton(), band().zoomButton()};
    QWidget* opened = QApplication::focusWidget();
    for (WindowButton* button : buttons)
        EXPECT_NE(opened, button) << "opening the window puts no Space or Return on a window button";

    // The buttons are read first, before the sidebar's first row.
    buttons[0]->setFocus(Qt::TabFocusReason);
    FocusRing::markKeyboardMove(*buttons[0]);
    const QImage focused = render(*buttons[0], 2, Qt::black);
    for (WindowButton* next : {buttons[1], buttons[2]}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next);
    }
    EXPECT_TRUE(FocusRing::isShown(*buttons[2]));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(windows().editorRoot()->sidebar()->isAncestorOf(QApplication::focusWidget()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);
    // The arrows walk the three and stop at their ends.
    QTest::keyClick(buttons[2], Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), buttons[1]);
    QTest::keyClick(buttons[1], Qt::Key_Right);
    QTest::keyClick(buttons[2], Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), buttons[2]);

    // The ring is drawn around the disc, within the button, and only while the focus is there.
    const QImage unfocused = render(*buttons[0], 2, Qt::black);
    EXPECT_NE(focused, unfocused);
    // Drawn at twice the scale: 8 pt right of the centre lies on the ring, clear of the 6-pt disc.
    const QPoint onRing(2 * (buttons[0]->width() / 2 + 8), buttons[0]->height());
    EXPECT_GT(focused.pixelColor(onRing).lightness(), 200);
    EXPECT_EQ(unfocused.pixelColor(onRing), QColor(Qt::black));
    focused.save(shotsFolder() + "/title-band-close-focused.png");

    for (WindowButton* button : buttons) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(button);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_TRUE(a->state().focusable) << a->text(QAccessible::Name).toStdString();
    }

    QTest::keyClick(buttons[2], Qt::Key_Return);
    EXPECT_TRUE(window.isMaximized());
    buttons[2]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(buttons[2], Qt::Key_Space);
    EXPECT_FALSE(window.isMaximized());

    // A click presses a button without taking the keyboard from where the user was.
    QWidget* row = windows().editorRoot()->sidebar()->rows().first();
    row->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(buttons[2], Qt::LeftButton);
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(QApplication::focusWidget(), row);
    // The ring's room around the disc is no part of the button.
    QTest::mouseClick(buttons[2], Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_TRUE(window.isMaximized());
}
