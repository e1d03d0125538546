#pragma once

#include "look/ButtonLabel.h"

#include <QColor>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;

// The prominent call-to-action: a capsule filled with `tint` from leading to trailing, white semibold
// title, optional bold symbol after it, a coloured shadow, and a light that sweeps across on hover.
struct SwerlButtonStyle {
    std::optional<QString> symbol;
    QList<QColor> tint; // at least one colour; the shadow takes the last

    // What the button's state is at one instant: spring progresses and the sheen's place.
    struct State {
        qreal hover = 0;
        qreal press = 0;
        qreal sheen = -1.0; // the light's offset in button widths; -1 is off the button
        bool enabled = true;
    };
    // What the state makes of the body; the shadow blends from its resting to its hovered drawing.
    struct Look {
        qreal scale;
        qreal opacity;
        qreal symbolShift;
    };
    static Look look(const State& state);

    // The capsule a label needs.
    QSizeF capsuleSize(const ButtonLabel& label) const;
    // Room beyond the capsule for its shadow at its largest, on every side.
    static qreal shadowRoom();
    // The light as drawn at `sheen`, in the capsule's coordinates (clipped to the capsule when painted).
    static QRectF sheenRect(const QRectF& capsule, qreal sheen);

    void paint(QPainter& painter, const QRectF& capsule, const ButtonLabel& label, const State& state) const;
};
