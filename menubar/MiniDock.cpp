/*
 * Lays out, animates and paints a strip of application icons. setItems() stores the layout and
 * setHover() sets the target; the springs and timers in m_icons then carry each icon there, and
 * their value changes go out as changed() so the owner can repaint. Drawing works every position
 * out from the layout, the frame and the current spring values, with one entry in m_icons for each
 * icon in m_layout.
 */
#include "menubar/MiniDock.h"

#include "engine/AppCatalog.h"
#include "look/AppIconView.h"
#include "look/Glass.h"
#include "look/SpringAnimation.h"
#include "look/Theme.h"
#include "platform/FrameTimer.h"

#include <QPainter>

namespace m = Metrics::miniDock;

// One icon's wave: its own spring, started after its stagger.
struct MiniDock::Icon {
    // Declared before the timer so that it is destroyed after it: the timer's handler holds a raw
    // pointer to this spring.
    SpringAnimation rise;
    platform::FrameTimer delay;

    Icon() : rise(Theme::bouncySpring) { delay.setSingleShot(true); }
};

MiniDock::MiniDock(const platform::Workspace& workspace, QObject* parent)
    : QObject(parent), m_workspace(workspace) {}

// Defined here, where Icon is complete, because the unique_ptrs in m_icons need that to delete it.
MiniDock::~MiniDock() = default;

void MiniDock::setItems(const QList<DockItem>& items) {
    MenuPanelModel::MiniDockLayout layout = MenuPanelModel::miniDockLayout(items);
    if (layout.icons == m_layout.icons && layout.hiddenCount == m_layout.hiddenCount) return;
    const bool sameCount = layout.icons.size() == m_layout.icons.size();
    m_layout = std::move(layout);
    // With the same number of icons the springs are kept, so a wave under way goes on through a
    // change of items. Otherwise all are rebuilt at the end state of the current hover.
    if (!sameCount) rebuildIcons();
    emit changed();
}

void MiniDock::rebuildIcons() {
    m_icons.clear();
    for (qsizetype i = 0; i < m_layout.icons.size(); ++i) {
        auto icon = std::make_unique<Icon>();
        // Set before the connection below, so placing the spring does not send changed();
        // setItems() sends it once.
        icon->rise.jumpTo(m_hover ? 1 : 0);
        connect(&icon->rise, &SpringAnimation::valueChanged, this, &MiniDock::changed);
        // Stays valid when the unique_ptr moves into the vector, since the Icon itself does not
        // move.
        SpringAnimation* rise = &icon->rise;
        connect(&icon->delay, &platform::FrameTimer::timeout, this,
                [this, rise] { rise->animateTo(m_hover ? 1 : 0); });
        m_icons.push_back(std::move(icon));
    }
}

void MiniDock::setHover(bool hover, bool animated) {
    if (m_hover == hover) return;
    m_hover = hover;
    const bool instant = !animated || motionReduced();
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        Icon& icon = *m_icons[i];
        // Drops a start still pending from the previous hover state. The new delays then count
        // from now: icon 0 moves at once, icon 1 after 25 ms, icon 5 after 125 ms, when leaving as
        // well as when entering.
        icon.delay.stop();
        if (instant)
            icon.rise.jumpTo(hover ? 1 : 0);
        else if (i == 0)
            icon.rise.animateTo(hover ? 1 : 0);
        else
            icon.delay.start(std::chrono::milliseconds(m::waveStaggerMs * static_cast<int>(i)));
    }
    emit changed();
}

void MiniDock::finish() {
    for (const auto& icon : m_icons) {
        // An icon still waiting for its turn must not start after the strip has been settled.
        icon->delay.stop();
        icon->rise.jumpTo(m_hover ? 1 : 0);
    }
}

QRectF MiniDock::slotRect(int index, const QRectF& frame) const {
    const int n = m_layout.slotCount();
    // Six slots take 6 × 20 + 5 × 3 = 135, the full frame width; three take 66 and leave the room
    // on the left. qMax keeps an empty strip at 0 instead of -3.
    const qreal stripWidth = n * m::iconSize + qMax(0, n - 1) * m::spacing;
    const qreal left = frame.right() - stripWidth + index * (m::iconSize + m::spacing);
    return {left, frame.center().y() - m::iconSize / 2, m::iconSize, m::iconSize};
}

qreal MiniDock::rise(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= m_icons.size()) return 0;
    return m_icons[static_cast<std::size_t>(index)]->rise.value();
}

QRectF MiniDock::iconRect(int index, const QRectF& frame) const {
    const QRectF rest = slotRect(index, frame);
    // The arch counts the badge's slot too, though the badge itself is painted at rest. A lone
    // icon fully risen has wave 1: its side is 20 × 1.16 = 23.2 and its bottom edge stands 3
    // higher.
    const qreal wave = MenuPanelModel::waveAmount(index, m_layout.slotCount()) * rise(index);
    const qreal side = rest.width() * (1 + m::waveGrowth * wave);
    const qreal bottom = rest.bottom() - m::waveRise * wave;
    return {rest.center().x() - side / 2, bottom - side, side, side};
}

void MiniDock::paint(QPainter& painter, const QRectF& frame, const QPalette& palette) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int i = 0; i < m_layout.icons.size(); ++i) {
        const DockItem& item = m_layout.icons.at(i);
        AppIconView::paintIcon(painter, iconRect(i, frame), m_workspace, item.path, item.bundleID,
                               Theme::primary(palette));
    }
    if (m_layout.hasBadge()) {
        const QRectF badge = badgeRect(frame);
        painter.fillPath(roundedRect(badge, m::badgeRadius),
                         Theme::withOpacity(Theme::primary(palette), m::badgeFillOpacity));
        painter.setFont(Theme::roundedFont(m::badgeTextSize, QFont::Bold));
        painter.setPen(Theme::secondary(palette));
        painter.drawText(badge, Qt::AlignCenter, m_layout.badgeText());
    }
    painter.restore();
}
