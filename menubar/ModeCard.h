#pragma once

#include "engine/DockItem.h"
#include "look/ModeGlyph.h"
#include "look/ModeTile.h"
#include "look/PressScaleStyle.h"
#include "look/SpringAnimation.h"
#include "menubar/MiniDock.h"

#include <QColor>
#include <QLinearGradient>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace Metrics::modeCard {
inline constexpr qreal height = 54;
inline constexpr qreal radius = 14;
inline constexpr qreal insetHorizontal = 11;
inline constexpr qreal spacing = 10;
inline constexpr qreal glyphSize = 32;
inline constexpr qreal pressedScale = 0.98;
inline constexpr qreal titleSize = 13;
inline constexpr qreal subtitleSize = 11;
inline constexpr qreal textSpacing = 1;
// The text column's width in a card of its preferred size, and the least it may shrink to.
inline constexpr qreal textPreferredWidth = 120;
inline constexpr qreal textMinimumWidth = 40;
inline constexpr qreal keyCapSize = 18;
inline constexpr qreal keyCapRadius = 5;
inline constexpr qreal keyCapTextSize = 10;
inline constexpr qreal keyCapFillOpacity = 0.07;
inline constexpr qreal keyCapFillHoverOpacity = 0.14;
inline constexpr qreal glassActiveOpacity = 0.22;
inline constexpr qreal glassHoverOpacity = 0.1;
inline constexpr qreal borderActiveWidth = 1.4;
inline constexpr qreal borderHoverWidth = 0.8;
inline constexpr qreal borderRestOpacity = 0.6;
inline constexpr qreal shadowOpacity = 0.35;
inline constexpr qreal shadowRadius = 12;
inline constexpr qreal shadowOffsetY = 3;
inline constexpr qreal busyOpacity = 0.6;
} // namespace Metrics::modeCard

// What a card draws for one instant of its hover and active motions, each a progress from 0 to 1.
struct ModeCardLook {
    qreal glassTintOpacity;
    qreal borderWidth;
    qreal borderOpacity;
    qreal shadowOpacity;
    qreal opacity;
    qreal keyCapFillOpacity;
    // 0 draws the key's text in the secondary style, 1 in the primary.
    qreal keyTextPrimary;

    // `active` and `busy` are the card's flags, `hover` and `activeProgress` its springs.
    static ModeCardLook at(qreal hover, qreal activeProgress, bool active, bool busy, bool hasShortcut);
};

// One row of the menu-bar panel: a mode's (or the Default's) glyph, name and state, its mini Dock and its
// digit key; pressing it starts the switch to that mode. Everything it shows comes from its content,
// which the panel sets again whenever the model changes; its only own state is whether the pointer is
// over it.
class ModeCard : public PressScaleButton {
    Q_OBJECT
public:
    using Content = ModeTile::Content;

    // `forceHover` draws the card hovered whatever the pointer does. `action` is what a press does.
    // `workspace` looks the mini Dock's icons up; it outlives the card.
    ModeCard(const platform::Workspace& workspace, Content content, bool forceHover,
             std::function<void()> action, QWidget* parent = nullptr);

    // The active flag's change animates unless `animated` is false.
    void setContent(const Content& content, bool animated = true);
    const Content& content() const { return m_content; }
    bool forceHover() const { return m_forceHover; }

    // The pointer is over the card, or forceHover is on.
    bool isHoveredLook() const { return isHovered() || m_forceHover; }
    ModeCardLook look() const;
    const MiniDock& miniDock() const { return m_miniDock; }

    // A press by click or key: nothing on the active card or while a switch runs; otherwise the alignment
    // haptic, then the action. True when the action ran.
    bool press();

    // The active card's coloured shadow reaches past the card, so the widget under it paints it: into
    // `painter` in that widget's coordinates, where the card stands at `cardRect`.
    void paintShadow(QPainter& painter, const QRectF& cardRect) const;

    // Areas of the card's content, in its own coordinates.
    QRectF glyphRect() const;
    QRectF textRect() const;
    QRectF miniDockRect() const;
    QRectF keyCapRect() const;

    // Room the shadow takes beyond the card on every side.
    static qreal shadowRoom();

    // Where the list holding the card fades out at its ends: an alpha ramp in the card's coordinates
    // that the card and its shadow are drawn through, or none while the card is clear of those ends.
    void setEdgeFade(const std::optional<QLinearGradient>& fade);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // What paintShadow() draws changed.
    void shadowChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    // The glass and the border keep the card's size while it is pressed; its content shrinks.
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void paintOverlay(QPainter& painter, const QRectF& rect) override;
    void hoverChanged(bool hovered) override;
    bool hitButton(const QPoint& pos) const override;
    qreal focusRingRadius() const override;

private:
    std::optional<QLinearGradient> m_edgeFade;
    // 1 while forceHover is on, else the hover spring.
    qreal hoverAmount() const;
    void updateAccessibleName();
    void paintText(QPainter& painter) const;
    void paintKeyCap(QPainter& painter, const ModeCardLook& look) const;

    Content m_content;
    bool m_forceHover;
    std::function<void()> m_action;
    SpringAnimation m_activeProgress;
    MiniDock m_miniDock;
};
