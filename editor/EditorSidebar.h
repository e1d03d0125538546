#pragma once

#include "engine/DockMode.h"
#include "look/ProblemLine.h"
#include "services/EditorSection.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class ScreenServices;
class EditorNavigation;
struct ModeCardRow;
class ModeStore;
class NewModeRow;
class NowCard;
class QMenu;
class QScrollArea;
class SectionHeader;
class SidebarItem;
class SidebarList;
class SwerlController;

namespace Metrics::editorSidebar {
// The window's corners; the panel and the card inside it keep their corners concentric with them.
inline constexpr qreal windowCornerRadius = 26;
inline constexpr qreal minimumCornerRadius = 8;
// The room the editor's root leaves around the panel on every side.
inline constexpr int panelInset = 8;
inline constexpr int width = 252;
inline constexpr qreal dragStripHeight = 46;
inline constexpr int listSpacing = 2;
inline constexpr int listInsetHorizontal = 10;
inline constexpr int listInsetBottom = 12;
inline constexpr int newModeExtraSpace = 2;
inline constexpr qreal problemTextSize = 11;
inline constexpr int problemInsetHorizontal = 16;
inline constexpr int problemInsetBottom = 6;
inline constexpr int cardInset = 10;
inline constexpr qreal tintOpacity = 0.16;
inline constexpr qreal strokeWidth = 1;
inline constexpr qreal strokeTopOpacity = 0.18;
inline constexpr qreal strokeBottomOpacity = 0.03;
inline constexpr qreal shadowOpacity = 0.35;
inline constexpr qreal shadowRadius = 22;
inline constexpr qreal shadowOffsetY = 10;
} // namespace Metrics::editorSidebar

// The left column of the editor window: a strip that moves the window, the list of places (home, the
// Default, the modes, tricks and settings) with the active marks and keys, the last switch problem and the
// card of what the Dock shows now. It follows the store, the controller and the navigation and redraws
// when they change; it changes what the editor shows only by writing the navigation's section.
//
// Neither the services nor the navigation is owned; both outlive the sidebar.
class EditorSidebar : public QWidget {
    Q_OBJECT
public:
    EditorSidebar(ScreenServices& services, EditorNavigation& navigation, QWidget* parent = nullptr);
    ~EditorSidebar() override;

    // The rows in list order, and the row that selects `section` (none when the list has no such row).
    QList<SidebarItem*> rows() const;
    SidebarItem* row(const EditorSection& section) const;
    QList<SectionHeader*> headers() const;
    NewModeRow* newModeRow() const { return m_newMode; }
    NowCard* nowCard() const { return m_card; }
    // Shown only while the controller holds a problem.
    ProblemLine* problemLine() const { return m_problem; }
    QScrollArea* list() const { return m_scroll; }
    QWidget* dragStrip() const { return m_dragStrip; }

    // Where the selection pill is drawn now, in the list's coordinates; empty while no row is selected.
    QRectF pillRect() const;
    bool isPillMoving() const;
    // Whether the list's rows are gliding to new places after modes moved, came or went.
    bool areRowsMoving() const;

    // The actions of the rows and the card, as a click, a menu entry or a drop runs them.
    void createMode();
    void duplicateMode(const QUuid& id);
    // Starts the deletion and returns at once (see deleteMode's task).
    void deleteMode(const QUuid& id);
    // True when the drop was taken.
    bool dropOnMode(const QStringList& texts, const QUuid& target);
    // The context menu of a mode's row, "Duplicar" then "Eliminar"; the caller owns it.
    std::unique_ptr<QMenu> modeMenu(const QUuid& id);

    // The panel's shadow, for the widget under the sidebar to draw: `panel` is the sidebar's rectangle in
    // that widget's coordinates. It reaches `shadowRoom()` beyond the panel.
    static void paintShadow(QPainter& painter, const QRectF& panel);
    static qreal shadowRoom();
    static qreal cornerRadius();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // Waits for a running switch to end, returns the Dock to the Default when the mode is then the active
    // one, and deletes it and shows the first mode left; a mode the Dock could not leave stays. The store,
    // the controller and the navigation outlive the sidebar, which may go while the switch runs.
    static QCoro::Task<> runDelete(QPointer<ModeStore> store, QPointer<SwerlController> swerler,
                                   QPointer<EditorNavigation> navigation, QUuid id);

    void refreshModes();
    void setReadingOrder();
    void refreshMarks();
    void refreshProblem();
    void refreshCard();
    void refreshSelection();
    // Writes the section; the pill glides to its row.
    void navigate(const EditorSection& section);
    SidebarItem* makeModeRow(const ModeCardRow& card);

    ScreenServices& m_services;
    EditorNavigation& m_navigation;
    QWidget* m_dragStrip;
    QScrollArea* m_scroll;
    SidebarList* m_list;
    ProblemLine* m_problem;
    NowCard* m_card;
    SidebarItem* m_home;
    SidebarItem* m_default;
    QList<SidebarItem*> m_modeRows;
    NewModeRow* m_newMode;
    SidebarItem* m_tweaks;
    SidebarItem* m_settings;
    QList<SectionHeader*> m_headers;
    // Set by the sidebar's own writes of the section: the pill glides to the new row; other writers
    // (validation, a deletion, the coordinator) move it at once.
    bool m_glideNext = false;
};
