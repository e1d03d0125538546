#pragma once

#include "app/BrandBackdrop.h"
#include "editor/EditorSection.h"

#include <QString>

class AppServices;
class EditorNavigation;
class QWidget;

// The screen the editor's detail area shows for `section`: the home screen, the editor of a mode the store
// holds, the Default, the tricks or the settings. The modes section without a known mode is the root's own
// empty state and never comes here. The result has no parent; the caller takes it.
QWidget* makeSectionView(AppServices& services, EditorNavigation& navigation, const EditorSection& section);

// The title a section's screen goes by: "Inicio", the mode's name, "Default", "Trucos del Dock", "Ajustes".
QString sectionTitle(AppServices& services, const EditorSection& section);

// Stands in for a screen that is not there yet: the backdrop with the screen's title.
class SectionPlaceholder : public BrandBackdrop {
    Q_OBJECT
public:
    explicit SectionPlaceholder(QString title, QWidget* parent = nullptr);

    const QString& title() const { return m_title; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
};
