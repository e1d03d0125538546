#include "screens/HomeModeTile.h"

#include "engine/AppCatalog.h"
#include "look/AppIconView.h"
#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Layer.h"
#include "look/ModeTile.h"
#include "look/ModeTitleLines.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "platform/FrameTimer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QtMath>

namespace m = Metrics::homeModeTile;
namespace n = Metrics::newModeTile;

namespace {

// Room kept above the card for its lift under the pointer.
constexpr int liftRoom = int(m::hoverLift + 0.999);

QLinearGradient cornerToCorner(const QList<QColor>& colors, const QRectF& rect) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setStops(
        Theme::evenStops(colors.size() == 1 ? QList<QColor>{colors.first(), colors.first()} : colors));
    return gradient;
}

} // namespace

// One shown icon's arch: its own spring, started after its stagger.
struct HomeModeTile::Icon {
    SpringAnimation rise;
    platform::FrameTimer delay;
    Icon() : rise(Theme::bouncySpring) { delay.setSingleShot(true); }
};

HomeModeTile::HomeModeTile(const platform::Workspace& workspace, Content content,
                           std::function<void()> action, QWidget* parent)
    : PressScaleButton(PressScaleStyle{m::pressedScale}, parent), m_workspace(workspace),
      m_content(std::move(content)), m_action(std::move(action)),
      m_strip(HomeModeTileLook::strip(m_content.items)),
      m_activeProgress(Theme::bouncySpring, this, m_content.active ? 1 : 0) {
    Q_ASSERT_X(!m_content.tint.isEmpty(), "HomeModeTile", "a tile needs at least one tint colour");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setContentsMargins(0, liftRoom, 0, 0);
    setEnabled(!m_content.busy);
    setAccessibleName(ModeTile::accessibleText(m_content.title, m_content.subtitle, m_content.active));
    rebuildIcons();
    connect(&m_activeProgress, &SpringAnimation::valueChanged, this, [this] {
        update();
        emit shadowChanged();
    });
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
}

HomeModeTile::~HomeModeTile() = default;

void HomeModeTile::setContent(const Content& content, bool animated) {
    Q_ASSERT_X(!content.tint.isEmpty(), "HomeModeTile", "a tile needs at least one tint colour");
    const bool activeChanged = content.active != m_content.active;
    m_content = content;
    HomeModeTileLook::Strip strip = HomeModeTileLook::strip(content.items);
    const bool sameCount = strip.icons.size() == m_strip.icons.size();
    m_strip = std::move(strip);
    if (!sameCount) rebuildIcons();
    if (activeChanged) m_activeProgress.animateTo(content.active ? 1 : 0, animated);
    setEnabled(!content.busy);
    setAccessibleName(ModeTile::accessibleText(content.title, content.subtitle, content.active));
    update();
    emit shadowChanged();
}

