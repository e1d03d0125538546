// Resizing a window without the window manager's frame from its edges, never below its least size.

#include "support/AppServicesFixture.h"

#include "app/ResizeEdges.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

// When a left or top edge is dragged too far, the opposite edge must stay put. The right edge is
// at 100 + 1000 = 1100, so the least width of 900 puts the left at 200, not at the pointer's 400.
// Likewise the bottom at 750 and the least height of 620 give a top of 130.
TEST(ResizeRulesTest, TheGrabbedEdgesFollowThePointerUntilTheLeastSize) {
    const QRect from(100, 50, 1000, 700);
    const QSize least(900, 620);
    // Movement across a grabbed edge's direction is ignored: the right edge moved by (40, 9)
    // widens the window by 40 and leaves its height at 700.
    const struct {
        const char* name;
        Qt::Edges edges;
        QPoint delta;
        QRect expected;
    } rows[] = {
        {"right, wider", Qt::RightEdge, {40, 9}, {100, 50, 1040, 700}},
        {"bottom, shorter", Qt::BottomEdge, {3, -50}, {100, 50, 1000, 650}},
        {"left, wider", Qt::LeftEdge, {-20, 0}, {80, 50, 1020, 700}},
        {"left, too narrow: the right edge stays", Qt::LeftEdge, {300, 0}, {200, 50, 900, 700}},
        {"top, too short", Qt::TopEdge, {0, 200}, {100, 130, 1000, 620}},
        {"bottom-right corner", Qt::RightEdge | Qt::BottomEdge, {-500, 30}, {100, 50, 900, 730}},
        {"top-left corner", Qt::LeftEdge | Qt::TopEdge, {-10, -10}, {90, 40, 1010, 710}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ResizeRules::resized(from, row.edges, row.delta, least), row.expected) << row.name;
}

class ResizeEdgesTest : public AppServicesFixture {};

TEST_F(ResizeEdgesTest, TheEditorsEdgesResizeItAndItsCornerGripsLieOverItsContent) {
    windows().openEditor();
    QWidget& window = *windows().editorWindow();
    ResizeEdges* edges = window.findChild<ResizeEdges*>();
    ASSERT_NE(edges, nullptr);
    window.setGeometry(100, 50, 1000, 700);

    QWidget* corner = edges->grip(Qt::RightEdge | Qt::BottomEdge);
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(corner->mapTo(&window, corner->rect().bottomRight()), window.rect().bottomRight());
    // childAt returns the topmost child at that point, so this fails if the content is stacked
    // over the grip.
    EXPECT_EQ(window.childAt(window.rect().bottomRight()), corner) << "above the root's content";

    // The grip moves with the corner as the window grows: the pointer's global position is what counts.
    const QPointF at = QRectF(corner->rect()).center();
    // Worked out once, before the window changes. Every event below repeats the same local
    // position, so only the global one tells how far the pointer has gone.
    const QPointF pressed = corner->mapToGlobal(at);
    const auto send = [&](QEvent::Type type, QPointF global, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(corner, &event);
    };
    send(QEvent::MouseButtonPress, pressed, Qt::LeftButton);
    send(QEvent::MouseMove, pressed + QPointF(-300, 40), Qt::LeftButton);
    // A width of 1000 - 300 = 700 is held at 900, while the height follows the pointer to 700 + 40
    // = 740.
    EXPECT_EQ(window.geometry(), QRect(100, 50, 900, 740)) << "no narrower than its least width";
    send(QEvent::MouseButtonRelease, pressed + QPointF(-300, 40), Qt::NoButton);
    // Back at the starting point, a drag still in progress would restore 1000 by 700, so an
    // unchanged size proves that the release ended it.
    send(QEvent::MouseMove, pressed, Qt::NoButton);
    EXPECT_EQ(window.geometry(), QRect(100, 50, 900, 740)) << "released, the pointer resizes nothing";

    window.showMaximized();
    EXPECT_FALSE(corner->isVisible()) << "a maximised window is not resized from its edges";
    window.showNormal();
    EXPECT_TRUE(corner->isVisible());
}
