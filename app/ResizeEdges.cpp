/*
 * Lays eight invisible grips along the edges and corners of a window so that it can be resized by
 * dragging. A press on a grip first offers the drag to the window system; if that declines, the
 * grip computes the geometry itself through ResizeRules::resized. An event filter on the window
 * keeps the grips in place as it changes. Both the grips and this object are children of the
 * window and go with it.
 */
#include "app/ResizeEdges.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace m = Metrics::resizeEdges;

namespace ResizeRules {

// The edge opposite the dragged one stays fixed, so the minimum stops the drag instead of pushing
// the window along. With left 100, width 400 and minimum width 300, right is 500; dragging the
// left edge by 150 gives min(250, 200) = 200, and the width ends at 300.
QRect resized(const QRect& from, Qt::Edges edges, QPoint delta, QSize minimum) {
    int left = from.left();
    int top = from.top();
    // One past the last pixel, unlike QRect::right(), so right - left is the exact width.
    int right = from.left() + from.width();
    int bottom = from.top() + from.height();
    if (edges & Qt::LeftEdge) left = std::min(left + delta.x(), right - minimum.width());
    if (edges & Qt::RightEdge) right = std::max(right + delta.x(), left + minimum.width());
    if (edges & Qt::TopEdge) top = std::min(top + delta.y(), bottom - minimum.height());
    if (edges & Qt::BottomEdge) bottom = std::max(bottom + delta.y(), top + minimum.height());
    return QRect(left, top, right - left, bottom - top);
}

} // namespace ResizeRules

class ResizeEdges::Grip : public QWidget {
public:
    Grip(Qt::Edges edges, QWidget& window) : QWidget(&window), edges(edges) {
        setAttribute(Qt::WA_TranslucentBackground);
        setCursor(cursorFor(edges));
    }

    const Qt::Edges edges;

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
        event->accept();
        QWindow* handle = window()->windowHandle();
        // Once the system takes the drag, m_from stays empty and mouseMoveEvent leaves the
        // geometry alone.
        if (handle && handle->startSystemResize(edges)) return;
        // No window manager to resize it: the grip follows the pointer itself.
        m_from = std::pair(event->globalPosition().toPoint(), window()->geometry());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (!m_from || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
        const auto& [pointer, frame] = *m_from;
        // Measured from the press, not from the previous move: after the minimum has stopped an
        // edge, it follows again only when the pointer comes back to it. Global positions are
        // needed because the grip moves with the window.
        window()->setGeometry(ResizeRules::resized(frame, edges, event->globalPosition().toPoint() - pointer,
                                                   window()->minimumSize()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        m_from.reset();
        QWidget::mouseReleaseEvent(event);
    }

private:
    static Qt::CursorShape cursorFor(Qt::Edges edges) {
        const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
        if (horizontal && vertical)
            return (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge))
                       ? Qt::SizeFDiagCursor
                       : Qt::SizeBDiagCursor;
        return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
    }

    std::optional<std::pair<QPoint, QRect>> m_from;
};

ResizeEdges::ResizeEdges(QWidget& window) : QObject(&window), m_window(window) {
    for (const Qt::Edges edges :
         {Qt::Edges(Qt::LeftEdge), Qt::Edges(Qt::RightEdge), Qt::Edges(Qt::TopEdge),
          Qt::Edges(Qt::BottomEdge), Qt::LeftEdge | Qt::TopEdge, Qt::RightEdge | Qt::TopEdge,
          Qt::LeftEdge | Qt::BottomEdge, Qt::RightEdge | Qt::BottomEdge})
        m_grips.append(new Grip(edges, window));
    // Installed after the grips are made, so their own ChildAdded events do not reach place()
    // while the list is still being filled; the first layout is therefore called by hand.
    window.installEventFilter(this);
    place();
}

QWidget* ResizeEdges::grip(Qt::Edges edges) const {
    for (Grip* grip : m_grips)
        if (grip->edges == edges) return grip;
    return nullptr;
}

void ResizeEdges::place() {
    const int w = m_window.width();
    const int h = m_window.height();
    // Equal minimum and maximum sizes mean a fixed-size window, which gets no grips.
    const bool resizable = !(m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
                           m_window.minimumSize() != m_window.maximumSize();
    for (Grip* grip : m_grips) {
        const Qt::Edges e = grip->edges;
        const bool horizontal = e & (Qt::LeftEdge | Qt::RightEdge);
        const bool vertical = e & (Qt::TopEdge | Qt::BottomEdge);
        const int across = horizontal && vertical ? m::corner : m::edge;
        // Side grips start after the corner squares. If corner were 12 and edge 6, a window 400
        // wide would have its right grip at x 394 and its top grip from x 12, 376 wide.
        const int x = e & Qt::LeftEdge ? 0 : e & Qt::RightEdge ? w - across : m::corner;
        const int y = e & Qt::TopEdge ? 0 : e & Qt::BottomEdge ? h - across : m::corner;
        const int width = horizontal ? across : std::max(0, w - 2 * m::corner);
        const int height = vertical ? across : std::max(0, h - 2 * m::corner);
        grip->setGeometry(x, y, width, height);
        grip->setVisible(resizable);
        // Over whatever the window holds, also what it was given after the grips.
        grip->raise();
    }
}

bool ResizeEdges::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window) {
        switch (event->type()) {
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        // Raising a grip sends the window no ChildAdded, so this does not call itself again.
        case QEvent::ChildAdded:
            place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
