#pragma once

#include "services/EditorSection.h"

#include <QObject>

// Which screen the editor window shows. One object for the whole run, owned by the window coordinator;
// the editor's root, its sidebar and its screens hold references to it. Main thread only.
class EditorNavigation : public QObject {
    Q_OBJECT
public:
    explicit EditorNavigation(QObject* parent = nullptr);

    const EditorSection& section() const { return m_section; }
    // Storing a section equal to the current one emits nothing.
    void setSection(const EditorSection& section);

signals:
    void sectionChanged();

private:
    EditorSection m_section = EditorSection::home();
};
