#include "hud/SwerlHUDView.h"

#include "hud/Trail.h"
#include "look/Blur.h"
#include "look/Glass.h"
#include "look/Mix.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/WindowForm.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTextLayout>

namespace m = Metrics::hud;
using Phase = SwerlHUDModel::Phase;

namespace {

// An antialiased edge splits a row into several spans, a clip into more still.
constexpr int cardStripRows = 16;
// A row of an image is one span.
constexpr int pictureStripRows = 30;

QFont titleFont() {
    return Theme::systemFont(m::titleSize, QFont::DemiBold);
}
QFont statusFont() {
    return Theme::systemFont(m::statusSize, QFont::Medium);
}

} // namespace

QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines) {
    QString plain = text;
    plain.replace(QLatin1Char('\n'), QLatin1Char(' '));
    QTextLayout layout(plain, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            const QString rest = plain.mid(line.textStart()).trimmed();
            lines.append(QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.append(plain.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QString hudStatusText(const SwerlHUDModel& model) {
    if (model.phase() == Phase::done) return model.note().value_or(QStringLiteral("Listo"));
    return QStringLiteral("Cambiando el Dock…");
}

QString hudGlyphSymbol(const SwerlHUDModel& model) {
    if (model.phase() == Phase::done)
        return model.ok() ? QStringLiteral("checkmark") : QStringLiteral("exclamationmark");
    return model.symbol();
}

qreal capsuleRightWithin(const QRectF& card, qreal top, qreal bottom) {
    const qreal r = qMin(card.width(), card.height()) / 2;
    const qreal centre = card.center().y();
    // The band's row furthest from the middle is where the rounded end bends in most.
    const qreal dy = qMin(r, qMax(qAbs(top - centre), qAbs(bottom - centre)));
    return card.right() - r + std::sqrt(r * r - dy * dy);
}

HUDCardLayout HUDCardLayout::compute(QSizeF view, const QString& title, const QString& status) {
    const QFontMetricsF titleMetrics(titleFont()), statusMetrics(statusFont());
    const qreal maxText =
        m::cardMaxWidth - m::cardPadLeading - m::glyphSize - m::cardSpacing - m::cardPadTrailing;
    const qreal natural =
        qMax(titleMetrics.horizontalAdvance(title), statusMetrics.horizontalAdvance(status));
    const qreal textWidth = std::ceil(qMin(natural, maxText));

    HUDCardLayout layout;
    layout.title = titleMetrics.elidedText(title, Qt::ElideRight, textWidth);
    layout.statusLines = wrappedLines(status, statusFont(), textWidth, m::statusMaxLines);
    for (const QString& line : layout.statusLines)
        layout.statusLineWidths.append(statusMetrics.horizontalAdvance(line));
    layout.titleHeight = titleMetrics.height();
    layout.statusLineHeight = statusMetrics.height();
    const qreal textHeight =
        layout.titleHeight + m::textSpacing + layout.statusLines.size() * layout.statusLineHeight;

    const qreal width = m::cardPadLeading + m::glyphSize + m::cardSpacing + textWidth + m::cardPadTrailing;
    const qreal height = qMax(m::glyphSize, textHeight) + 2 * m::cardPadVertical;
    layout.card = QRectF((view.width() - width) / 2, view.height() - m::cardBottom - height, width, height);
    const qreal middle = layout.card.center().y();
    layout.glyph =
        QRectF(layout.card.left() + m::cardPadLeading, middle - m::glyphSize / 2, m::glyphSize, m::glyphSize);
    layout.text =
        QRectF(layout.glyph.right() + m::cardSpacing, middle - textHeight / 2, textWidth, textHeight);
    return layout;
}

HUDCardLayout HUDCardLayout::between(const HUDCardLayout& from, const HUDCardLayout& to, qreal t) {
    HUDCardLayout layout = to;
    layout.card = mix(from.card, to.card, t);
    layout.glyph = mix(from.glyph, to.glyph, t);
    layout.text = mix(from.text, to.text, t);
    // A spring into the widest card would carry it past that width; it stops there, its middle kept.
    const qreal excess = layout.card.width() - m::cardMaxWidth;
    if (excess > 0) {
        layout.card.adjust(excess / 2, 0, -excess / 2, 0);
        layout.glyph.moveLeft(layout.card.left() + m::cardPadLeading);
        layout.text.setLeft(layout.glyph.right() + m::cardSpacing);
        layout.text.setRight(layout.card.right() - m::cardPadTrailing);
    }
    return layout;
}

SwerlHUDView::SwerlHUDView(SwerlHUDModel& model, QWidget* parent)
    : QWidget(parent), m_model(model), m_trail(new Trail(this)), m_appear(Theme::smoothSpring, this),
      m_glyphScale(Theme::smoothSpring, this, 1.0), m_swap(Theme::smoothSpring, this, 1.0) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setPalette(Theme::darkPalette());
    for (SpringAnimation* a : {&m_appear, &m_glyphScale, &m_swap})
        connect(a, &SpringAnimation::valueChanged, this, &SwerlHUDView::cardMoved);
    connect(&m_appear, &SpringAnimation::valueChanged, this, &SwerlHUDView::syncTrailOpacity);
    connect(&m_model, &SwerlHUDModel::phaseChanged, this, &SwerlHUDView::phaseChanged);
    for (auto signal : {&SwerlHUDModel::titleChanged, &SwerlHUDModel::symbolChanged,
                        &SwerlHUDModel::okChanged, &SwerlHUDModel::noteChanged})
        connect(&m_model, signal, this, &SwerlHUDView::cardMoved);
    connect(&m_model, &SwerlHUDModel::tintChanged, this, &SwerlHUDView::syncTrail);
    connect(&m_model, &SwerlHUDModel::startedAtChanged, this, &SwerlHUDView::syncTrail);
    m_previousSymbol = m_shownSymbol = hudGlyphSymbol(m_model);
    m_previousStatus = m_shownStatus = hudStatusText(m_model);
    m_trail->setVisible(m_model.phase() != Phase::idle);
    m_appear.jumpTo(m_model.phase() == Phase::idle ? 0 : 1);
    m_glyphScale.jumpTo(m_model.phase() == Phase::done ? m::glyphDoneScale : 1.0);
    syncTrail();
}

void SwerlHUDView::syncTrail() {
    m_trail->setTint(m_model.tint());
    m_trail->setStartedAt(m_model.startedAt());
    m_trail->setDone(m_model.phase() == Phase::done);
    m_trail->setReduceMotion(m_reduceMotion);
    cardMoved();
}

void SwerlHUDView::phaseChanged(Phase phase, Phase from) {
    // The setting is read as each change starts; the platform tells no changes of it.
    m_reduceMotion = motionReduced();
    const std::optional<Spring> spring = SwerlHUDModel::springInto(phase);
    for (SpringAnimation* a : {&m_appear, &m_glyphScale, &m_swap})
        if (spring) a->setSpring(*spring);
    const bool animated = spring.has_value();

    if (phase == Phase::idle) {
        m_appear.jumpTo(0);
        m_glyphScale.jumpTo(1.0);
    } else {
        if (from == Phase::idle) {
            m_appear.jumpTo(0);
            m_swap.jumpTo(1);
            m_previousSymbol = hudGlyphSymbol(m_model);
            m_previousStatus = hudStatusText(m_model);
        } else {
            m_previousSymbol = m_shownSymbol;
            m_previousStatus = m_shownStatus;
            m_swap.jumpTo(0);
            m_swap.animateTo(1, animated);
        }
        m_appear.animateTo(1, animated);
        m_glyphScale.animateTo(phase == Phase::done ? m::glyphDoneScale : 1.0, animated);
    }
    m_shownSymbol = hudGlyphSymbol(m_model);
    m_shownStatus = hudStatusText(m_model);
    m_trail->setVisible(phase != Phase::idle);
    syncTrailOpacity();
    syncTrail();
}

void SwerlHUDView::setAlpha(qreal alpha) {
    if (m_alpha == alpha) return;
    m_alpha = alpha;
    syncTrailOpacity();
    cardMoved();
}

void SwerlHUDView::syncTrailOpacity() {
    m_trail->setOpacity(m_alpha * qBound(0.0, m_appear.value(), 1.0));
}

HUDCardLayout SwerlHUDView::cardLayout() const {
    return laidOut(m_layout, hudStatusText(m_model));
}

HUDCardLayout SwerlHUDView::shownCardLayout() const {
    HUDCardLayout now = cardLayout();
    if (m_swap.value() == 1 || m_previousStatus == hudStatusText(m_model)) return now;
    const HUDCardLayout& before = previousLayout();
    HUDCardLayout shown = HUDCardLayout::between(before, now, m_swap.value());
    // Cut no more than at either end: the bounce into the new size dips below it for a moment, well inside
    // the card's trailing padding, and the title would lose its last letters to it.
    const qreal room = qMax(shown.text.width(), qMin(before.text.width(), now.text.width()));
    const QString& title = m_model.title();
    // A title whole at either end is whole in any room as wide: measuring it again each frame would cost
    // more than drawing it.
    if ((before.title == title && room >= before.text.width()) ||
        (now.title == title && room >= now.text.width()))
        shown.title = title;
    else
        shown.title = QFontMetricsF(titleFont()).elidedText(title, Qt::ElideRight, room);
    return shown;
}

const HUDCardLayout& SwerlHUDView::previousLayout() const {
    return laidOut(m_previousLayout, m_previousStatus);
}

const HUDCardLayout& SwerlHUDView::laidOut(std::optional<KeptLayout>& kept, const QString& status) const {
    // Every frame, and the outline before it, asks for the card's place: the text is measured and wrapped
    // once per text, not once a frame.
    if (!kept || kept->size != size() || kept->title != m_model.title() || kept->status != status)
        kept = KeptLayout{size(), m_model.title(), status,
                          HUDCardLayout::compute(size(), m_model.title(), status)};
    return kept->layout;
}

void SwerlHUDView::resizeEvent(QResizeEvent*) {
    m_trail->setGeometry(0, int(height() - m::trailBottom - m::trailHeight), width(), int(m::trailHeight));
}

QRect SwerlHUDView::cardArea() const {
    const qreal reach = blurMargin(m::cardShadowRadius) + m::cardShadowOffsetY + 2;
    return drawnCardRect().adjusted(-reach, -reach, reach, reach).toAlignedRect();
}

void SwerlHUDView::cardMoved() {
    // Only the card is drawn here, the line by its own widget: where the card was and where it is now are
    // repainted, never the whole band.
    const QRect now = cardArea();
    update(m_cardArea.united(now));
    m_cardArea = now;
}

void SwerlHUDView::hideEvent(QHideEvent*) {
    m_blurs.clear();
    m_picture.reset();
    m_keptCard.reset();
    m_texts.clear();
    m_symbols.clear();
}

void SwerlHUDView::paintEvent(QPaintEvent* event) {
    if (m_model.phase() == Phase::idle || m_alpha <= 0) return;
    // The line's frames repaint what lies beneath them here too, and most of them never reach the card.
    if (!event->region().intersects(cardArea())) return;
    const HUDCardLayout layout = shownCardLayout();
    const CardPicture& picture = cardPicture(layout);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(m_alpha * qBound(0.0, m_appear.value(), 1.0));
    p.setTransform(cardTransform(layout), true);
    const QRectF area(picture.at, QSizeF(picture.image.size()) / picture.image.devicePixelRatio());
    paintInStrips(p, area, pictureStripRows, [&] { p.drawImage(picture.at, picture.image); });
}

const SwerlHUDView::CardPicture& SwerlHUDView::cardPicture(const HUDCardLayout& layout) const {
    // The entrance scales and fades the card as it is, and the fade takes its opacity down: ~60 frames of
    // a switch show one picture of it, moved and faded as a whole.
    const qreal dpr = devicePixelRatioF();
    CardContent content{layout,
                        m_glyphScale.value(),
                        qBound(0.0, m_swap.value(), 1.0),
                        dpr,
                        m_previousSymbol,
                        hudGlyphSymbol(m_model),
                        m_previousStatus,
                        hudStatusText(m_model),
                        m_model.tint(),
                        Theme::primary(palette())};
    if (m_picture && m_picture->content == content) return *m_picture;

    const qreal reach = blurMargin(m::cardShadowRadius) + m::cardShadowOffsetY + 2;
    const QRectF bounds = layout.card.adjusted(-reach, -reach, reach, reach);
    // On a device pixel, so that at rest the picture lies exactly where the card was drawn.
    const QRect pixels = QTransform::fromScale(dpr, dpr).mapRect(bounds).toAlignedRect();
    if (!m_picture || m_picture->image.size() != pixels.size() ||
        m_picture->image.devicePixelRatio() != dpr) {
        m_picture = CardPicture{content, QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied), {}};
        m_picture->image.setDevicePixelRatio(dpr);
    }
    m_picture->content = std::move(content);
    m_picture->at = QPointF(pixels.topLeft()) / dpr;
    m_picture->image.fill(Qt::transparent);
    paintCard(m_picture->image, m_picture->at, layout);
    ++m_cardDrawings;
    // The least alpha along the capsule's middle row, away from its rounded ends.
    const QImage& image = m_picture->image;
    const int row = qBound(0, int((layout.card.center().y() - m_picture->at.y()) * dpr), image.height() - 1);
    const qreal r = layout.card.height() / 2;
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
    int least = 255;
    for (int x = qMax(0, int((layout.card.left() + r - m_picture->at.x()) * dpr));
         x < qMin(image.width(), int((layout.card.right() - r - m_picture->at.x()) * dpr)); ++x)
        least = qMin(least, qAlpha(line[x]));
    m_picture->cover = least / 255.0;
    return *m_picture;
}

QTransform SwerlHUDView::cardTransform(const HUDCardLayout& layout) const {
    const qreal a = m_appear.value();
    const QPointF c = layout.card.center();
    // The entrance's spring may carry the scale past 1; the card still never shows wider than it may be.
    const qreal scale =
        qMin(mix(m::cardEnterScale, 1.0, a), qMax(1.0, m::cardMaxWidth / qMax(1.0, layout.card.width())));
    QTransform t;
    t.translate(0, m::cardEnterOffset * (1 - a));
    t.translate(c.x(), c.y());
    t.scale(scale, scale);
    t.translate(-c.x(), -c.y());
    return t;
}

QRectF SwerlHUDView::drawnCardRect() const {
    const HUDCardLayout layout = shownCardLayout();
    return cardTransform(layout).mapRect(layout.card);
}

QRegion SwerlHUDView::keptShape() const {
    QRegion shape;
    if (m_trail->isVisible()) shape = m_trail->keptShape().translated(m_trail->pos());
    if (m_model.phase() == Phase::idle) return shape;
    const qreal opacity = m_alpha * qBound(0.0, m_appear.value(), 1.0);
    if (opacity <= 0) return shape;
    const HUDCardLayout layout = shownCardLayout();
    const CardPicture& picture = cardPicture(layout);
    // Faded as a whole, a pixel of the card is drawn at least half opaque while its own alpha reaches half
    // over the opacity.
    const int kept = Metrics::windowForm::keptAlpha;
    const int needed = int(std::ceil(kept / opacity - 1e-9));
    if (needed > 255) return shape;
    const QTransform t = cardTransform(layout);
    const QPointF moved(std::round(t.dx()), std::round(t.dy()));
    if (t.type() <= QTransform::TxTranslate && qAbs(t.dx() - moved.x()) < 1e-6 &&
        qAbs(t.dy() - moved.y()) < 1e-6) {
        const QPoint at = (picture.at + moved).toPoint();
        if (!m_keptCard || m_keptCard->drawing != m_cardDrawings || m_keptCard->needed != needed ||
            m_keptCard->at != at)
            m_keptCard =
                KeptCard{m_cardDrawings, needed, at, keptRegion(picture.image, needed).translated(at)};
        return shape.united(m_keptCard->region);
    }
    // Scaled on its way in: the glass on its dark layer, the least opaque part of the capsule, decides.
    if (opacity * picture.cover < qreal(kept) / 255) return shape;
    return shape.united(QRegion(capsule(layout.card).toFillPolygon(t).toPolygon()));
}

void SwerlHUDView::paintCard(QImage& image, QPointF at, const HUDCardLayout& layout) const {
    const QList<QColor>& tint = m_model.tint();
    const qreal dpr = image.devicePixelRatio();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-at);
    // The card widens and narrows with its text: its shadow is drawn from one blur whatever its width.
    paintCapsuleShadowOnPixels(p, layout.card, Theme::withOpacity(tint.back(), m::cardShadowOpacity),
                               m::cardShadowRadius, QPointF(0, m::cardShadowOffsetY), m_blurs);
    p.end();
    // The glass changes only down its rows: laid by hand, it costs a fraction of its layers painted.
    paintCapsuleGlass(image, QRectF((layout.card.topLeft() - at) * dpr, layout.card.size() * dpr),
                      Theme::withOpacity(Theme::backdropBase, m::cardUnderlayOpacity), tint.front(),
                      m::cardTintOpacity);
    // The glyph's disc, as the glass, costs a fraction of its painting when laid by hand.
    const QRectF glyph = layout.glyph;
    const qreal scale = m_glyphScale.value();
    const QRectF disc(glyph.center() - QPointF(glyph.width(), glyph.height()) * scale / 2,
                      glyph.size() * scale);
    paintDiagonalDisc(image, QRectF((disc.topLeft() - at) * dpr, disc.size() * dpr),
                      Theme::evenStops(m_model.tint()));
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-at);
    // The symbols are antialiased shapes tall enough for the raster engine to wake its threads (see
    // paintInStrips).
    const qreal reach =
        m::glyphSymbolSize * qMax(1.0, scale); // a symbol's em box and stroke, and room to spare
    paintInStrips(p, QRectF(glyph.center() - QPointF(reach, reach), QSizeF(2 * reach, 2 * reach)),
                  cardStripRows, [&] { paintSymbols(p, glyph); });
    // The texts fade before the capsule's edge would cut them, and stay clear of its rounded corners; the
    // clip keeps any stray pixel inside its bounds.
    p.setClipRect(layout.card, Qt::IntersectClip);
    paintTexts(p, layout);
}

