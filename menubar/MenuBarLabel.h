#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>
#include <array>

class ModeStore;
class QPainter;
class QSystemTrayIcon;
class SwerlController;

namespace Metrics::menuBarLabel {
// The glyph's box in points.
inline constexpr qreal width = 22;
inline constexpr qreal height = 16;
inline constexpr qreal barX = 1.5;
inline constexpr qreal barY = 1.5;
inline constexpr qreal barWidth = 19;
inline constexpr qreal barHeight = 2.8;
inline constexpr qreal barRadius = 1.4;
inline constexpr qreal tileSide = 3.4;
inline constexpr qreal raisedTileSide = 4.1;
// The third tile keeps its centre whatever its size.
inline constexpr qreal thirdTileCentre = 13.16;
} // namespace Metrics::menuBarLabel

// The program's item in the menu bar: a Dock of four tiles on a bar, its third tile raised while idle and
// the two inner tiles lifted in a wave while a switch runs, with the active mode's name as its text.
// It observes the store and the controller (neither owned; both must outlive it) and keeps the tray
// items it is attached to up to date.
class MenuBarLabel : public QObject {
    Q_OBJECT
public:
    // A square by its lower-left corner and side, in the glyph's points with the y axis pointing up.
    struct Square {
        qreal x;
        qreal y;
        qreal side;
    };
    static std::array<Square, 4> tiles(bool switching);
    // The bar, by its lower-left corner, in the same coordinates.
    static QRectF bar();

    // Fills the glyph in black into `painter`, whose coordinates must span the 22 × 16 point box with the
    // y axis pointing down as Qt paints; the y-up geometry is turned over here. Returns true, as a drawing
    // handler does; the caller marks the image as a template.
    static bool drawGlyph(QPainter& painter, bool switching);
    // The glyph in `color` at `devicePixelRatio` on a transparent ground.
    static QImage glyphImage(bool switching, qreal devicePixelRatio, const QColor& color = Qt::black);
    // The glyph at 1× and 2× in `color`, marked as a mask so a platform that tints template icons does.
    static QIcon glyphIcon(bool switching, const QColor& color = Qt::black);

    MenuBarLabel(ModeStore& store, SwerlController& swerler, QObject* parent = nullptr);

    bool isSwitching() const { return m_switching; }
    QIcon icon() const { return glyphIcon(m_switching, m_color); }
    // "Quorvane, " and the active mode's name or "Default"; the tray's tooltip and accessible text.
    const QString& text() const { return m_text; }

    // Where the menu bar cannot tint the glyph, the colour to draw it in (black at first).
    void setColor(const QColor& color);
    const QColor& color() const { return m_color; }

    // Keeps `tray`'s icon and tooltip in step with the label; the tray is not owned.
    void attach(QSystemTrayIcon* tray);

signals:
    // The icon or the text changed.
    void changed();

private:
    void refresh();
    void apply();

    ModeStore& m_store;
    SwerlController& m_swerler;
    bool m_switching = false;
    QString m_text;
    QColor m_color = Qt::black;
    QPointer<QSystemTrayIcon> m_tray;
};
