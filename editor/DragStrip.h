#pragma once

#include <QWidget>

// The transparent strip at the top of the sidebar: dragging in it moves the window.
class DragStrip : public QWidget {
public:
    explicit DragStrip(QWidget* parent);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};
