/*
 * Draws one pressable card and keeps its look in step with its content, the pointer and two
 * motions: the inherited hover progress and the m_activeProgress spring. look() folds these into
 * one ModeCardLook, which the background, border, key cap and shadow all read, so they agree at
 * each instant. setContent() replaces the content and starts the active motion when that flag
 * flips. The shadow lies outside the card and is painted by another widget through paintShadow(),
 * so a change that affects it needs shadowChanged() as well as update().
 */
#include "menubar/ModeCard.h"

#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Layer.h"
#include "look/Mix.h"
#include "look/ModeTile.h"
#include "look/ModeTitleLines.h"
#include "look/Theme.h"

#include <QPainter>
#include <QtMath>

namespace m = Metrics::modeCard;

ModeCardLook ModeCardLook::at(qreal hover, qreal activeProgress, bool active, bool busy, bool hasShortcut) {
    const qreal h = qBound(0.0, hover, 1.0);
    // The active spring overshoots; the look may follow it a little past its ends, but never below zero.
    const qreal a = qMax(0.0, activeProgress);
    // The values follow the field order of ModeCardLook, so the two must change together. Hover
    // sets the starting point and the active progress mixes away from it: a hovered inactive card
    // has glass 0.1 and a border of 0.8 at opacity 0.6, a fully active one 0.22 and 1.4 at opacity
    // 1, hovered or not. A busy active card is not dimmed.
    return {
        qMax(0.0, mix(m::glassHoverOpacity * h, m::glassActiveOpacity, a)),
        qMax(0.0, mix(m::borderHoverWidth * h, m::borderActiveWidth, a)),
        qBound(0.0, mix(m::borderRestOpacity, 1.0, a), 1.0),
        qBound(0.0, m::shadowOpacity * a, 1.0),
        busy && !active ? m::busyOpacity : 1.0,
        hasShortcut ? mix(m::keyCapFillOpacity, m::keyCapFillHoverOpacity, h) : 0.0,
        h,
    };
}

