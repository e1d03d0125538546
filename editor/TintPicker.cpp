/*
 * Draws a row of tint circles and turns clicks and arrow keys into a choice. Both inputs end in
 * pick(), which stores the tint through setTint() and then announces it. setTint() only retargets
 * one spring per swatch; each spring's value change requests a repaint, and paintEvent() reads the
 * current values to size and decorate the circles. Painting, hit testing and the accessibility
 * children share swatchRect(), so they agree on where a swatch is.
 */
#include "editor/TintPicker.h"

#include "look/Blur.h"
#include "look/FocusRing.h"
#include "look/KeyboardNavigation.h"
#include "look/Theme.h"
#include "platform/Platform.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace m = Metrics::tintPicker;

namespace {
// The position in allCases is also the index into m_selection and m_anchors and the place in the
// row, so all three must keep that order.
int indexOf(ModeTint tint) {
    return int(std::find(ModeTints::allCases.begin(), ModeTints::allCases.end(), tint) -
               ModeTints::allCases.begin());
}
} // namespace

TintPicker::TintPicker(ModeTint tint, QWidget* parent) : QWidget(parent), m_tint(tint) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setContentsMargins(m::room, m::room, m::room, m::room);
    setFocusPolicy(Qt::StrongFocus);
    for (int i = 0; i < 6; ++i) {
        m_selection[i] = std::make_unique<SpringAnimation>(Theme::bouncySpring, this,
                                                           ModeTints::allCases[i] == tint ? 1 : 0);
        connect(m_selection[i].get(), &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        m_anchors[i] = new QWidget(this);
        m_anchors[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_anchors[i]->setAccessibleName(accessibilityLabel(ModeTints::allCases[i]));
    }
    placeSwatchAnchors();
}

void TintPicker::placeSwatchAnchors() {
    for (int i = 0; i < 6; ++i)
        m_anchors[i]->setGeometry(swatchRect(ModeTints::allCases[i]).toAlignedRect());
}

void TintPicker::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSwatchAnchors();
}

void TintPicker::setTint(ModeTint tint, bool animated) {
    if (m_tint == tint) return;
    m_tint = tint;
    for (int i = 0; i < 6; ++i)
        m_selection[i]->animateTo(ModeTints::allCases[i] == tint ? 1 : 0, animated && !motionReduced());
    // The focus ring follows m_tint directly, not a spring, so it needs this repaint to move.
    update();
}

QString TintPicker::accessibilityLabel(ModeTint tint) {
    return ModeTints::rawValue(tint);
}

qreal TintPicker::selection(ModeTint tint) const {
    return m_selection[indexOf(tint)]->value();
}

QRectF TintPicker::swatchRect(ModeTint tint) const {
    const QRectF area = contentsRect();
    // With a left edge of 8, the third swatch starts at 8 + 2 * (16 + 7) = 54.
    const qreal x = area.left() + indexOf(tint) * (m::swatchSize + m::spacing);
    return {x, area.center().y() - m::swatchSize / 2, m::swatchSize, m::swatchSize};
}

// Six swatches and five gaps make 131, and room on both sides gives 147 by 32.
QSize TintPicker::sizeHint() const {
    const qreal width = 6 * m::swatchSize + 5 * m::spacing;
    return {int(std::ceil(width)) + 2 * m::room, int(std::ceil(m::swatchSize)) + 2 * m::room};
}

void TintPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (ModeTint tint : ModeTints::allCases) {
        // The whole resting square counts, corners included; the gaps and the grown rim do not.
        if (!swatchRect(tint).contains(event->position())) continue;
        pick(tint);
        return;
    }
}

void TintPicker::pick(ModeTint tint) {
    // Stored before the signal, so a listener that sets the same tint back hits the early return
    // in setTint().
    setTint(tint);
    emit tintPicked(tint);
    platform::performHaptic(platform::HapticPattern::alignment);
}

void TintPicker::keyPressEvent(QKeyEvent* event) {
    const auto tap = [this](qsizetype next) { pick(ModeTints::allCases[size_t(next)]); };
    if (!KeyboardNavigation::pressNeighbour(*event, indexOf(m_tint), qsizetype(ModeTints::allCases.size()),
                                            tap))
        QWidget::keyPressEvent(event);
}

void TintPicker::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QWidget::focusInEvent(event);
}

void TintPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (ModeTint tint : ModeTints::allCases) {
        const qreal selected = selection(tint);
        const QList<QColor> colors = ModeTints::colors(tint);
        const QRectF rest = swatchRect(tint);
        const qreal scale = 1 + (m::selectedScale - 1) * selected;
        const QSizeF size = rest.size() * scale;
        const QRectF rect(rest.center().x() - size.width() / 2, rest.center().y() - size.height() / 2,
                          size.width(), size.height());
        QPainterPath circle;
        circle.addEllipse(rect);
        // A bouncy spring can leave the range 0 to 1. The scale may follow it, but opacity and
        // ring width need the clamped value.
        const qreal shadow = std::clamp(selected, 0.0, 1.0);
        if (shadow > 0)
            paintShadow(p, circle, Theme::withOpacity(colors.first(), m::shadowOpacity * shadow),
                        m::shadowRadius);
        p.fillPath(circle, Theme::topLeadingToBottomTrailing(colors));
        const qreal ring = m::ringWidth * scale * shadow;
        if (ring > 0) {
            p.setPen(QPen(Qt::white, ring));
            p.setBrush(Qt::NoBrush);
            // A pen straddles its path, so insetting by half its width keeps the ring inside the
            // circle.
            p.drawEllipse(rect.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2));
        }
    }
    // Around the chosen swatch, the one the arrows move from.
    const QRectF chosen = swatchRect(m_tint);
    // Sized for the fully grown swatch, 16 * 1.2 + 2 * 2 = 23.2, so it stays steady while the
    // spring moves.
    const qreal side = m::swatchSize * m::selectedScale + 2 * m::focusRingGap;
    FocusRing::paintIfShown(
        p, *this, QRectF(chosen.center().x() - side / 2, chosen.center().y() - side / 2, side, side),
        side / 2);
}