void SwerlHUDView::paintSymbols(QPainter& p, const QRectF& glyph) const {
    p.save();
    const QPointF c = glyph.center();
    p.translate(c);
    p.scale(m_glyphScale.value(), m_glyphScale.value());
    p.translate(-c);

    const qreal swap = qBound(0.0, m_swap.value(), 1.0);
    const QString current = hudGlyphSymbol(m_model);
    auto symbol = [&](const QString& name, qreal opacity, qreal scale) {
        if (opacity <= 0) return;
        p.save();
        p.setOpacity(p.opacity() * opacity);
        p.translate(c);
        p.scale(scale, scale);
        auto path = m_symbols.constFind(name);
        if (path == m_symbols.cend())
            path = m_symbols.insert(name, Symbols::path(name, m::glyphSymbolSize, QFont::Bold));
        p.fillPath(*path, Qt::white);
        p.restore();
    };
    if (swap < 1 && m_previousSymbol != current)
        symbol(m_previousSymbol, 1 - swap, mix(1.0, m::symbolSwapScale, swap));
    symbol(current, m_previousSymbol != current ? swap : 1.0,
           m_previousSymbol != current ? mix(m::symbolSwapScale, 1.0, swap) : 1.0);
    p.restore();
}

QList<HUDStatusText> SwerlHUDView::shownStatusTexts(const HUDCardLayout& layout) const {
    const QPointF origin(layout.text.left(), layout.text.top() + layout.titleHeight + m::textSpacing);
    const qreal swap = qBound(0.0, m_swap.value(), 1.0);
    const auto text = [&](const QStringList& lines, const QList<qreal>& widths, qreal opacity) {
        // A text fades out before the capsule's edge reaches its end, and in only once the edge has
        // passed it, so no letter shows cut. The fade runs over the outer half of the room that the
        // trailing padding leaves beside each line, so a text at rest, or a card dipping a little past
        // its new size in the bounce, keeps its full opacity. The card's lower edge is met the same way
        // when it grows or loses a line: over the outer half of the padding below.
        const qreal belowRun = m::cardPadVertical / 2;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const qreal top = origin.y() + i * layout.statusLineHeight;
            const qreal edge = capsuleRightWithin(layout.card, top, top + layout.statusLineHeight);
            const qreal room = edge - (origin.x() + widths[i]);
            const qreal run = (edge - layout.text.right()) / 2;
            opacity *= run > 0 ? qBound(0.0, room / run, 1.0) : room >= 0 ? 1.0 : 0.0;
            const qreal below = layout.card.bottom() - (top + layout.statusLineHeight);
            opacity *= qBound(0.0, below / belowRun, 1.0);
        }
        return HUDStatusText{lines, origin, layout.statusLineHeight, opacity};
    };
    if (swap < 1 && m_previousStatus != hudStatusText(m_model)) {
        // Each text keeps the wrapping of the column it has at rest, so neither reflows as the card moves.
        const HUDCardLayout& before = previousLayout();
        return {text(before.statusLines, before.statusLineWidths, 1 - swap),
                text(layout.statusLines, layout.statusLineWidths,
                     swap)}; // the shown layout keeps the new text's lines
    }
    return {text(layout.statusLines, layout.statusLineWidths, 1)};
}

