/*
 * Fades a widget through a graphics effect that is created on first need and then reused.
 */
#include "look/OpacityFade.h"

#include <QGraphicsOpacityEffect>
#include <QWidget>
#include <algorithm>

void showAtOpacity(QWidget& widget, double opacity, bool settled) {
    const double bounded = std::clamp(opacity, 0.0, 1.0);
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect());
    // Full opacity alone keeps the effect, so a fade passing through 1 doesn't delete it and
    // create it again.
    if (bounded >= 1 && settled) {
        if (effect) widget.setGraphicsEffect(nullptr);
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(&widget);
        widget.setGraphicsEffect(effect);
    }
    effect->setOpacity(bounded);
}

double shownOpacity(const QWidget& widget) {
    const auto* effect = qobject_cast<const QGraphicsOpacityEffect*>(widget.graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}
