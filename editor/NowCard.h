#pragma once

#include "look/LivingOla.h"
#include "look/PressScaleStyle.h"
#include "look/SpringAnimation.h"

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

namespace Metrics::nowCard {
inline constexpr qreal spacing = 12;
inline constexpr qreal inset = 12;
inline constexpr qreal pressedScale = 0.97;
inline constexpr qreal olaWidth = 30;
inline constexpr qreal olaHeight = 22;
inline constexpr qreal captionSize = 10;
inline constexpr qreal nameSize = 13;
inline constexpr qreal textSpacing = 1;
inline constexpr qreal chevronSize = 10;
inline constexpr qreal chevronHoverShift = 2;
inline constexpr qreal fillStartOpacity = 0.22;
inline constexpr qreal fillEndOpacity = 0.10;
inline constexpr qreal strokeWidth = 1;
inline constexpr qreal strokeOpacity = 0.25;
inline constexpr qreal strokeHoverOpacity = 0.45;
} // namespace Metrics::nowCard

// The card at the foot of the sidebar: the living mark in the tint, "Ahora" over the name of what the Dock
// shows, and a chevron; clicking it runs `action`. A new name cross-fades in on the smooth spring, so a
// switch made elsewhere shows gently. `tint` holds two colours.
class NowCard : public PressScaleButton {
    Q_OBJECT
public:
    NowCard(QString name, QList<QColor> tint, std::function<void()> action, qreal cornerRadius,
            QWidget* parent = nullptr);

    void setContent(const QString& name, const QList<QColor>& tint, bool animated = true);
    const QString& name() const { return m_name; }
    const QList<QColor>& tint() const { return m_tint; }
    // 1 once the latest name has fully faded in.
    qreal nameProgress() const { return m_nameFade.value(); }
    const OlaWave& wave() const { return m_wave; }

    QRectF olaRect() const;
    QRectF textRect() const;
    QRectF chevronRect() const;

    QSize sizeHint() const override;

protected:
    void paintBackground(QPainter& painter, const QRectF& rect) override;
    void paintLabel(QPainter& painter, const QRectF& rect) override;
    void paintOverlay(QPainter& painter, const QRectF& rect) override;
    bool hitButton(const QPoint& pos) const override;
    QRectF focusRingRect() const override;
    qreal focusRingRadius() const override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    QPainterPath shape(const QRectF& rect) const;

    QString m_name;
    QString m_previousName;
    QList<QColor> m_tint;
    std::function<void()> m_action;
    qreal m_radius;
    SpringAnimation m_nameFade;
    OlaWave m_wave;
};