// The spring's start value reads m_content, not `content`, which has been moved from by then. This
// relies on m_content being declared before m_activeProgress.
ModeCard::ModeCard(const platform::Workspace& workspace, Content content, bool forceHover,
                   std::function<void()> action, QWidget* parent)
    : PressScaleButton(PressScaleStyle{m::pressedScale}, parent), m_content(std::move(content)),
      m_forceHover(forceHover), m_action(std::move(action)),
      m_activeProgress(Theme::bouncySpring, this, m_content.active ? 1 : 0), m_miniDock(workspace, this) {
    // Painting takes the first tint for the glass and the last for the shadow without checking, so
    // the list must never be empty.
    Q_ASSERT_X(!m_content.tint.isEmpty(), "ModeCard", "a card needs at least one tint colour");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Being disabled is what blocks a busy card: a click does not reach it, and press() passes
    // isEnabled() on for presses that come by key.
    setEnabled(!m_content.busy);
    m_miniDock.setItems(m_content.items);
    // Not animated, so a card made with forceHover appears with its icons already risen.
    m_miniDock.setHover(isHoveredLook(), false);
    connect(&m_activeProgress, &SpringAnimation::valueChanged, this, [this] {
        update();
        emit shadowChanged();
    });
    connect(&m_miniDock, &MiniDock::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
    updateAccessibleName();
}

void ModeCard::setContent(const Content& content, bool animated) {
    Q_ASSERT_X(!content.tint.isEmpty(), "ModeCard", "a card needs at least one tint colour");
    // Compared before m_content is overwritten. When the flag is unchanged the spring is left
    // alone, so a motion under way is not restarted by new content.
    const bool activeChanged = content.active != m_content.active;
    m_content = content;
    if (activeChanged) m_activeProgress.animateTo(content.active ? 1 : 0, animated);
    setEnabled(!content.busy);
    m_miniDock.setItems(content.items);
    updateAccessibleName();
    update();
    emit shadowChanged();
}

qreal ModeCard::hoverAmount() const {
    return m_forceHover ? 1.0 : hoverProgress();
}

ModeCardLook ModeCard::look() const {
    return ModeCardLook::at(hoverAmount(), m_activeProgress.value(), m_content.active, m_content.busy,
                            !m_content.shortcut.isEmpty());
}

bool ModeCard::press() {
    return ModeTile::press(m_content.active, isEnabled(), m_action);
}

void ModeCard::hoverChanged(bool) {
    // Uses the combined look, not the argument, so the icons stay up under forceHover when the
    // pointer leaves.
    m_miniDock.setHover(isHoveredLook());
}

bool ModeCard::hitButton(const QPoint& pos) const {
    // The corners outside the rounded outline do not take clicks.
    return roundedRect(rect(), m::radius).contains(pos);
}

qreal ModeCard::focusRingRadius() const {
    return m::radius;
}

void ModeCard::updateAccessibleName() {
    setAccessibleName(ModeTile::accessibleText(m_content.title, m_content.subtitle, m_content.active));
}

namespace {
// The row's width without its text column: the insets, the glyph, the mini Dock, the key cap and the
// three gaps between the four.
constexpr qreal fixedWidth =
    2 * m::insetHorizontal + m::glyphSize + Metrics::miniDock::width + m::keyCapSize + 3 * m::spacing;
} // namespace

QSize ModeCard::sizeHint() const {
    // The fixed parts add up to 22 + 32 + 135 + 18 + 30 = 237, so the preferred width is 357 and
    // the minimum 277.
    return {qCeil(fixedWidth + m::textPreferredWidth), qCeil(m::height)};
}

QSize ModeCard::minimumSizeHint() const {
    return {qCeil(fixedWidth + m::textMinimumWidth), qCeil(m::height)};
}

QRectF ModeCard::glyphRect() const {
    const QRectF area = rect();
    return {area.left() + m::insetHorizontal, area.center().y() - m::glyphSize / 2, m::glyphSize,
            m::glyphSize};
}

QRectF ModeCard::keyCapRect() const {
    // Converted to QRectF because its right edge is left plus width, while QRect::right() is one
    // less.
    const QRectF area = rect();
    return {area.right() - m::insetHorizontal - m::keyCapSize, area.center().y() - m::keyCapSize / 2,
            m::keyCapSize, m::keyCapSize};
}

QRectF ModeCard::miniDockRect() const {
    const QSizeF size = MiniDock::size();
    const QRectF key = keyCapRect();
    return {key.left() - m::spacing - size.width(), rect().center().y() - size.height() / 2, size.width(),
            size.height()};
}

QRectF ModeCard::textRect() const {
    // The text gets what the other parts leave. In a card 357 wide the key cap starts at 328 and
    // the mini Dock at 183, so the text runs from 53 to 173, the preferred 120. In a card too
    // narrow for the rest the width stops at 0.
    const qreal left = glyphRect().right() + m::spacing;
    const qreal right = miniDockRect().left() - m::spacing;
    return {left, 0, qMax(0.0, right - left), qreal(height())};
}

qreal ModeCard::shadowRoom() {
    return blurMargin(m::shadowRadius) + m::shadowOffsetY;
}

void ModeCard::paintShadow(QPainter& painter, const QRectF& cardRect) const {
    const ModeCardLook l = look();
    if (l.shadowOpacity <= 0 || !isVisible()) return;
    // The card's own opacity is included so that the shadow dims together with a busy card.
    const qreal opacity = l.opacity * l.shadowOpacity;
    // Shared by both branches below. The leading :: in it picks the free function, which this
    // member's name would otherwise hide.
    const auto shadow = [&](QPainter& target) {
        ::paintShadow(target, roundedRect(cardRect, m::radius), m_content.tint.last(), m::shadowRadius,
                      QPointF(0, m::shadowOffsetY));
    };
    if (!m_edgeFade) {
        painter.save();
        painter.setOpacity(painter.opacity() * opacity);
        shadow(painter);
        painter.restore();
        return;
    }
    QBrush mask(*m_edgeFade);
    // The ramp is in the card's coordinates but this painter works in the other widget's. For a
    // card standing at y = 60, the ramp's y = 0 has to land on 60.
    mask.setTransform(QTransform::fromTranslate(cardRect.left(), cardRect.top()));
    const qreal room = shadowRoom();
    // The layer is larger than the card by the shadow's room, or the blur would be cut off at the
    // card's edge.
    paintAsMaskedLayer(painter, cardRect.adjusted(-room, -room, room, room), opacity, mask, shadow);
}

void ModeCard::setEdgeFade(const std::optional<QLinearGradient>& fade) {
    if (fade == m_edgeFade) return;
    m_edgeFade = fade;
    update();
    emit shadowChanged();
}

void ModeCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A busy card fades as a whole: its glyph and texts do not let the glass under them show through.
    const auto button = [this](QPainter& layer) { paintButton(layer); };
    if (m_edgeFade)
        paintAsMaskedLayer(p, rect(), look().opacity, *m_edgeFade, button);
    else
        paintAsLayer(p, size(), look().opacity, button);
}

