#pragma once

#include "dockview/DragState.h"
#include "engine/DockMode.h"
#include "engine/InstalledApp.h"

#include <QUuid>
#include <QWidget>

class AppLibrary;
class ProblemLine;
class QLineEdit;
class QuietButton;
class RollingCount;
class ScreenServices;
class SimulatedDock;
class SwerlButton;
class SymbolPicker;
class TintPicker;

namespace Metrics::modeEditor {
inline constexpr int insetHorizontal = 28;
inline constexpr int headerTop = 22;
inline constexpr int headerSpacing = 14;
inline constexpr int titleSpacing = 6;
inline constexpr int headerMinimumGap = 12;
inline constexpr qreal nameSize = 26;
inline constexpr int dockTop = 14;
// How far the primary button's shadow reaches below the header's row: the header holds it, and the Dock
// area's top padding gives it back.
inline constexpr int headerShadowOverhang = 6;
inline constexpr int countTop = 6;
inline constexpr int countBottom = 14;
inline constexpr int countSpacing = 4;
inline constexpr qreal countSize = 12;
inline constexpr int problemBottom = 12;
inline constexpr qreal dividerOpacity = 0.5;
inline constexpr qreal glowOpacity = 0.18;
inline constexpr qreal glowRadius = 788;
inline constexpr qreal glowLead = 268; // the glow's centre lies this far left of the editor
} // namespace Metrics::modeEditor

// The screen on which one mode is edited: its symbol, name and tint in the header with the buttons that
// apply it, the simulated Dock of its items, a row with the app count and three list buttons, and the
// library of installed applications below.
//
// It works on a draft of the mode read once from the store; every change of the draft, whatever made it,
// is written back at once with ModeStore::updateMode (there is no save step and no undo). Applying hands
// the mode's id to the switch controller. The services are not owned and outlive the editor.
class ModeEditor : public QWidget {
    Q_OBJECT
public:
    ModeEditor(ScreenServices& services, QUuid modeID, QWidget* parent = nullptr);
    ~ModeEditor() override;

    const QUuid& modeID() const { return m_modeID; }
    const DockMode& draft() const { return m_draft; }
    DragState& drag() { return m_drag; }
    // The store's active mode is this one (compared with the editor's id, not the draft's).
    bool isActive() const;

    // The library's double click: appends the application unless the mode holds it already.
    void addApp(const InstalledApp& app);
    // The library's remove zone: every item with the id goes.
    void removeItem(const QUuid& id);
    void addSpacer();
    // The items become those of the Dock as it is now. When the Dock's list cannot be read they stay, and
    // copyProblem() says so until the draft next changes.
    void copyCurrentDock();
    void emptyItems();
    // Ask the controller to switch the Dock to this mode, or to apply the active mode again; neither is
    // awaited.
    void apply();
    void reapply();

    static inline const QString copyProblemText =
        QStringLiteral("No se pudo leer tu Dock, así que el modo sigue como estaba.");

    QLineEdit& nameField() const { return *m_name; }
    SymbolPicker& symbolPicker() const { return *m_symbolPicker; }
    TintPicker& tintPicker() const { return *m_tintPicker; }
    SimulatedDock& dock() const { return *m_dock; }
    AppLibrary& library() const { return *m_library; }
    SwerlButton& applyButton() const { return *m_apply; }
    SwerlButton& activeButton() const { return *m_active; }
    QuietButton& reapplyButton() const { return *m_reapply; }
    QuietButton& spacerButton() const { return *m_spacer; }
    QuietButton& copyButton() const { return *m_copy; }
    QuietButton& emptyButton() const { return *m_empty; }
    RollingCount& countLabel() const { return *m_count; }
    ProblemLine& copyProblem() const { return *m_copyProblem; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Stores a different draft, writes it back and redraws what shows it.
    void setDraft(DockMode draft);
    void refreshHeader();
    void updatePalettes();
    void refreshDockSize();
    QWidget* makeHeader();
    QWidget* makeDockArea();
    QWidget* makeCountRow();

    ScreenServices& m_services;
    QUuid m_modeID;
    DockMode m_draft;
    DragState m_drag;

    SymbolPicker* m_symbolPicker = nullptr;
    QLineEdit* m_name = nullptr;
    TintPicker* m_tintPicker = nullptr;
    QuietButton* m_reapply = nullptr;
    SwerlButton* m_apply = nullptr;
    SwerlButton* m_active = nullptr;
    QWidget* m_dockArea = nullptr;
    SimulatedDock* m_dock = nullptr;
    RollingCount* m_count = nullptr;
    QuietButton* m_spacer = nullptr;
    QuietButton* m_copy = nullptr;
    QuietButton* m_empty = nullptr;
    ProblemLine* m_copyProblem = nullptr;
    AppLibrary* m_library = nullptr;
};
