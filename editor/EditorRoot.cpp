/*
 * Keeps a backdrop stretched over the whole widget, at the bottom of the stack.
 */
#include "editor/EditorRoot.h"

#include "app/BrandBackdrop.h"
#include "app/Theme.h"

#include <QResizeEvent>

EditorRoot::EditorRoot(AppServices& services, EditorNavigation& navigation, QWidget* parent)
    : QWidget(parent), m_services(services), m_navigation(navigation), m_backdrop(new BrandBackdrop(this)) {
    setPalette(Theme::darkPalette());
    m_backdrop->lower();
}

void EditorRoot::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // No layout holds the backdrop, so it must be resized by hand here.
    m_backdrop->setGeometry(rect());
}
