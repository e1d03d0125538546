/*
 * Draws the slider and handles its mouse input itself, leaving range, value and signals to
 * QSlider. Painting and hit testing share one geometry: knobCentre turns the position into a pixel
 * and positionAt turns a pixel back into a position. A press on the knob starts a drag that lasts
 * while isSliderDown() holds; move and release act only during it.
 */
#include "screens/TweakRowSlider.h"

#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace m = Metrics::tweakSlider;

TweakRowSlider::TweakRowSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
    setCursor(Qt::PointingHandCursor);
    setPageStep(m::pageStep);
}

QSize TweakRowSlider::sizeHint() const {
    // The extra 4 is the focus ring's gap of 2 above and below the knob.
    return QSize(QSlider::sizeHint().width(), int(m::knobSide) + 4);
}

// An ignored wheel event is passed on by Qt to the parent widget.
void TweakRowSlider::wheelEvent(QWheelEvent* event) {
    event->ignore();
}

// Inset by half a knob, so the knob stays inside the widget at either end.
qreal TweakRowSlider::trackLeft() const {
    return m::knobSide / 2;
}

qreal TweakRowSlider::trackRight() const {
    // In a widget narrower than the knob the track shrinks to length 0 instead of turning
    // negative.
    return qMax(trackLeft(), width() - m::knobSide / 2);
}

qreal TweakRowSlider::knobCentre() const {
    // Held as qreal so that the division below keeps its fraction; an empty range puts the knob at
    // the left end.
    const qreal span = maximum() - minimum();
    const qreal fraction = span > 0 ? (sliderPosition() - minimum()) / span : 0;
    return trackLeft() + fraction * (trackRight() - trackLeft());
}

int TweakRowSlider::positionAt(qreal x) const {
    const qreal length = trackRight() - trackLeft();
    if (length <= 0) return minimum();
    const qreal fraction = qBound(0.0, (x - trackLeft()) / length, 1.0);
    // In a widget 218 wide the track runs from 9 to 209, so x = 59 is a quarter of the way and
    // gives 25 in a range of 0 to 100.
    return minimum() + int(std::lround(fraction * (maximum() - minimum())));
}

void TweakRowSlider::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || maximum() <= minimum()) {
        event->ignore();
        return;
    }
    event->accept();
    const qreal x = event->position().x();
    const qreal offset = x - knobCentre();
    if (std::abs(offset) <= m::knobSide / 2) {
        // Grabbed 4 pixels right of its centre, the knob follows with its centre at the pointer's
        // x minus 4.
        m_grab = offset;
        setSliderDown(true);
        return;
    }
    // Not down: the step is an edit that ends at once, so the row writes it straight away.
    triggerAction(offset < 0 ? SliderPageStepSub : SliderPageStepAdd);
}

void TweakRowSlider::mouseMoveEvent(QMouseEvent* event) {
    if (!isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    setSliderPosition(positionAt(event->position().x() - m_grab));
}

void TweakRowSlider::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !isSliderDown()) {
        event->ignore();
        return;
    }
    event->accept();
    // The final position is set while the slider is still down, so whoever hears sliderReleased
    // reads where the drag ended.
    setSliderPosition(positionAt(event->position().x() - m_grab));
    setSliderDown(false);
}

void TweakRowSlider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m::disabledOpacity);
    const qreal cy = height() / 2.0;
    const qreal left = trackLeft();
    const qreal right = trackRight();
    const QRectF track(left, cy - m::trackHeight / 2, right - left, m::trackHeight);
    p.fillPath(capsule(track), Theme::withOpacity(Theme::primary(palette()), m::trackOpacity));
    const qreal knobX = knobCentre();
    const QRectF filled(left, track.top(), knobX - left, m::trackHeight);
    // At the minimum the knob's centre lies on the track's left end and there is nothing to fill.
    if (filled.width() > 0) p.fillPath(capsule(filled), Theme::accentGradient);
    const QRectF knob(knobX - m::knobSide / 2, cy - m::knobSide / 2, m::knobSide, m::knobSide);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, int(255 * m::knobShadowOpacity)));
    p.drawEllipse(knob.translated(0, 1));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    const qreal gap = m::focusRingGap;
    FocusRing::paintIfShown(p, *this, knob.adjusted(-gap, -gap, gap, gap), m::knobSide / 2 + gap);
}

void TweakRowSlider::focusInEvent(QFocusEvent* event) {
    // The reason for the focus goes to FocusRing, which paintEvent asks to draw the ring.
    FocusRing::focusedBy(*this, event->reason());
    QSlider::focusInEvent(event);
}