void HomeModeTile::rebuildIcons() {
    m_icons.clear();
    for (qsizetype i = 0; i < m_strip.icons.size(); ++i) {
        auto icon = std::make_unique<Icon>();
        icon->rise.jumpTo(isHovered() ? 1 : 0);
        connect(&icon->rise, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
        SpringAnimation* rise = &icon->rise;
        connect(&icon->delay, &platform::FrameTimer::timeout, this,
                [this, rise] { rise->animateTo(isHovered() ? 1 : 0); });
        m_icons.push_back(std::move(icon));
    }
}

void HomeModeTile::hoverChanged(bool hovered) {
    const bool instant = motionReduced();
    for (std::size_t i = 0; i < m_icons.size(); ++i) {
        Icon& icon = *m_icons[i];
        icon.delay.stop();
        if (instant)
            icon.rise.jumpTo(hovered ? 1 : 0);
        else if (i == 0)
            icon.rise.animateTo(hovered ? 1 : 0);
        else
            icon.delay.start(std::chrono::milliseconds(m::archStaggerMs * int(i)));
    }
    emit shadowChanged();
}

void HomeModeTile::finishArch() {
    for (const auto& icon : m_icons) {
        icon->delay.stop();
        icon->rise.jumpTo(isHovered() ? 1 : 0);
    }
}

qreal HomeModeTile::archProgress(int index) const {
    if (index < 0 || std::size_t(index) >= m_icons.size()) return 0;
    return m_icons[std::size_t(index)]->rise.value();
}

HomeModeTileLook::Look HomeModeTile::look() const {
    return HomeModeTileLook::Look::at(hoverProgress(), m_activeProgress.value(), m_content.active,
                                      m_content.busy);
}

bool HomeModeTile::press() {
    return ModeTile::press(m_content.active, isEnabled(), m_action);
}

QRectF HomeModeTile::cardRect() const {
    return contentsRect();
}

QRectF HomeModeTile::glyphRect() const {
    const QRectF card = cardRect();
    return {card.left() + m::margin, card.top() + m::margin, m::glyphSize, m::glyphSize};
}

QRectF HomeModeTile::keyCapRect() const {
    const QRectF glyph = glyphRect();
    return {cardRect().right() - m::margin - m::keyCapSize, glyph.center().y() - m::keyCapSize / 2,
            m::keyCapSize, m::keyCapSize};
}

QRectF HomeModeTile::stripRect() const {
    const QRectF card = cardRect();
    return {card.left() + m::margin, glyphRect().bottom() + m::rowSpacing, card.width() - 2 * m::margin,
            m::iconSize + 2 * m::stripInsetVertical};
}

QRectF HomeModeTile::iconRect(int index) const {
    const QRectF strip = stripRect();
    const QRectF rest(strip.left() + m::stripInsetHorizontal + index * (m::iconSize + m::iconSpacing),
                      strip.top() + m::stripInsetVertical, m::iconSize, m::iconSize);
    const int count = int(m_strip.icons.size());
    const qreal hover = archProgress(index);
    const qreal scale = HomeModeTileLook::archScale(index, count, hover);
    const qreal lift = HomeModeTileLook::archLift(index, count, hover);
    const QSizeF size = rest.size() * scale;
    return {rest.center().x() - size.width() / 2, rest.bottom() - lift - size.height(), size.width(),
            size.height()};
}

qreal HomeModeTile::shadowRoom() {
    return blurMargin(m::shadowRadius) + m::shadowOffsetY;
}

QSize HomeModeTile::sizeHint() const {
    return {qCeil(Metrics::homeModeTile::margin * 2 + 300), qCeil(m::height) + liftRoom};
}

QSize HomeModeTile::minimumSizeHint() const {
    return {qCeil(2 * m::margin + m::glyphSize + m::keyCapSize + 2 * m::headerSpacing), sizeHint().height()};
}

bool HomeModeTile::hitButton(const QPoint& pos) const {
    return roundedRect(cardRect(), m::radius).contains(pos);
}

qreal HomeModeTile::focusRingRadius() const {
    return m::radius;
}

void HomeModeTile::paintShadow(QPainter& painter, const QRect& tileGeometry, const QRect& area) const {
    const HomeModeTileLook::Look l = look();
    if (l.shadowOpacity <= 0 || !isVisible()) return;
    const QRectF card = cardRect().translated(tileGeometry.topLeft()).translated(0, -l.lift);
    const QRectF shadow = card.translated(0, m::shadowOffsetY);
    const qreal margin = blurMargin(m::shadowRadius);
    // Whatever repaints the page under a tile (a ring's step, the band's drift) leaves a shadow it does
    // not reach alone.
    if (!shadow.adjusted(-margin, -margin, margin, margin).intersects(area)) return;
    const QColor colour = m_content.tint.last();
    const qreal dpr = targetPixelRatio(painter);
    QPointF at;
    // A rounded card's shadow depends on its size alone, so its size names it.
    const QImage* image = blurredImage(
        QStringLiteral("home-tile-shadow|%1").arg(colour.name(QColor::HexArgb)), shadow, m::shadowRadius, dpr,
        [shadow, colour](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(colour);
            p.drawPath(roundedRect(shadow, m::radius));
        },
        sharedBlurCache(), &at);
    if (!image) return;
    painter.save();
    painter.setOpacity(painter.opacity() * l.opacity * l.shadowOpacity);
    // At rest the shadow stands on whole pixels and is copied as it is; only a lifting card needs it
    // filtered between them.
    const QPointF device = painter.deviceTransform().map(at);
    const bool whole = painter.deviceTransform().type() <= QTransform::TxTranslate &&
                       device == QPointF(qRound(device.x()), qRound(device.y()));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !whole);
    painter.drawImage(at, *image);
    painter.restore();
}

