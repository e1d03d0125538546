/*
 * Draws a mark and a wordmark into one cached image and copies the exposed part of it to the
 * widget. Two caches build on each other: the tinted word is remade when its pixel size or ratio
 * changes, the whole picture when the size, the ratio or the lifts change. A living lockup also
 * owns a wave, whose frame signal asks for an update; paintEvent then reads the new lifts. The
 * show and hide events switch that wave on and off.
 */
#include "look/BrandLockup.h"

#include "look/Layer.h"
#include "look/Metrics.h"
#include "look/OlaGlyph.h"
#include "look/Theme.h"

#include <QPaintEvent>
#include <QPainter>

// Resources of a static library are registered by name from code that is sure to be linked.
static void registerResources() {
    // The macro declares an external function, so it has to be expanded outside any namespace.
    Q_INIT_RESOURCE(quorvane);
}

const QImage& wordmarkArtwork() {
    static const QImage artwork = [] {
        // Registration comes before the path is opened, otherwise the first load finds nothing.
        // The result is kept for the life of the program, so a failed load stays null; the callers
        // test for that before they divide by its height or draw it.
        registerResources();
        return QImage(QStringLiteral(":/quorvane/Wordmark.png"))
            .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return artwork;
}

BrandLockup::BrandLockup(qreal height, bool living, QColor wordColor, QWidget* parent)
    : QWidget(parent), m_height(height), m_wordColor(wordColor) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(QStringLiteral("Quorvane"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (living) {
        m_wave = std::make_unique<OlaWave>(Metrics::ola::wavePeriod);
        connect(m_wave.get(), &OlaWave::frame, this, qOverload<>(&QWidget::update));
    }
}

QRectF BrandLockup::markRect() const {
    const qreal top = (height() - m_height) / 2;
    return {0, top, m_height * Metrics::brandLockup::markWidth, m_height};
}

QRectF BrandLockup::wordRect() const {
    const QImage& art = wordmarkArtwork();
    const qreal h = m_height * Metrics::brandLockup::wordHeight;
    // Keeps the artwork's proportions: 400 by 100 pixels drawn 20 high comes out 80 wide.
    const qreal w = art.isNull() ? 0 : h * art.width() / art.height();
    const qreal left = markRect().right() + m_height * Metrics::brandLockup::spacing;
    return {left, (height() - h) / 2, w, h};
}

QSize BrandLockup::sizeHint() const {
    const QImage& art = wordmarkArtwork();
    const qreal wordH = m_height * Metrics::brandLockup::wordHeight;
    const qreal wordW = art.isNull() ? 0 : wordH * art.width() / art.height();
    const qreal w = m_height * (Metrics::brandLockup::markWidth + Metrics::brandLockup::spacing) + wordW;
    // toSize() rounds to the nearest whole number, so 100.4 would lose its last 0.4; the extra
    // unit makes room for it.
    return QSizeF(w, m_height).toSize() + QSize(1, 0);
}

const QImage& BrandLockup::tintedWord(qreal dpr) {
    const QSize pixels = (wordRect().size() * dpr).toSize();
    if (m_word.size() != pixels || m_word.devicePixelRatio() != dpr) {
        m_word = wordmarkArtwork().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter p(&m_word);
        // SourceIn keeps the artwork's alpha and replaces its colour, which turns the white
        // letters into m_wordColor with their soft edges intact.
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(m_word.rect(), m_wordColor);
        p.end();
        // Set after the fill, so that the painter above works in the same pixels as m_word.rect().
        m_word.setDevicePixelRatio(dpr);
    }
    return m_word;
}

void BrandLockup::paintLockup(QPainter& p, const QList<qreal>& lifts) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::brandGradient);
    p.drawPath(OlaGlyph{lifts, Metrics::ola::brandRaisedTile}.path(markRect()));
    if (!wordmarkArtwork().isNull()) p.drawImage(wordRect().topLeft(), tintedWord(devicePixelRatioF()));
}

void BrandLockup::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const qreal dpr = targetPixelRatio(p);
    // Without a wave the lifts stay at zero, so the picture is redrawn for a new size or ratio
    // alone.
    const QList<qreal> lifts = m_wave ? m_wave->lifts() : QList<qreal>(Metrics::ola::tiles, 0.0);
    const QSize pixels = (QSizeF(size()) * dpr).toSize();
    if (m_picture.size() != pixels || m_picture.devicePixelRatio() != dpr || lifts != m_pictureLifts) {
        m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        m_picture.setDevicePixelRatio(dpr);
        // A new QImage holds uninitialised memory, which would show around the mark and the word.
        m_picture.fill(Qt::transparent);
        QPainter picture(&m_picture);
        paintLockup(picture, lifts);
        m_pictureLifts = lifts;
    }
    copyExposed(p, event->region(), m_picture, dpr);
}

void BrandLockup::showEvent(QShowEvent*) {
    if (m_wave) m_wave->setRunning(true);
}

void BrandLockup::hideEvent(QHideEvent*) {
    if (m_wave) m_wave->setRunning(false);
}
