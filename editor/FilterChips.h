#pragma once

#include "engine/InstalledApp.h"
#include "look/SpringAnimation.h"

#include <QRectF>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

// The library's source filter: the chips "Todas", "Apple", "App Store" and "Otras" in a glass capsule,
// the selected one on a violet capsule that slides to the next selection. It shows the filter it is
// given; a press reports the chip's value through `choose`, even for the chip already selected.
class FilterChips : public QWidget {
    Q_OBJECT
public:
    using Choose = std::function<void(std::optional<InstalledApp::Source>)>;

    explicit FilterChips(Choose choose, QWidget* parent = nullptr);

    std::optional<InstalledApp::Source> filter() const { return m_filter; }
    // The selection capsule slides from the old chip to the new one unless `animated` is false.
    void setFilter(std::optional<InstalledApp::Source> filter, bool animated = true);

    // Each chip's rectangle, in the order of the chips.
    std::array<QRectF, 4> chipRects() const;
    // Where the selection capsule is drawn at this instant.
    QRectF selectionRect() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    // Left and right press the neighbouring chip.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    int selectedIndex() const;
    int chipAt(QPointF position) const;

    Choose m_choose;
    std::optional<InstalledApp::Source> m_filter;
    int m_pressed = -1;
    // The capsule moves from `m_slideFrom` to the selected chip as the motion goes from 0 to 1.
    QRectF m_slideFrom;
    SpringAnimation m_slide;
};
