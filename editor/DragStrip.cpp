/*
 * Hands a left press over to the window system as a window move and leaves other buttons to
 * QWidget.
 */
#include "editor/DragStrip.h"

#include "editor/EditorSidebar.h"

#include <QMouseEvent>
#include <QWindow>

namespace m = Metrics::editorSidebar;

DragStrip::DragStrip(QWidget* parent) : QWidget(parent) {
    setFixedHeight(int(m::dragStripHeight));
    setAttribute(Qt::WA_TranslucentBackground);
}

void DragStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // windowHandle() is null until the window has a native counterpart.
    if (QWindow* handle = window()->windowHandle()) handle->startSystemMove();
    event->accept();
}