const QStaticText& SwerlHUDView::staticText(const QString& text, bool title) const {
    const QString key = (title ? QLatin1Char('t') : QLatin1Char('s')) + text;
    auto it = m_texts.find(key);
    if (it == m_texts.end()) {
        QStaticText laid(text);
        laid.setTextFormat(Qt::PlainText);
        laid.prepare(QTransform(), title ? titleFont() : statusFont());
        it = m_texts.insert(key, laid);
    }
    return *it;
}

void SwerlHUDView::paintTexts(QPainter& p, const HUDCardLayout& layout) const {
    p.setPen(Theme::primary(palette()));
    p.setFont(titleFont());
    p.drawStaticText(layout.text.topLeft(), staticText(layout.title, true));

    const QColor statusColor = Theme::withOpacity(Qt::white, m::statusOpacity);
    for (const HUDStatusText& text : shownStatusTexts(layout)) {
        if (text.opacity <= 0) continue;
        p.save();
        p.setOpacity(p.opacity() * text.opacity);
        p.setFont(statusFont());
        p.setPen(statusColor);
        for (qsizetype i = 0; i < text.lines.size(); ++i)
            p.drawStaticText(text.origin + QPointF(0, i * text.lineHeight), staticText(text.lines[i], false));
        p.restore();
    }
}
