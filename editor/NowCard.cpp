/*
 * Paints a clickable card from a tinted gradient, a label and an outline that strengthens under
 * the pointer. The mark and the chevron are pinned to the side insets, and the text gets whatever
 * lies between them. New content enters through setContent, which keeps the old name and restarts
 * the fade; the fade's value signal then repaints the card while both names are drawn over each
 * other. The wave asks for repaints too, but is switched on when the card is shown and off when it
 * is hidden.
 */
#include "editor/NowCard.h"

#include "editor/SidebarRules.h"
#include "look/Glass.h"
#include "look/OlaGlyph.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::nowCard;

// The fade starts at 1, so the first name stands at full strength without fading in.
NowCard::NowCard(QString name, QList<QColor> tint, std::function<void()> action, qreal cornerRadius,
                 QWidget* parent)
    : PressScaleButton(PressScaleStyle{m::pressedScale}, parent), m_name(std::move(name)),
      m_tint(std::move(tint)), m_action(std::move(action)), m_radius(cornerRadius),
      m_nameFade(Theme::smoothSpring, this, 1), m_wave(Metrics::ola::wavePeriod, this) {
    // Painting reads m_tint[0] and m_tint[1] directly, so two colours are a precondition here and
    // in setContent.
    Q_ASSERT_X(m_tint.size() >= 2, "NowCard", "the card needs two tint colours");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reads m_name because the name parameter has already been moved from.
    setAccessibleName(SidebarRules::nowText + ", " + m_name);
    connect(&m_nameFade, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&m_wave, &OlaWave::frame, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

// Only a different name fades; the tint changes at once. If a name arrives in mid-fade, the one
// that was fading in becomes the leaving name and the older one is dropped.
void NowCard::setContent(const QString& name, const QList<QColor>& tint, bool animated) {
    Q_ASSERT_X(tint.size() >= 2, "NowCard", "the card needs two tint colours");
    if (name != m_name) {
        // The old name must be saved before m_name is overwritten, and the fade put back to 0
        // before it runs to 1.
        m_previousName = m_name;
        m_name = name;
        m_nameFade.jumpTo(0);
        m_nameFade.animateTo(1, animated);
        setAccessibleName(SidebarRules::nowText + ", " + m_name);
    }
    m_tint = tint;
    update();
}

void NowCard::showEvent(QShowEvent*) {
    m_wave.setRunning(true);
}

void NowCard::hideEvent(QHideEvent*) {
    m_wave.setRunning(false);
}

QPainterPath NowCard::shape(const QRectF& rect) const {
    return roundedRect(rect, m_radius);
}

// Tests the rounded outline, so a press in the cut-off corners is not a click.
bool NowCard::hitButton(const QPoint& pos) const {
    return shape(rect()).contains(pos);
}

QRectF NowCard::focusRingRect() const {
    return QRectF(rect());
}

qreal NowCard::focusRingRadius() const {
    return m_radius;
}

QRectF NowCard::olaRect() const {
    return {m::inset, height() / 2.0 - m::olaHeight / 2, m::olaWidth, m::olaHeight};
}

QRectF NowCard::chevronRect() const {
    return {width() - m::inset - m::chevronSize, height() / 2.0 - m::chevronSize / 2, m::chevronSize,
            m::chevronSize};
}

// At a width of 200 the text runs from 12 + 30 + 12 = 54 to 200 - 12 - 10 - 12 = 166, so it is 112
// wide. A card too narrow for that gets a width of 0, not a negative one.
QRectF NowCard::textRect() const {
    const qreal left = olaRect().right() + m::spacing;
    const qreal right = chevronRect().left() - m::spacing;
    return {left, m::inset, qMax(0.0, right - left), height() - 2 * m::inset};
}

namespace {

QFont captionFont() {
    return Theme::systemFont(m::captionSize, QFont::DemiBold);
}
QFont nameFont() {
    return Theme::systemFont(m::nameSize, QFont::DemiBold);
}

} // namespace

// The width allows a flat 100 for the text, giving 188 whatever the name; longer names are elided
// when painted.
QSize NowCard::sizeHint() const {
    const qreal text =
        QFontMetricsF(captionFont()).height() + m::textSpacing + QFontMetricsF(nameFont()).height();
    const qreal face = qMax(m::olaHeight, text);
    return {qCeil(2 * m::inset + m::olaWidth + 2 * m::spacing + m::chevronSize + 100),
            qCeil(face + 2 * m::inset)};
}

void NowCard::paintBackground(QPainter& painter, const QRectF& rect) {
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0, Theme::withOpacity(m_tint[0], m::fillStartOpacity));
    fill.setColorAt(1, Theme::withOpacity(m_tint[1], m::fillEndOpacity));
    painter.fillPath(shape(rect), fill);
}

void NowCard::paintOverlay(QPainter& painter, const QRectF& rect) {
    const qreal hover = qBound(0.0, hoverProgress(), 1.0);
    // A pen straddles its path, so the path moves in by half the stroke to keep the line inside
    // the card. The radius shrinks by the same half to stay parallel to the edge.
    const qreal half = m::strokeWidth / 2;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(
        Theme::withOpacity(m_tint[0], m::strokeOpacity + (m::strokeHoverOpacity - m::strokeOpacity) * hover),
        m::strokeWidth));
    painter.drawPath(roundedRect(rect.adjusted(half, half, -half, -half), m_radius - half));
    painter.restore();
}

void NowCard::paintLabel(QPainter& painter, const QRectF&) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::leadingToTrailing({m_tint[0], m_tint[1]}));
    painter.drawPath(OlaGlyph{m_wave.lifts(), Metrics::ola::brandRaisedTile}.path(olaRect()));

    const QRectF column = textRect();
    const QFont caption = captionFont();
    const QFont name = nameFont();
    const QFontMetricsF captionMetrics(caption);
    const QFontMetricsF nameMetrics(name);
    // Caption and name are centred as one block, the name placed from the caption's bottom edge.
    const qreal block = captionMetrics.height() + m::textSpacing + nameMetrics.height();
    const QRectF captionLine(column.left(), column.center().y() - block / 2, column.width(),
                             captionMetrics.height());
    const QRectF nameLine(column.left(), captionLine.bottom() + m::textSpacing, column.width(),
                          nameMetrics.height());
    painter.setFont(caption);
    painter.setPen(Theme::secondary(palette()));
    painter.drawText(captionLine, Qt::AlignLeft | Qt::AlignVCenter, SidebarRules::nowText);

    painter.setFont(name);
    painter.setPen(Theme::primary(palette()));
    // Bounded because the value is used as an opacity. At 0.25 the old name is drawn at 0.75 and
    // the new one at 0.25, each multiplied by the opacity the painter came with.
    const qreal fade = qBound(0.0, m_nameFade.value(), 1.0);
    const qreal base = painter.opacity();
    if (fade < 1 && !m_previousName.isEmpty()) {
        painter.setOpacity(base * (1 - fade));
        painter.drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(m_previousName, Qt::ElideRight, column.width()));
    }
    painter.setOpacity(base * fade);
    painter.drawText(nameLine, Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(m_name, Qt::ElideRight, column.width()));
    painter.setOpacity(base);

    // Only the drawn symbol moves, by up to 2; chevronRect stays put, so the text does not reflow
    // on hover.
    const qreal shift = m::chevronHoverShift * qBound(0.0, hoverProgress(), 1.0);
    Symbols::paint(painter, chevronRect().center() + QPointF(shift, 0), QStringLiteral("chevron.right"),
                   m::chevronSize, QFont::Bold, QBrush(Theme::tertiary(palette())));
    painter.restore();
}
