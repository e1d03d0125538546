#pragma once

#include <QRect>
#include <QSize>
#include <QWidget>

class MenuBarLabel;

namespace Metrics::menuBarStandIn {
inline constexpr int height = 24;
inline constexpr int padding = 8;
inline constexpr int glyphSpacing = 6;
inline constexpr qreal textSize = 12;
inline constexpr qreal cornerRadius = 8;
inline constexpr qreal backgroundOpacity = 0.88;
} // namespace Metrics::menuBarStandIn

// Where the strip goes on a screen whose whole frame is `screen`: flush with its top-right corner.
QRect menuBarStandInGeometry(const QRect& screen, const QSize& size);

// The menu-bar item where the desktop has no tray: a small always-on-top strip at the top-right corner
// of the screen showing the label's glyph and text. A click on it asks for the panel. The label is not
// owned and outlives the strip.
class MenuBarStandIn : public QWidget {
    Q_OBJECT
public:
    explicit MenuBarStandIn(MenuBarLabel& label, QWidget* parent = nullptr);

    // Puts the strip in the top-right corner of the primary screen.
    void place();

    QSize sizeHint() const override;

signals:
    // A click; `anchor` is the strip's frame on the screen, for the panel to open under.
    void activated(const QRect& anchor);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    MenuBarLabel& m_label;
};
