#pragma once

#include "engine/DockItem.h"
#include "look/ModeGlyph.h"
#include "look/ModeTile.h"
#include "look/PressScaleStyle.h"
#include "look/SpringAnimation.h"
#include "platform/Workspace.h"
#include "screens/HomeModeTileLook.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace Metrics::homeModeTile {
inline constexpr qreal radius = 20;
inline constexpr qreal margin = 16;
inline constexpr qreal rowSpacing = 14; // header row to strip
inline constexpr qreal headerSpacing = 10;
inline constexpr qreal glyphSize = 34;
inline constexpr qreal titleSize = 15;
inline constexpr qreal secondLineSize = 12;
inline constexpr qreal textSpacing = 1;
inline constexpr qreal keyCapGap = 4; // the least room before the key cap
inline constexpr qreal keyCapSize = 22;
inline constexpr qreal keyCapRadius = 6;
inline constexpr qreal keyCapTextSize = 11;
inline constexpr qreal keyCapFillOpacity = 0.07;
inline constexpr qreal iconSize = 24;
inline constexpr qreal iconSpacing = 4;
inline constexpr qreal stripInsetHorizontal = 8;
inline constexpr qreal stripInsetVertical = 6;
inline constexpr qreal stripRadius = 10;
inline constexpr qreal stripFillOpacity = 0.05;
inline constexpr qreal counterTextSize = 10;
inline constexpr qreal archGrowth = 0.18;
inline constexpr qreal archRise = 4;
inline constexpr int archStaggerMs = 25;
inline constexpr qreal pressedScale = 0.98;
inline constexpr qreal glassIdle = 0.02;
inline constexpr qreal glassHover = 0.08;
inline constexpr qreal glassActive = 0.2;
inline constexpr qreal borderHoverWidth = 0.8;
inline constexpr qreal borderActiveWidth = 1.6;
inline constexpr qreal borderOpacity = 0.7;
inline constexpr qreal shadowHoverOpacity = 0.15;
inline constexpr qreal shadowActiveOpacity = 0.35;
inline constexpr qreal shadowRadius = 18;
inline constexpr qreal shadowOffsetY = 6;
inline constexpr qreal hoverLift = 2;
inline constexpr qreal busyOpacity = 0.6;
inline constexpr qreal height = 2 * margin + glyphSize + rowSpacing + iconSize + 2 * stripInsetVertical;
} // namespace Metrics::homeModeTile

namespace Metrics::newModeTile {
inline constexpr qreal minHeight = 118;
inline constexpr qreal spacing = 10;
inline constexpr qreal badgeSize = 40;
inline constexpr qreal plusSize = 20;
inline constexpr qreal textSize = 14;
inline constexpr qreal circleOpacity = 0.1;
inline constexpr qreal circleHoverOpacity = 0.18;
inline constexpr qreal outlineOpacity = 0.45;
inline constexpr qreal outlineHoverOpacity = 0.9;
inline constexpr qreal outlineWidth = 1.4;
inline constexpr qreal dash = 6;
inline constexpr qreal gap = 5;
inline constexpr qreal miterLimit = 10;
inline constexpr qreal pressedScale = 0.97;
} // namespace Metrics::newModeTile

// The card of one Dock layout on the home screen, the Default or a mode: its glyph, title, state line,
// digit key and a strip of its first applications that rise in an arch under the pointer. A click
// gives the alignment haptic and runs the action, unless the layout is already active; the whole tile is
// disabled while a switch runs. Everything it shows comes from its content, set again by the home screen
// when the model changes; its only own state is the pointer's hover.
class HomeModeTile : public PressScaleButton {
    Q_OBJECT
public:
    using Content = ModeTile::Content;

    // `workspace` looks the strip's icons up; it outlives the tile.
    HomeModeTile(const platform::Workspace& workspace, Content content, std::function<void()> action,
                 QWidget* parent = nullptr);
    ~HomeModeTile() override;

    // A change of the active flag animates unless `animated` is false.
    void setContent(const Content& content, bool animated = true);
    const Content& content() const { return m_content; }

    HomeModeTileLook::Look look() const;
    const HomeModeTileLook::Strip& strip() const { return m_strip; }
    // How far shown icon `index` has gone into the arch, 0 to 1.
    qreal archProgress(int index) const;
    // Ends the arch's motion where it is heading, its staggered starts included.
    void finishArch();

    // The click's rule: nothing on the active tile or while disabled; else the haptic, then the action.
    // True when the action ran.
    bool press();

    // The card's rectangle at rest, in its own coordinates (the widget keeps room above it for the lift).
    QRectF cardRect() const;
    QRectF glyphRect() const;
    QRectF keyCapRect() const;
    QRectF stripRect() const;
    QRectF iconRect(int index) const;

    // The coloured shadow reaches past the card, so the widget under it paints it: into `painter` in
    // that widget's coordinates, where the tile's widget stands at `tileGeometry`, as far as it reaches
    // into `area`.
    void paintShadow(QPainter& painter, const QRect& tileGeometry, const QRect& area) const;
    static qreal shadowRoom();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // What paintShadow() draws changed.
    void shadowChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void paintOverlay(QPainter& painter, const QRectF& rect) override;
    void hoverChanged(bool hovered) override;
    bool hitButton(const QPoint& pos) const override;
    qreal focusRingRadius() const override;

private:
    struct Icon;
    void rebuildIcons();
    void paintText(QPainter& painter) const;
    void paintKeyCap(QPainter& painter) const;
    void paintStrip(QPainter& painter) const;

    const platform::Workspace& m_workspace;
    Content m_content;
    std::function<void()> m_action;
    HomeModeTileLook::Strip m_strip;
    SpringAnimation m_activeProgress;
    std::vector<std::unique_ptr<Icon>> m_icons;
};

// The last cell of the grid: a dashed outline around a plus badge and "Nuevo modo". A click runs the
// action at once, without a haptic of its own. Under the pointer the badge turns a quarter turn and the
// outline brightens.
class NewModeTile : public PressScaleButton {
    Q_OBJECT
public:
    explicit NewModeTile(std::function<void()> action, QWidget* parent = nullptr);

    // The hovered look's progress, 0 to 1, on its own spring.
    qreal hoverLook() const { return m_hoverLook.value(); }
    qreal badgeRotation() const; // degrees, clockwise on screen
    qreal circleOpacity() const;
    qreal outlineOpacity() const;
    QRectF badgeRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    inline static const QString title = QStringLiteral("Nuevo modo");

protected:
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void hoverChanged(bool hovered) override;
    bool hitButton(const QPoint& pos) const override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;

private:
    std::function<void()> m_action;
    SpringAnimation m_hoverLook;
};
