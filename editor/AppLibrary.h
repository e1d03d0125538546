#pragma once

#include "editor/RemoveDropDelegate.h"
#include "engine/InstalledApp.h"
#include "look/SpringAnimation.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QUuid>
#include <QWidget>
#include <functional>
#include <optional>

namespace platform {
class Desktop;
}

class AppCatalog;
class AppLibraryCount;
class AppLibraryGrid;
class AppLibraryRemoveZone;
class AppLibraryScrollIndicator;
class DragState;
struct DropInfo;
class FilterChips;
class QLineEdit;
class QScrollArea;
class QScrollBar;

// The lower panel of the mode editor: every installed application of the catalogue in a searchable grid
// filtered by source, from which applications are dragged into the simulated Dock or double-clicked into
// the mode. The whole panel is also where an item dragged out of the Dock is dropped to remove it.
//
// It owns no model data. The catalogue and the drag state belong to the editor and must outlive the
// panel; the editor adds and removes through the two actions and, after each change of its mode, hands
// the panel the mode's bundle identifiers and tint again. Its own state (query, filter, remove zone)
// starts empty each time it is made. Main thread only.
class AppLibrary : public QWidget {
    Q_OBJECT
public:
    using Add = std::function<void(const InstalledApp&)>;
    using Remove = std::function<void(const QUuid& id)>;

    // `desktop` (none: no X desktop) shows the tiles' drag images; it outlives the library.
    AppLibrary(AppCatalog& catalog, DragState& drag, QSet<QString> inMode, QList<QColor> tint, Add add,
               Remove remove, platform::Desktop* desktop, QWidget* parent = nullptr);
    ~AppLibrary() override;

    // Bundle identifiers of the applications already in the edited mode; their tiles carry the badge.
    const QSet<QString>& inMode() const { return m_inMode; }
    void setInMode(QSet<QString> inMode);
    // The edited mode's tint colours, for the badge.
    void setTint(QList<QColor> tint);

    const QString& query() const { return m_query; }
    // What typing into the search field does; the field shows it.
    void setQuery(const QString& query);
    std::optional<InstalledApp::Source> filter() const { return m_filter; }
    // A chip press: selects `filter` (again, when it is the current one) and gives haptic feedback.
    void chooseFilter(std::optional<InstalledApp::Source> filter);
    bool removeTargeted() const { return m_removeTargeted; }

    // The applications the grid shows now, in the catalogue's order.
    QList<InstalledApp> shownApps() const;
    // Whether the scrolling area shows the waiting indicator instead of the grid.
    bool isWaiting() const;

    // The header's count of every catalogued application.
    QString countText() const;
    AppLibraryGrid& grid() const { return *m_grid; }
    FilterChips& chips() const { return *m_chips; }
    QLineEdit& searchField() const { return *m_search; }
    QScrollArea& scrollArea() const { return *m_scroll; }
    // The indicator over the grid's trailing edge, shown while there is something to scroll.
    QScrollBar& scrollIndicator() const;
    // The remove zone's visibility, 0 to 1, as it fades.
    qreal removeZoneOpacity() const;

    // A drag over the panel: MoveAction when the panel takes it (an item of the Dock, dragged from the
    // window itself), IgnoreAction otherwise.
    Qt::DropAction dragEntered(const DropInfo& drop);
    Qt::DropAction dragMoved(const DropInfo& drop);
    void dragLeft();
    Qt::DropAction dropped(const DropInfo& drop);

signals:
    void queryChanged();
    void filterChanged();
    void removeTargetedChanged();

protected:
    void dragEnterEvent(QDragEnterEvent*) override;
    void dragMoveEvent(QDragMoveEvent*) override;
    void dragLeaveEvent(QDragLeaveEvent*) override;
    void dropEvent(QDropEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent*) override;

private:
    QWidget* makeHeader();
    QWidget* makeSearchField();
    void refresh(bool animated);
    void updateSearchPalette();
    void updateBand();
    void setRemoveTargeted(bool targeted, const std::optional<Spring>& animation);
    RemoveDropDelegate removeDelegate();

    AppCatalog& m_catalog;
    platform::Desktop* m_desktop;
    DragState& m_drag;
    QSet<QString> m_inMode;
    QList<QColor> m_tint;
    Add m_add;
    Remove m_remove;

    QString m_query;
    std::optional<InstalledApp::Source> m_filter;
    bool m_removeTargeted = false;

    AppLibraryCount* m_count = nullptr;
    FilterChips* m_chips = nullptr;
    QLineEdit* m_search = nullptr;
    QWidget* m_clear = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_waiting = nullptr;
    AppLibraryGrid* m_grid = nullptr;
    AppLibraryRemoveZone* m_removeZone = nullptr;
    AppLibraryScrollIndicator* m_indicator = nullptr;
};