void ModeCard::paintBackground(QPainter& painter, const QRectF& card) {
    paintGlass(painter, roundedRect(card, m::radius), m_content.tint.first(), look().glassTintOpacity,
               GlassInteraction{hoverAmount(), pressProgress()});
}

void ModeCard::paintLabel(QPainter& painter, const QRectF&) {
    paintGlyphDisc(painter, glyphRect(), m_content.glyph, m_activeProgress.value());
    paintText(painter);
    m_miniDock.paint(painter, miniDockRect(), palette());
    paintKeyCap(painter, look());
}

void ModeCard::paintOverlay(QPainter& painter, const QRectF& card) {
    const ModeCardLook look = this->look();
    if (look.borderWidth <= 0) return;
    // The border lies inside the edge: its path is inset by half the line.
    const qreal half = look.borderWidth / 2;
    // At the active width of 1.4 the path moves in by 0.7 and its radius drops from 14 to 13.3, so
    // the line's outer edge follows the card's outline.
    const QRectF inner = card.adjusted(half, half, -half, -half);
    const QPainterPath border = roundedRect(inner, m::radius - half);
    painter.save();
    painter.setOpacity(painter.opacity() * look.borderOpacity);
    QLinearGradient gradient = Theme::leadingToTrailing(m_content.tint);
    // Logical mode makes the two points below count in the painter's coordinates, so the tints run
    // from the card's left edge to its right.
    gradient.setCoordinateMode(QGradient::LogicalMode);
    gradient.setStart(card.left(), card.center().y());
    gradient.setFinalStop(card.right(), card.center().y());
    painter.setPen(QPen(QBrush(gradient), look.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(border);
    painter.restore();
}

void ModeCard::paintText(QPainter& painter) const {
    const QRectF column = textRect();
    const ModeTitleLines lines{.title = m_content.title,
                               .subtitle = m_content.subtitle,
                               .activeColour = m_content.tint.first(),
                               .activeProgress = m_activeProgress.value(),
                               .titleSize = m::titleSize,
                               .secondLineSize = m::subtitleSize,
                               .spacing = m::textSpacing};
    lines.paint(painter, palette(), column.left(), column.center().y(), column.width());
}

void ModeCard::paintKeyCap(QPainter& painter, const ModeCardLook& look) const {
    const QRectF cap = keyCapRect();
    const QColor primary = Theme::primary(palette());
    painter.save();
    // Without a shortcut this opacity is 0 and the text is skipped too, so nothing is drawn;
    // keyCapRect() still holds the place, which keeps the columns of all cards aligned.
    if (look.keyCapFillOpacity > 0) {
        painter.fillPath(roundedRect(cap, m::keyCapRadius),
                         Theme::withOpacity(primary, look.keyCapFillOpacity));
    }
    if (!m_content.shortcut.isEmpty()) {
        const QColor secondary = Theme::secondary(palette());
        painter.setFont(Theme::roundedFont(m::keyCapTextSize, QFont::Bold));
        painter.setPen(mix(secondary, primary, look.keyTextPrimary));
        // The cap has room for one character, so a longer shortcut shows only its first.
        painter.drawText(cap, Qt::AlignCenter, m_content.shortcut.left(1));
    }
    painter.restore();
}
