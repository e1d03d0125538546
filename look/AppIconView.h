#pragma once

#include "engine/AppCatalog.h"
#include "engine/DockItem.h"
#include "platform/Workspace.h"

#include <QColor>
#include <QWidget>

// One Dock item at `size`: an application's icon from the catalogue fitted into a `size` square, or the
// dashed placeholder of a spacer (`size` wide) or small spacer (half as wide), 0.82 of `size` high,
// centred in a frame `size` high. `workspace` looks the icons up and decodes them; it outlives the view.
class AppIconView : public QWidget {
    Q_OBJECT
public:
    AppIconView(const platform::Workspace& workspace, DockItem item, qreal size, QWidget* parent = nullptr);

    const DockItem& item() const { return m_item; }
    void setItem(const DockItem& item);

    // The placeholder of a spacer kind inside a frame of the view's width and `size` high.
    static QRectF placeholderRect(DockItem::Kind kind, qreal size, const QRectF& frame);
    static QSizeF frameSize(DockItem::Kind kind, qreal size);
    // `content` scaled to fit inside `frame` keeping its aspect ratio, centred in it.
    static QRectF fitted(const QSizeF& content, const QRectF& frame);

    // An application's icon fitted inside `square`: its image, else its fallback symbol in `symbolColor`
    // (the symbol's outline fitted as the image would be), else nothing. The mini Dock draws its icons
    // with this too.
    static void paintIcon(QPainter& painter, const QRectF& square, const AppIcon& icon,
                          const QColor& symbolColor);
    // The same for the application at `path` or with `bundleID`, its icon looked up at the size it is
    // drawn at.
    static void paintIcon(QPainter& painter, const QRectF& square, const platform::Workspace& workspace,
                          const std::optional<QString>& path, const std::optional<QString>& bundleID,
                          const QColor& symbolColor);
    // The longest side of `square` in the device pixels `painter` draws, its transform and the device's
    // pixel ratio taken in: what an icon drawn there needs.
    static int devicePixels(const QPainter& painter, const QRectF& square);

    // What the view draws, for an item at `size` in `frame`; a row that paints its tiles itself uses it.
    static void paintItem(QPainter& painter, const QRectF& frame, const platform::Workspace& workspace,
                          const DockItem& item, qreal size, const QPalette& palette);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    const platform::Workspace& m_workspace;
    DockItem m_item;
    qreal m_size;
};
