#pragma once

#include "engine/InstalledApp.h"
#include "look/SpringAnimation.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <functional>

namespace platform {
class Desktop;
}

class AppLibraryIconLoader;
class DragState;
class QMimeData;

// One application of the library: its icon, name and, once the edited mode holds it, a check badge in
// the mode's tint. Dragging it offers the application to the simulated Dock through the shared drag
// state; a double click, or Return while it has the focus, adds it. Its only own state is whether the pointer
// is over it. Its icon comes from `icons`, which outlives it; until it is decoded the tile shows a
// placeholder square.
class LibraryTile : public QWidget {
    Q_OBJECT
public:
    LibraryTile(InstalledApp app, bool added, QList<QColor> tint, platform::Desktop* desktop, DragState& drag,
                AppLibraryIconLoader& icons, std::function<void()> add, QWidget* parent = nullptr);

    const InstalledApp& app() const { return m_app; }
    bool added() const { return m_added; }
    bool hover() const { return m_hover; }
    // The badge comes and goes with a spring unless `animated` is false.
    void setAdded(bool added, bool animated = true);
    void setTint(const QList<QColor>& tint);
    // Asks to add the application to the mode: what a double click, Return or a screen reader's press does.
    void add();

    // What a drag from this tile starts with: the drag state's payload becomes this application (its gap
    // index is left alone) and the returned content carries the bundle identifier as plain text.
    QMimeData* beginDrag();
    // The drag image: the icon at 56 by 56 points, at `pixelRatio`.
    QPixmap dragImage(qreal pixelRatio) const;

    // Hides the tile and deletes it once control is back in the event loop, after a drag it runs.
    void retire();

    // The tile in the widget's coordinates: its fill and its hit area.
    QRectF tileRect() const;
    // The icon square inside the tile, before any hover scale.
    QRectF iconRect() const;
    // The widget's geometry for a tile laid out at `tile`.
    static QRect widgetGeometry(const QRectF& tile);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    // Return and Space add the application, as a double click does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Follows the pointer at `position`; entering clears a drag that ended without a drop.
    void pointerAt(QPointF position);
    void setHover(bool hover);
    void paintIcon(QPainter& painter, qreal hover);
    void paintBadge(QPainter& painter, const QRectF& icon);
    void paintName(QPainter& painter, qreal hover);

    InstalledApp m_app;
    bool m_added;
    QList<QColor> m_tint;
    platform::Desktop* m_desktop;
    DragState& m_drag;
    AppLibraryIconLoader& m_icons;
    std::function<void()> m_add;
    bool m_hover = false;
    std::optional<QPoint> m_pressAt;
    bool m_dragging = false;
    bool m_retired = false;
    SpringAnimation m_hoverMotion;
    SpringAnimation m_addedMotion;
};
