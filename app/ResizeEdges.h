#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>

namespace Metrics::resizeEdges {
// How far in from the window's edge the pointer grabs it; a corner grabs both of its edges over this
// much of each.
inline constexpr int edge = 4;
inline constexpr int corner = 12;
} // namespace Metrics::resizeEdges

namespace ResizeRules {

// The window's frame after the pointer that grabbed `edges` of `from` moved by `delta`: the grabbed
// edges follow the pointer, the opposite ones stay, and the window never gets smaller than `minimum`.
QRect resized(const QRect& from, Qt::Edges edges, QPoint delta, QSize minimum);

} // namespace ResizeRules

// Lets a window without the window manager's frame be resized from its edges and corners: thin grips
// along them, over the window's content, hand the resize to the window manager, or follow the pointer
// themselves where it cannot. Hidden while the window is maximised or full screen. Owned by the window.
class ResizeEdges : public QObject {
    Q_OBJECT
public:
    explicit ResizeEdges(QWidget& window);

    // The grip holding `edges`, for tests.
    QWidget* grip(Qt::Edges edges) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class Grip;

    void place();

    QWidget& m_window;
    QList<Grip*> m_grips;
};
