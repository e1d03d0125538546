#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class HomeModeTile;

namespace Metrics::homeModeGrid {
inline constexpr qreal minColumn = 240;
inline constexpr qreal maxColumn = 340;
inline constexpr qreal spacing = 14;
} // namespace Metrics::homeModeGrid

// The adaptive columns of the home screen's grid in `width`: as many as fit at their least width with
// the gaps between them, at least one, each as wide as the room allows up to the greatest width.
struct HomeGridColumns {
    int count;
    qreal width;
    // The columns and their gaps together.
    qreal span(qreal spacing) const { return count * width + (count - 1) * spacing; }

    static HomeGridColumns in(qreal width);
};

// Lays its cells out in rows of adaptive columns, in order, each centred in its cell, the block centred
// in the width; its height follows its width. The tiles' coloured shadows reach past the grid, so the
// widget under it paints them with paintShadows() and repaints on shadowsChanged.
class HomeModeTileGrid : public QWidget {
    Q_OBJECT
public:
    explicit HomeModeTileGrid(QWidget* parent = nullptr);

    // The cells in order; the grid takes them as children. Cells left out are not deleted here.
    void setCells(const QList<QWidget*>& cells);
    const QList<QWidget*>& cells() const { return m_cells; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The tiles' shadows into `painter`, in whose coordinates the grid's origin lies at `origin`.
    void paintShadows(QPainter& painter, const QPoint& origin, const QRect& area) const;

signals:
    void shadowsChanged();

protected:
    void resizeEvent(QResizeEvent*) override;
    // The arrow keys move the focus between the cells.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Cell rectangles for `width`; the last element's bottom is the grid's height.
    QList<QRect> layoutFor(int width) const;
    void place();

    QList<QWidget*> m_cells;
};
