#pragma once

#include <QWidget>

class AppServices;
class BrandBackdrop;
class EditorNavigation;

// The whole content of the editor window: it shows the screen that the navigation names. For now it
// holds only the brand backdrop, edge to edge; the sidebar and the screens come on top of it.
// Neither the services nor the navigation is owned; both outlive the window.
class EditorRoot : public QWidget {
    Q_OBJECT
public:
    EditorRoot(AppServices& services, EditorNavigation& navigation, QWidget* parent = nullptr);

    AppServices& services() const { return m_services; }
    EditorNavigation& navigation() const { return m_navigation; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppServices& m_services;
    EditorNavigation& m_navigation;
    BrandBackdrop* m_backdrop;
};
