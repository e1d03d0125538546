#pragma once

#include "menubar/MenuPanelModel.h"
#include "platform/Workspace.h"

#include <QList>
#include <QObject>
#include <QPalette>
#include <QRectF>
#include <QSizeF>
#include <memory>
#include <vector>

class QPainter;
class SpringAnimation;

namespace Metrics::miniDock {
inline constexpr qreal width = 135;
inline constexpr qreal height = 30;
inline constexpr qreal spacing = 3;
inline constexpr qreal iconSize = 20;
inline constexpr qreal waveGrowth = 0.16; // of the icon's size, at the top of the wave
inline constexpr qreal waveRise = 3;
inline constexpr int waveStaggerMs = 25; // each icon starts this long after the one before it
inline constexpr qreal badgeSize = 20;
inline constexpr qreal badgeRadius = 6;
inline constexpr qreal badgeFillOpacity = 0.08;
inline constexpr qreal badgeTextSize = 9;
} // namespace Metrics::miniDock

// The strip of application icons on a mode card, trailing-aligned in a frame of 135 × 30: spacers are
// left out, a Dock of more than six applications shows five and a "+N" badge. While its card is hovered
// the icons rise and grow in a wave that runs from the leading icon to the trailing one.
//
// A painter helper with state: the owning card paints it into its own frame, so it scales and fades with
// the card, and repaints on `changed`.
class MiniDock : public QObject {
    Q_OBJECT
public:
    // `workspace` looks the icons up; it outlives the strip.
    explicit MiniDock(const platform::Workspace& workspace, QObject* parent = nullptr);
    ~MiniDock() override;

    static QSizeF size() { return {Metrics::miniDock::width, Metrics::miniDock::height}; }

    void setItems(const QList<DockItem>& items);
    const MenuPanelModel::MiniDockLayout& layout() const { return m_layout; }

    // The card's hovered look; the wave follows it, each icon a little after the one before.
    void setHover(bool hover, bool animated = true);
    bool hover() const { return m_hover; }

    // Where icon `index` and the badge stand at rest inside `frame`.
    QRectF slotRect(int index, const QRectF& frame) const;
    QRectF badgeRect(const QRectF& frame) const { return slotRect(m_layout.slotCount() - 1, frame); }
    // How far icon `index` has risen now: 0 at rest, 1 at the top of its wave.
    qreal rise(int index) const;
    // Icon `index` as drawn now, risen and grown about its bottom centre.
    QRectF iconRect(int index, const QRectF& frame) const;

    // Ends the wave's motion where it is heading.
    void finish();

    void paint(QPainter& painter, const QRectF& frame, const QPalette& palette) const;

signals:
    void changed();

private:
    struct Icon;
    void rebuildIcons();

    const platform::Workspace& m_workspace;
    MenuPanelModel::MiniDockLayout m_layout;
    bool m_hover = false;
    std::vector<std::unique_ptr<Icon>> m_icons;
};
