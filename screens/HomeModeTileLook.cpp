/*
 * Works out what a home tile draws as plain values, without touching a widget. One part picks the
 * app icons for the strip and counts the rest, another shapes the strip's swell under the pointer,
 * and a third blends the surface from hover and active progress.
 */
#include "screens/HomeModeTileLook.h"

#include "look/Mix.h"
#include "screens/HomeModeTile.h"

#include <QtMath>
#include <cmath>
#include <numbers>

namespace m = Metrics::homeModeTile;

namespace HomeModeTileLook {

QString Strip::counterText() const {
    return overflow ? QStringLiteral("+%1").arg(*overflow) : QString();
}

Strip strip(const QList<DockItem>& items) {
    Strip result;
    int apps = 0;
    for (const DockItem& item : items) {
        if (item.kind != DockItem::Kind::app) continue;
        // Counting goes on past the sixth icon, so eight apps give six icons and an overflow of 2,
        // shown as "+2".
        if (apps < maxShownIcons) result.icons.append(item);
        ++apps;
    }
    if (apps > maxShownIcons) result.overflow = apps - maxShownIcons;
    return result;
}

qreal archWeight(int index, int count) {
    // The half step centres each icon in its share of the half wave: three icons weigh 0.5, 1 and
    // 0.5.
    return std::sin((index + 0.5) * std::numbers::pi / qMax(count, 1));
}

qreal archScale(int index, int count, qreal hover) {
    return 1 + m::archGrowth * archWeight(index, count) * hover;
}

qreal archLift(int index, int count, qreal hover) {
    return m::archRise * archWeight(index, count) * hover;
}

Look Look::at(qreal hover, qreal active, bool isActive, bool busy) {
    const qreal h = qBound(0.0, hover, 1.0);
    // No upper bound here, so a spring's overshoot reaches the blend; the floor in blend and the
    // caps on the opacities keep the results drawable.
    const qreal a = qMax(0.0, active);
    // The pointer's look first, then the active look over it.
    const auto blend = [h, a](qreal idle, qreal hovered, qreal activeValue) {
        return qMax(0.0, mix(mix(idle, hovered, h), activeValue, a));
    };
    return {
        blend(m::glassIdle, m::glassHover, m::glassActive),
        blend(0, m::borderHoverWidth, m::borderActiveWidth),
        qMin(1.0, blend(m::borderOpacity, m::borderOpacity, 1.0)),
        qMin(1.0, blend(0, m::shadowHoverOpacity, m::shadowActiveOpacity)),
        blend(0, m::hoverLift, 0),
        busy && !isActive ? m::busyOpacity : 1.0,
    };
}

} // namespace HomeModeTileLook
