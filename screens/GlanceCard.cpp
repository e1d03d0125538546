/*
 * Draws a clickable glass card with a symbol, a value, a label and a detail stacked from top to
 * bottom. The font helpers and the wrapping code serve both measuring and painting, so the height
 * reported to the layout follows the same line breaks that are later drawn. Hover progress drives
 * the tint and the lift, while a separate animation from 0 to 1 blends an old value into a new
 * one. Both animations only ask for repaints; painting reads their current values.
 */
#include "screens/GlanceCard.h"

#include "look/Glass.h"
#include "look/Symbols.h"
#include "look/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace m = Metrics::glanceCard;

namespace {

// Room kept above the card for its lift under the pointer.
constexpr int liftRoom = int(m::hoverLift + 0.999);

QFont valueFont() {
    return Theme::roundedFont(m::valueSize, QFont::Bold);
}
QFont labelFont() {
    return Theme::systemFont(m::labelSize, QFont::DemiBold);
}
QFont detailFont() {
    return Theme::systemFont(m::detailSize);
}

} // namespace

GlanceCard::GlanceCard(QString value, QString label, QString detail, QString symbol,
                       std::function<void()> action, QWidget* parent)
    : PressScaleButton(PressScaleStyle{m::pressedScale}, parent), m_value(std::move(value)),
      m_label(std::move(label)), m_detail(std::move(detail)), m_symbol(std::move(symbol)),
      m_action(std::move(action)), m_bounce(this), m_valueChange(Theme::smoothSpring, this, 1) {
    // As tall as its width needs at least; a row makes it as tall as its tallest card, so they line up.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
    // The top margin is int(2 + 0.999) = 2 pixels, kept out of the card's rectangle so that the
    // raised card still has widget area to draw in.
    setContentsMargins(0, liftRoom, 0, 0);
    setAccessibleName(m_value + QLatin1Char(' ') + m_label);
    setAccessibleDescription(m_detail);
    connect(&m_bounce, &SymbolBounce::changed, this, qOverload<>(&QWidget::update));
    connect(&m_valueChange, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // An empty action is allowed; the click then runs nothing here.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

// The old text must be saved before it is overwritten, and progress must jump to 0 before it heads
// for 1, or the roll would not start from the old value. A change in the middle of a roll makes
// the value then rolling in the old one. The height does not depend on the value, so no new layout
// is asked for.
void GlanceCard::setValue(const QString& value, bool animated) {
    if (m_value == value) return;
    m_previousValue = m_value;
    m_value = value;
    setAccessibleName(m_value + QLatin1Char(' ') + m_label);
    m_valueChange.jumpTo(0);
    m_valueChange.animateTo(1, animated);
    update();
}

void GlanceCard::setLabel(const QString& label) {
    if (m_label == label) return;
    m_label = label;
    setAccessibleName(m_value + QLatin1Char(' ') + m_label);
    // The label's line count enters heightForWidth(), so the layout has to ask for the height
    // again.
    updateGeometry();
    update();
}

qreal GlanceCard::tintOpacity() const {
    return m::hoverTintOpacity * qBound(0.0, hoverProgress(), 1.0);
}

qreal GlanceCard::lift() const {
    return m::hoverLift * hoverProgress();
}

void GlanceCard::hoverChanged(bool) {
    m_bounce.play();
}

QStringList GlanceCard::wrapped(const QString& text, const QFont& font, qreal width, int lines) {
    QStringList result;
    if (text.isEmpty() || lines <= 0) return result;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int lastStart = 0;
    int end = 0;
    while (result.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // A card narrower than its two margins gives a negative width; lines are laid out at least
        // 1 wide.
        line.setLineWidth(qMax(1.0, width));
        // Kept so that, when text remains after the last permitted line, that line can be rebuilt
        // from its own start through to the end of the text.
        lastStart = line.textStart();
        end = line.textStart() + line.textLength();
        result.append(text.mid(lastStart, line.textLength()).trimmed());
    }
    layout.endLayout();
    // Text is left over: the last line takes all of it and is cut with an ellipsis.
    if (end < text.size() && !result.isEmpty())
        result.last() = QFontMetricsF(font).elidedText(text.mid(lastStart).trimmed(), Qt::ElideRight, width);
    return result;
}

QStringList GlanceCard::detailLines() const {
    return wrapped(m_detail, detailFont(), cardRect().width() - 2 * m::margin, m::detailLines);
}

// Takes the full card width and removes the margins itself, 220 leaving 188 for text, so a height
// can be worked out for a width the card does not have yet.
QStringList GlanceCard::labelLines(qreal width) const {
    return wrapped(m_label, labelFont(), width - 2 * m::margin, m::labelLines);
}

QStringList GlanceCard::labelLines() const {
    return labelLines(cardRect().width());
}

// Besides the fonts' heights this adds 15 for the symbol, 18 for three gaps and 32 for the
// margins, then the lift room after rounding up. An empty label still counts as one line, and the
// detail reserves both its lines however short it is.
int GlanceCard::heightForWidth(int width) const {
    const qreal content = m::symbolSize + QFontMetricsF(valueFont()).height() +
                          qMax<qsizetype>(1, labelLines(width).size()) * QFontMetricsF(labelFont()).height() +
                          m::detailLines * QFontMetricsF(detailFont()).lineSpacing() + 3 * m::spacing;
    return qCeil(content + 2 * m::margin) + liftRoom;
}

QSize GlanceCard::sizeHint() const {
    return {qCeil(m::preferredWidth), heightForWidth(qCeil(m::preferredWidth))};
}

QSize GlanceCard::minimumSizeHint() const {
    return {qCeil(m::minWidth), sizeHint().height()};
}

QRectF GlanceCard::cardRect() const {
    return contentsRect();
}

// Tests the card at rest, not lifted, so the clickable area stays put during hover; points outside
// the rounded corners miss.
bool GlanceCard::hitButton(const QPoint& pos) const {
    return roundedRect(cardRect(), m::radius).contains(pos);
}

qreal GlanceCard::focusRingRadius() const {
    return m::radius;
}

void GlanceCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.translate(0, -lift());
    paintButton(p);
}

void GlanceCard::paintBackground(QPainter& painter, const QRectF& card) {
    paintGlass(painter, roundedRect(card, m::radius), Theme::deepViolet, tintOpacity());
}

void GlanceCard::paintLabel(QPainter& painter, const QRectF& card) {
    const QRectF content = card.adjusted(m::margin, m::margin, -m::margin, -m::margin);
    qreal y = content.top();

    painter.save();
    const qreal bounce = m_bounce.scale();
    const QPointF symbolCentre(content.left() + m::symbolSize / 2, y + m::symbolSize / 2);
    QLinearGradient fill = Theme::accentGradient;
    // Logical coordinates make the gradient span exactly the symbol's 15 units, from its left edge
    // to its right.
    fill.setCoordinateMode(QGradient::LogicalMode);
    fill.setStart(symbolCentre.x() - m::symbolSize / 2, symbolCentre.y());
    fill.setFinalStop(symbolCentre.x() + m::symbolSize / 2, symbolCentre.y());
    painter.translate(symbolCentre);
    painter.scale(bounce, bounce);
    painter.translate(-symbolCentre);
    Symbols::paint(painter, symbolCentre, m_symbol, m::symbolSize, QFont::DemiBold, fill);
    painter.restore();
    y += m::symbolSize + m::spacing;

    const QFont value = valueFont();
    const qreal valueHeight = QFontMetricsF(value).height();
    const QRectF valueLine(content.left(), y, content.width(), valueHeight);
    painter.save();
    // Keeps the rolling texts from showing over the symbol above or the label below.
    painter.setClipRect(valueLine.adjusted(0, 0, 0, 0));
    painter.setFont(value);
    painter.setPen(Theme::primary(palette()));
    const qreal t = qBound(0.0, m_valueChange.value(), 1.0);
    // Both fades multiply the opacity the painter arrived with, so a card drawn faded stays faded.
    const qreal base = painter.opacity();
    if (t < 1) {
        // Counting up: the old value leaves upwards while the new one rises into place.
        painter.setOpacity(base * (1 - t));
        painter.drawText(valueLine.translated(0, -m::valueRoll * valueHeight * t),
                         Qt::AlignLeft | Qt::AlignVCenter, m_previousValue);
    }
    painter.setOpacity(base * t);
    // With a value height of 40 and t at 0.25, the new text sits 18 below its place at a quarter
    // opacity, while the old one is 6 above at three quarters.
    painter.drawText(valueLine.translated(0, m::valueRoll * valueHeight * (1 - t)),
                     Qt::AlignLeft | Qt::AlignVCenter, m_value);
    painter.restore();
    y += valueHeight + m::spacing;

    const QFont label = labelFont();
    const qreal labelHeight = QFontMetricsF(label).height();
    painter.setFont(label);
    painter.setPen(Theme::primary(palette()));
    // Wraps at the same width as heightForWidth(), so the lines drawn match the lines measured.
    for (const QString& line : labelLines(card.width())) {
        painter.drawText(QRectF(content.left(), y, content.width(), labelHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += labelHeight;
    }
    y += m::spacing;

    const QFont detail = detailFont();
    const qreal lineHeight = QFontMetricsF(detail).lineSpacing();
    painter.setFont(detail);
    painter.setPen(Theme::secondary(palette()));
    for (const QString& line : wrapped(m_detail, detail, content.width(), m::detailLines)) {
        painter.drawText(QRectF(content.left(), y, content.width(), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}