void HomeModeTile::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const HomeModeTileLook::Look l = look();
    // A busy tile fades as a whole: its glyph and texts do not let the glass under them show through.
    paintAsLayer(p, size(), l.opacity, [this, &l](QPainter& layer) {
        layer.translate(0, -l.lift);
        paintButton(layer);
    });
}

void HomeModeTile::paintBackground(QPainter& painter, const QRectF& card) {
    paintGlass(painter, roundedRect(card, m::radius), m_content.tint.first(), look().glassTintOpacity,
               GlassInteraction{hoverProgress(), pressProgress()});
}

void HomeModeTile::paintLabel(QPainter& painter, const QRectF&) {
    paintGlyphDisc(painter, glyphRect(), m_content.glyph, m_activeProgress.value());
    paintText(painter);
    paintKeyCap(painter);
    paintStrip(painter);
}

void HomeModeTile::paintOverlay(QPainter& painter, const QRectF& card) {
    const HomeModeTileLook::Look l = look();
    if (l.borderWidth <= 0) return;
    // The border lies inside the edge: its path is inset by half the line.
    const qreal half = l.borderWidth / 2;
    painter.save();
    painter.setOpacity(painter.opacity() * l.borderOpacity);
    painter.setPen(QPen(QBrush(cornerToCorner(m_content.tint, card)), l.borderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(card.adjusted(half, half, -half, -half), m::radius - half));
    painter.restore();
}

void HomeModeTile::paintText(QPainter& painter) const {
    const QRectF glyph = glyphRect();
    const qreal left = glyph.right() + m::headerSpacing;
    const qreal right =
        m_content.shortcut.isEmpty() ? cardRect().right() - m::margin : keyCapRect().left() - m::keyCapGap;
    const qreal width = qMax(0.0, right - left);
    const ModeTitleLines lines{.title = m_content.title,
                               .subtitle = m_content.subtitle,
                               .activeColour = m_content.tint.first(),
                               .activeProgress = m_activeProgress.value(),
                               .titleSize = m::titleSize,
                               .secondLineSize = m::secondLineSize,
                               .spacing = m::textSpacing};
    lines.paint(painter, palette(), left, glyph.center().y(), width);
}

void HomeModeTile::paintKeyCap(QPainter& painter) const {
    if (m_content.shortcut.isEmpty()) return;
    const QRectF cap = keyCapRect();
    painter.save();
    painter.fillPath(roundedRect(cap, m::keyCapRadius),
                     Theme::withOpacity(Theme::primary(palette()), m::keyCapFillOpacity));
    painter.setFont(Theme::roundedFont(m::keyCapTextSize, QFont::Bold));
    painter.setPen(Theme::secondary(palette()));
    painter.drawText(cap, Qt::AlignCenter, m_content.shortcut);
    painter.restore();
}

void HomeModeTile::paintStrip(QPainter& painter) const {
    const QRectF strip = stripRect();
    painter.save();
    painter.fillPath(roundedRect(strip, m::stripRadius),
                     Theme::withOpacity(Theme::primary(palette()), m::stripFillOpacity));
    const int count = int(m_strip.icons.size());
    for (int i = 0; i < count; ++i) {
        const DockItem& item = m_strip.icons.at(i);
        AppIconView::paintIcon(painter, iconRect(i), m_workspace, item.path, item.bundleID,
                               Theme::primary(palette()));
    }
    if (m_strip.overflow) {
        const QRectF badge(strip.left() + m::stripInsetHorizontal + count * (m::iconSize + m::iconSpacing),
                           strip.top() + m::stripInsetVertical, m::iconSize, m::iconSize);
        painter.setFont(Theme::roundedFont(m::counterTextSize, QFont::Bold));
        painter.setPen(Theme::secondary(palette()));
        painter.drawText(badge, Qt::AlignCenter, m_strip.counterText());
    }
    painter.restore();
}

NewModeTile::NewModeTile(std::function<void()> action, QWidget* parent)
    : PressScaleButton(PressScaleStyle{n::pressedScale}, parent), m_action(std::move(action)),
      m_hoverLook(Theme::bouncySpring, this) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(title);
    connect(&m_hoverLook, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action) m_action();
    });
}

