#pragma once

#include "look/LivingOla.h"

#include <QColor>
#include <QImage>
#include <QWidget>
#include <memory>

// The wordmark artwork, white on transparent, from the program's resources; drawn in any colour.
const QImage& wordmarkArtwork();

// The brand mark and the wordmark side by side, `height` high; one accessible element named "Quorvane".
class BrandLockup : public QWidget {
    Q_OBJECT
public:
    BrandLockup(qreal height, bool living, QColor wordColor, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    QRectF markRect() const;
    QRectF wordRect() const;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    const QImage& tintedWord(qreal dpr);
    void paintLockup(QPainter& painter, const QList<qreal>& lifts);

    qreal m_height;
    QColor m_wordColor;
    std::unique_ptr<OlaWave> m_wave; // only when living
    QImage m_word;                   // the wordmark in m_wordColor at the last drawn size
    // The lockup as last drawn, with the mark's lifts it shows: what moves under it repaints it often.
    QImage m_picture;
    QList<qreal> m_pictureLifts;
};
