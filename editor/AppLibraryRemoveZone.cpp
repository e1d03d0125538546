/*
 * Paints a tinted panel with a dashed border and a centred symbol and label, its opacity following
 * a spring between 0 and 1. present() sets the spring's target, and the spring's value changes
 * then drive both repainting and visibility. The widget starts hidden and stays visible through a
 * fade out until the value has almost reached 0.
 */
#include "editor/AppLibraryRemoveZone.h"

#include "editor/AppLibraryLayout.h"
#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

namespace am = Metrics::appLibrary;

AppLibraryRemoveZone::AppLibraryRemoveZone(QWidget* parent)
    : QWidget(parent), m_shown(Theme::quickSpring, this) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    connect(&m_shown, &SpringAnimation::valueChanged, this, [this] {
        // The target keeps the zone visible at the start of a fade in, when the value is still
        // near 0 and would hide it.
        setVisible(m_shown.value() > 0.001 || m_shown.target() > 0);
        update();
    });
}

void AppLibraryRemoveZone::present(bool shown, const std::optional<Spring>& animation) {
    const bool animated = animation && !motionReduced();
    // The spring is taken over even when reduced motion makes this change a jump; without one, the
    // previous spring stays.
    if (animation) m_shown.setSpring(*animation);
    if (shown) {
        raise();
        setVisible(true);
    }
    m_shown.animateTo(shown ? 1 : 0, animated);
    // For a jump, visibility is set directly and does not depend on a value change being reported.
    if (!animated) setVisible(shown);
}

void AppLibraryRemoveZone::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacity());
    const QColor red(Qt::red);
    // Stroked inside the shape: the path runs half a line width in from the zone's edge.
    const QRectF zone =
        QRectF(rect()).adjusted(am::removeInset, am::removeInset, -am::removeInset, -am::removeInset);
    p.fillPath(roundedRect(zone, am::removeRadius), Theme::withOpacity(red, am::removeFillOpacity));
    const qreal half = am::removeBorderWidth / 2;
    QPen pen(Theme::withOpacity(red, am::removeBorderOpacity), am::removeBorderWidth);
    // QPen counts dashes in pen widths: 8 and 6 pixels at width 2 become 4 and 3.
    pen.setDashPattern({am::removeDashOn / am::removeBorderWidth, am::removeDashOff / am::removeBorderWidth});
    // The radius shrinks by the same half width, so the stroke's outer edge keeps to the corners
    // of the fill.
    p.strokePath(roundedRect(zone.adjusted(half, half, -half, -half), am::removeRadius - half), pen);

    const QFont font = Theme::systemFont(am::removeTextSize, QFont::DemiBold);
    const QString text = QStringLiteral("Suelta para quitar del modo");
    const QFontMetricsF metrics(font);
    const qreal symbolGap = am::removeTextSize * Metrics::symbol::labelSpacing;
    // Symbol, gap and text are measured as one run, so that they are centred together.
    const qreal width = am::removeTextSize + symbolGap + metrics.horizontalAdvance(text);
    const QPointF start(zone.center().x() - width / 2, zone.center().y());
    Symbols::paint(p, start + QPointF(am::removeTextSize / 2, 0), u"minus.circle.fill", am::removeTextSize,
                   QFont::DemiBold, red);
    p.setFont(font);
    p.setPen(red);
    p.drawText(QRectF(start.x() + am::removeTextSize + symbolGap, zone.top(), width, zone.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text);
}
