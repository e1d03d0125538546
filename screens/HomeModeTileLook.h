#pragma once

#include "engine/DockItem.h"

#include <QList>
#include <QString>
#include <optional>

// What a tile of the home screen's grid draws, worked out from its inputs alone.
namespace HomeModeTileLook {

inline constexpr int maxShownIcons = 6;

// The strip of a layout: its first six applications in Dock order (spacers take no place) and how many
// applications are left out; none when there are six or fewer.
struct Strip {
    QList<DockItem> icons;
    std::optional<int> overflow;

    // "+" and the overflow, without a blank; empty without one.
    QString counterText() const;
};
Strip strip(const QList<DockItem>& items);

// The arch of the strip under the pointer: icon `index` of `count` shown icons weighs
// sin((index + 0.5) * pi / max(count, 1)); it grows by 0.18 of that about its bottom centre and rises by
// 4 points of it.
qreal archWeight(int index, int count);
qreal archScale(int index, int count, qreal hover);
qreal archLift(int index, int count, qreal hover);

// A tile's surface at one instant: `hover` and `active` are progresses from 0 to 1 (the active one may
// overshoot a little with its spring). The hovered look is the pointer over an inactive tile; the active
// look holds whatever the pointer does.
struct Look {
    qreal glassTintOpacity;
    qreal borderWidth;
    qreal borderOpacity;
    qreal shadowOpacity;
    qreal lift; // points up
    qreal opacity;

    static Look at(qreal hover, qreal active, bool isActive, bool busy);
};

} // namespace HomeModeTileLook