qreal NewModeTile::badgeRotation() const {
    return 90 * m_hoverLook.value();
}

qreal NewModeTile::circleOpacity() const {
    return n::circleOpacity + (n::circleHoverOpacity - n::circleOpacity) * m_hoverLook.value();
}

qreal NewModeTile::outlineOpacity() const {
    return qBound(0.0, n::outlineOpacity + (n::outlineHoverOpacity - n::outlineOpacity) * m_hoverLook.value(),
                  1.0);
}

void NewModeTile::hoverChanged(bool hovered) {
    m_hoverLook.animateTo(hovered ? 1 : 0);
}

bool NewModeTile::hitButton(const QPoint& pos) const {
    return roundedRect(rect(), m::radius).contains(pos);
}

QRectF NewModeTile::focusRingRect() const {
    return QRectF(rect());
}

qreal NewModeTile::focusRingRadius() const {
    return m::radius;
}

QSize NewModeTile::sizeHint() const {
    return {qCeil(2 * m::margin + 300), qCeil(n::minHeight)};
}

QSize NewModeTile::minimumSizeHint() const {
    return {qCeil(n::badgeSize + 2 * m::margin), qCeil(n::minHeight)};
}

QRectF NewModeTile::badgeRect() const {
    const qreal textHeight = QFontMetricsF(Theme::systemFont(n::textSize, QFont::DemiBold)).height();
    const qreal block = n::badgeSize + n::spacing + textHeight;
    const QRectF area = rect();
    return {area.center().x() - n::badgeSize / 2, area.center().y() - block / 2, n::badgeSize, n::badgeSize};
}

void NewModeTile::paintBackground(QPainter& painter, const QRectF& area) {
    const qreal half = n::outlineWidth / 2;
    QLinearGradient gradient = Theme::accentGradient;
    gradient.setCoordinateMode(QGradient::LogicalMode);
    gradient.setStart(area.left(), area.center().y());
    gradient.setFinalStop(area.right(), area.center().y());
    QPen pen(QBrush(gradient), n::outlineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    // Qt counts dashes in line widths.
    pen.setDashPattern({n::dash / n::outlineWidth, n::gap / n::outlineWidth});
    pen.setDashOffset(0);
    pen.setMiterLimit(n::miterLimit);
    painter.save();
    painter.setOpacity(painter.opacity() * outlineOpacity());
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roundedRect(area.adjusted(half, half, -half, -half), m::radius - half));
    painter.restore();
}

void NewModeTile::paintLabel(QPainter& painter, const QRectF& area) {
    const QRectF badge = badgeRect();
    painter.save();
    painter.translate(badge.center());
    painter.rotate(badgeRotation());
    painter.translate(-badge.center());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(Theme::deepViolet, circleOpacity()));
    painter.drawEllipse(badge);
    QLinearGradient plusFill = Theme::accentGradient;
    plusFill.setCoordinateMode(QGradient::LogicalMode);
    plusFill.setStart(badge.center().x() - n::plusSize / 2, badge.center().y());
    plusFill.setFinalStop(badge.center().x() + n::plusSize / 2, badge.center().y());
    Symbols::paint(painter, badge.center(), u"plus", n::plusSize, QFont::Bold, plusFill);
    painter.restore();

    const QFont font = Theme::systemFont(n::textSize, QFont::DemiBold);
    const qreal textHeight = QFontMetricsF(font).height();
    painter.save();
    painter.setFont(font);
    painter.setPen(Theme::primary(palette()));
    painter.drawText(QRectF(area.left(), badge.bottom() + n::spacing, area.width(), textHeight),
                     Qt::AlignCenter, title);
    painter.restore();
}
