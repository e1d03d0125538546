#pragma once

#include <QScrollBar>

class QScrollArea;

// A slim scroll indicator in place of the desktop's scroll bar: only the thumb, a faint capsule. It floats
// over the grid's trailing padding instead of narrowing the grid, and follows the area's own bar both ways.
class AppLibraryScrollIndicator : public QScrollBar {
public:
    explicit AppLibraryScrollIndicator(QScrollArea& area);

    // Takes the bar's range and page, and lies along the viewport's trailing edge while there is anything
    // to scroll. Called again whenever the viewport moves or resizes.
    void follow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QScrollArea& m_area;
};
