#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace WindowRules {

// Where a frame of `frame` stands centred in `area`.
QPoint centredIn(const QRect& area, QSize frame);

// A window manager frames a window only once it is on screen; until then the frame is the bare window,
// and centring centres the client area with the title bar standing out above it. This centres the
// window once more at the first exposure that shows its frame, unless the window was moved meanwhile.
class FrameCentring {
public:
    // `placed`: where the window was centred before it was framed.
    explicit FrameCentring(QPoint placed) : m_placed(placed) {}

    // One exposure: the window's frame and client area as it is now, and the available area of its
    // screen (none when it is on none). Where to move the window's frame, if anywhere.
    std::optional<QPoint> look(const QRect& frame, const QRect& client, const std::optional<QRect>& area);
    // Whether there is nothing more to look for: the frame was seen, or a few exposures showed none.
    bool isDone() const { return m_done; }

private:
    QPoint m_placed;
    int m_looks = 0;
    bool m_done = false;
};

} // namespace WindowRules
