/*
 * Stores the current section before emitting sectionChanged, so a listener that reads section()
 * gets the new one.
 */
#include "services/EditorNavigation.h"

#include "platform/MainThread.h"

EditorNavigation::EditorNavigation(QObject* parent) : QObject(parent) {
    QUORVANE_ASSERT_MAIN_THREAD();
}

void EditorNavigation::setSection(const EditorSection& section) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_section == section) return;
    m_section = section;
    emit sectionChanged();
}
