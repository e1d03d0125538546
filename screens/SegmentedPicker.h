#pragma once

#include <QStringList>
#include <QWidget>

namespace Metrics::segmentedPicker {
inline constexpr qreal textSize = 12;
inline constexpr qreal height = 24;
inline constexpr qreal segmentInset = 12;      // each side of a label
inline constexpr qreal narrowSegmentInset = 8; // in a row short of room
inline constexpr qreal inset = 2;              // between the frame and the selected segment
inline constexpr qreal radius = 7;
inline constexpr qreal trackOpacity = 0.08;
inline constexpr qreal selectedOpacity = 0.2;
inline constexpr qreal textOpacity = 0.7;
inline constexpr qreal disabledOpacity = 0.45;
} // namespace Metrics::segmentedPicker

// A row of segments, one selected. A click on another segment selects it and emits activated();
// setCurrentIndex() from code emits nothing. Sized to its labels: its segments share the widest label's
// width, and in a narrow row each keeps its own label's width.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedPicker(QStringList labels, QWidget* parent = nullptr);

    const QStringList& labels() const { return m_labels; }
    int currentIndex() const { return m_current; }
    void setCurrentIndex(int index);
    // What a click on segment `index` does: selects it and emits activated(); nothing for the current
    // segment or an index out of range.
    void choose(int index);
    // Where segment `index` lies, in the widget's coordinates.
    QRectF segmentRect(int index) const;

    QSize sizeHint() const override;
    // Each segment as wide as its own label.
    QSize minimumSizeHint() const override;

signals:
    void activated(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and right choose the neighbouring segment and emit activated().
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    qreal segmentWidth() const;
    qreal fittedWidth(int index, qreal inset) const;
    qreal fittedTotal() const;

    QStringList m_labels;
    int m_current = 0;
};
