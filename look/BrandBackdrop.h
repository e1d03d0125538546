#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

class QPainter;

// The dark violet background of the windows: a base colour, a glow from the bottom-trailing corner and a
// faint one from the top-leading corner, edge to edge over `rect`.
void paintBrandBackdrop(QPainter& painter, const QRectF& rect);

// The backdrop as a widget to put behind other content; it caches its drawing per size.
class BrandBackdrop : public QWidget {
    Q_OBJECT
public:
    explicit BrandBackdrop(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QImage m_cache;
};
