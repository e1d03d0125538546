#include "app/FrameCentring.h"

namespace WindowRules {

// Halving the free room, not QRect::center(), which rounds an even width a pixel short.
QPoint centredIn(const QRect& area, QSize frame) {
    return area.topLeft() + QPoint((area.width() - frame.width()) / 2, (area.height() - frame.height()) / 2);
}

std::optional<QPoint> FrameCentring::look(const QRect& frame, const QRect& client,
                                          const std::optional<QRect>& area) {
    if (m_done) return std::nullopt;
    if (frame.size() == client.size()) {
        // Not framed, or not yet: a few looks, then the window is taken as it is.
        m_done = ++m_looks >= 3;
        return std::nullopt;
    }
    m_done = true;
    // The manager puts either the frame or the client where the window was asked to stand.
    const bool unmoved = frame.topLeft() == m_placed || client.topLeft() == m_placed;
    if (!unmoved || !area) return std::nullopt;
    return centredIn(*area, frame.size());
}

} // namespace WindowRules
