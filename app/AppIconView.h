#pragma once

#include "engine/DockItem.h"

#include <QImage>
#include <QWidget>

// The icon the workspace gives for an item's bundle (by its path, else by its bundle identifier); a null
// image when there is none. It stands in for the catalogue's cached icons until those are connected.
QImage workspaceIcon(const DockItem& item);

// One Dock item at `size`: an application's icon fitted into a `size` square, or the dashed placeholder
// of a spacer (`size` wide) or small spacer (half as wide), 0.82 of `size` high, centred in a frame
// `size` high. An application without an icon shows the "app.dashed" symbol.
class AppIconView : public QWidget {
    Q_OBJECT
public:
    AppIconView(DockItem item, qreal size, QWidget* parent = nullptr);

    const DockItem& item() const { return m_item; }
    void setItem(const DockItem& item);
    // Replaces the icon looked up for the item; a null image shows the fallback symbol.
    void setIcon(const QImage& icon);

    // The placeholder of a spacer kind inside a frame of the view's width and `size` high.
    static QRectF placeholderRect(DockItem::Kind kind, qreal size, const QRectF& frame);
    static QSizeF frameSize(DockItem::Kind kind, qreal size);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DockItem m_item;
    qreal m_size;
    QImage m_icon;
};
