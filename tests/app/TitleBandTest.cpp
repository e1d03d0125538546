// The editor's own title band: its buttons act on the window, dragging it moves the window, and the
// buttons show their glyphs while the pointer is over any of them. Pictures under <build>/shots.

#include "support/AppServicesFixture.h"
#include "support/WidgetTesting.h"

#include "app/EditorRoot.h"
#include "app/TitleBand.h"
#include "editor/EditorSidebar.h"

#include <QMouseEvent>
#include <gtest/gtest.h>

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
