#pragma once

#include "engine/DockMode.h"
#include "look/SpringAnimation.h"
#include "services/EditorSection.h"

#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>
#include <optional>

class AppServices;
class BrandBackdrop;
class EditorNavigation;
class EditorSidebar;
class OlaWave;
class QLabel;
class SwerlButton;
class TitleBand;

namespace Metrics::editorRoot {
// The detail starts past the sidebar and its padding on both sides.
inline constexpr int detailLeading = 268;
inline constexpr int emptySpacing = 18;
inline constexpr qreal emptyGlowSize = 84;
inline constexpr qreal emptyGlowBlur = 30;
inline constexpr qreal emptyGlowOpacity = 0.6;
inline constexpr qreal emptyMarkWidth = 70;
inline constexpr qreal emptyMarkHeight = 51;
inline constexpr qreal emptyMarkHiddenScale = 0.8;
inline constexpr qreal emptyTitleSize = 26;
inline constexpr qreal emptyTextSize = 14;
inline constexpr int emptyTextMaxWidth = 380;
} // namespace Metrics::editorRoot

// Which screen the editor shows and how a mode selection is kept valid, from the section and the modes.
namespace EditorRootRules {

enum class Detail { home, modeEditor, emptyModes, defaultDock, tweaks, settings };

// A mode section shows that mode's editor only while the store holds the mode; otherwise the empty state.
Detail detailFor(const EditorSection& section, const QList<DockMode>& modes);

// Where a selection must move so that a mode section names a stored mode: the first mode, or the modes
// section without an id when there is none. None: the section stays (not a mode section, or its mode
// exists).
std::optional<EditorSection> validatedSection(const EditorSection& section, const QList<DockMode>& modes);

QList<QUuid> modeIDs(const QList<DockMode>& modes);

inline const QString emptyTitle = QStringLiteral("Crea tu primer modo");
inline const QString emptyText =
    QStringLiteral("Un modo es un Dock completo para un momento del día: trabajo, desarrollo, diseño…");
inline const QString newModeTitle = QStringLiteral("Nuevo modo");

} // namespace EditorRootRules

// What the editor shows while there is no mode to edit: the living mark over a violet glow, an invitation
// and "Nuevo modo", which makes a mode and opens it. The mark grows in when the view comes on screen.
class EmptyModes : public QWidget {
    Q_OBJECT
public:
    EmptyModes(AppServices& services, EditorNavigation& navigation, QWidget* parent = nullptr);

    bool appeared() const { return m_appear; }
    qreal markScale() const { return m_scale.value(); }
    SwerlButton* newModeButton() const { return m_button; }
    QWidget* mark() const;

    // What "Nuevo modo" does.
    void createMode();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    class Mark;

    AppServices& m_services;
    EditorNavigation& m_navigation;
    bool m_appear = false;
    SpringAnimation m_scale;
    Mark* m_mark;
    SwerlButton* m_button;
};

// The whole content of the editor window: the brand backdrop edge to edge, the screen of the navigation's
// section as the detail, and the sidebar floating over the leading side, the window's own title band
// with its buttons over the strip at the sidebar's top. It keeps a mode selection
// pointing at a stored mode: when it comes on screen, whenever the section changes and whenever the list
// of mode ids changes.
// Neither the services nor the navigation is owned; both outlive the window.
class EditorRoot : public QWidget {
    Q_OBJECT
public:
    EditorRoot(AppServices& services, EditorNavigation& navigation, QWidget* parent = nullptr);
    ~EditorRoot() override;

    AppServices& services() const { return m_services; }
    EditorNavigation& navigation() const { return m_navigation; }
    EditorSidebar* sidebar() const { return m_sidebar; }
    TitleBand* titleBand() const { return m_titleBand; }
    // The screen shown now, and which one it is.
    QWidget* detail() const { return m_detail; }
    // A mode's editor that is fading out after the section changed; it goes once it has faded.
    QWidget* leavingDetail() const { return m_leaving; }
    EditorRootRules::Detail detailKind() const { return m_detailKind; }

    // Moves a mode selection that names no stored mode to the first mode (or to no mode), at once.
    void validateSelection();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    class SidebarShadow;

    void sectionChanged();
    void modesChanged();
    // Builds the detail anew when the screen changes: another kind, or another mode's editor.
    void refreshDetail();
    void layoutChildren();
    // Closes the windows `screen` keeps open over itself, such as a menu.
    static void closePopups(QWidget& screen);
    void fadeOutLeaving();
    void dropLeaving();

    AppServices& m_services;
    EditorNavigation& m_navigation;
    BrandBackdrop* m_backdrop;
    SidebarShadow* m_shadow;
    // Made before the sidebar: Tab reaches the window's buttons first, as they are read.
    TitleBand* m_titleBand;
    EditorSidebar* m_sidebar;
    QPointer<QWidget> m_detail;
    EditorRootRules::Detail m_detailKind = EditorRootRules::Detail::home;
    std::optional<QUuid> m_detailModeID;
    QList<QUuid> m_modeIDs;
    // A mode's editor fades in, and fades out over the screen that follows it.
    SpringAnimation m_fade;
    QPointer<QWidget> m_leaving;
    SpringAnimation m_fadeOut;
};
