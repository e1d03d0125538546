#pragma once

#include <QAbstractButton>
#include <QRect>
#include <QSize>

namespace platform {
class Desktop;
}

class MenuBarLabel;
class QScreen;

namespace Metrics::menuBarStandIn {
inline constexpr int height = 24;
inline constexpr int padding = 8;
inline constexpr int glyphSpacing = 6;
inline constexpr qreal textSize = 12;
inline constexpr qreal cornerRadius = 8;
inline constexpr qreal backgroundOpacity = 0.88;
} // namespace Metrics::menuBarStandIn

// Where the strip goes in `area`, the part of a screen that windows may use: flush with its top-right
// corner, so it never lies over a panel that keeps the top of the screen.
QRect menuBarStandInGeometry(const QRect& area, const QSize& size);

// The menu-bar item where the desktop has no tray: a small always-on-top button at the top-right corner
// of the screen's available area showing the label's glyph and text, named by the label's text for
// screen readers. Activated (a click, Return or Space, a screen reader's press) it asks for the panel;
// it never takes the focus from the user's window. The label is not owned and outlives the strip.
class MenuBarStandIn : public QAbstractButton {
    Q_OBJECT
public:
    // `desktop` (none: no X desktop) is the one the strip shows on; it outlives the strip.
    MenuBarStandIn(MenuBarLabel& label, platform::Desktop* desktop, QWidget* parent = nullptr);

    // Puts the strip in the top-right corner of the primary screen's available area; it stays there as
    // that area changes.
    void place();

    QSize sizeHint() const override;

signals:
    // An activation; `anchor` is the strip's frame on the screen, for the panel to open under.
    void activated(const QRect& anchor);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();
    void followScreen(QScreen* screen);

    MenuBarLabel& m_label;
    QMetaObject::Connection m_screenArea;
    QRect m_placed;
};
