/*
 * Draws a mode's round glyph, through a free painting function and a widget built on it. The
 * widget holds a disc description and a spring. A new symbol or tint repaints it directly, while a
 * change of the active state only moves the spring, whose value signal brings the repaints. Each
 * paint passes the spring's current value on as the strength of the active glow.
 */
#include "look/ModeGlyph.h"

#include "look/Blur.h"
#include "look/Metrics.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace m = Metrics::modeGlyph;

// The tint's colour list must not be empty, as its first entry becomes the glow.
GlyphDisc GlyphDisc::forMode(QString symbol, ModeTint tint) {
    const QList<QColor> colors = ModeTints::colors(tint);
    return {std::move(symbol), m::symbolFactor, colors, colors.front()};
}

// Twice the active glow's sigma, rounded up to a whole number because the widget uses it as
// integer margins.
qreal glyphShadowRoom() {
    return std::ceil(2 * m::shadowActiveRadius * Metrics::blurSigmaPerRadius);
}

void paintGlyphDisc(QPainter& painter, const QRectF& disc, const GlyphDisc& glyph, qreal active) {
    Q_ASSERT_X(!glyph.colors.isEmpty(), "paintGlyphDisc", "a glyph needs at least one colour");
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(disc);

    // The two glows are blurred once each and blended, so an animated change reuses both.
    const qreal a = qBound(0.0, active, 1.0);
    // The painter's own opacity is a factor of both glows, so a caller's fade carries through: at
    // 0.5 with `a` at 0.25 they get 0.375 and 0.125. The bound on `a` keeps a spring's overshoot
    // from making 1 - a negative.
    const qreal base = painter.opacity();
    painter.setOpacity(base * (1 - a));
    paintShadow(painter, circle, Theme::withOpacity(glyph.glow, m::shadowOpacity), m::shadowRadius);
    painter.setOpacity(base * a);
    paintShadow(painter, circle, Theme::withOpacity(glyph.glow, m::shadowActiveOpacity),
                m::shadowActiveRadius);
    // Without this the disc and symbol would take the active glow's opacity and vanish while
    // inactive.
    painter.setOpacity(base);

    painter.fillPath(circle, Theme::topLeadingToBottomTrailing(glyph.colors));

    const qreal symbolSize = disc.width() * glyph.symbolFactor;
    const QPainterPath symbol =
        Symbols::path(glyph.symbol, symbolSize, QFont::Bold).translated(disc.center());
    paintShadow(painter, symbol, Theme::withOpacity(Qt::black, m::symbolShadowOpacity), m::symbolShadowRadius,
                QPointF(0, m::symbolShadowOffsetY));
    painter.fillPath(symbol, Qt::white);
    painter.restore();
}

ModeGlyph::ModeGlyph(QString symbol, ModeTint tint, qreal size, bool active, QWidget* parent)
    : ModeGlyph(GlyphDisc::forMode(std::move(symbol), tint), size, active, parent) {}

// The spring starts at the given state, so a glyph created active shows its full glow without
// animating in.
ModeGlyph::ModeGlyph(GlyphDisc glyph, qreal size, bool active, QWidget* parent)
    : QWidget(parent), m_glyph(std::move(glyph)), m_size(size), m_active(active),
      m_activeProgress(Theme::bouncySpring, this, active ? 1 : 0) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    const int room = int(glyphShadowRoom());
    setContentsMargins(room, room, room, room);
    connect(&m_activeProgress, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ModeGlyph::setSymbol(const QString& symbol) {
    if (m_glyph.symbol == symbol) return;
    m_glyph.symbol = symbol;
    update();
}

// No tint is stored, so the colours tell whether anything changes. A change replaces the whole
// disc, its symbol factor and glow included.
void ModeGlyph::setTint(ModeTint tint) {
    const GlyphDisc disc = GlyphDisc::forMode(m_glyph.symbol, tint);
    if (disc.colors == m_glyph.colors) return;
    m_glyph = disc;
    update();
}

// `m_active` changes at once: isActive() gives the new state while the glow is still moving.
void ModeGlyph::setActive(bool active, bool animated) {
    if (m_active == active) return;
    m_active = active;
    m_activeProgress.animateTo(active ? 1 : 0, animated);
}

QRectF ModeGlyph::discRect() const {
    const QRectF area = contentsRect();
    return {area.center().x() - m_size / 2, area.center().y() - m_size / 2, m_size, m_size};
}

QSize ModeGlyph::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int side = int(std::ceil(m_size));
    return {side + margins.left() + margins.right(), side + margins.top() + margins.bottom()};
}

void ModeGlyph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintGlyphDisc(p, discRect(), m_glyph, m_activeProgress.value());
}
