#pragma once

#include "engine/DockItem.h"
#include "platform/Workspace.h"

#include <QList>
#include <QPointF>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

class DragState;
class QMimeData;

// The rules of dropping on a simulated Dock's row: the pointer's horizontal position picks a gap between
// items, a dragged Dock item is reordered live, a library application or dropped application bundles are
// inserted, and the drag is cleared when it ends. The row's drag and drop events call it; it is a value
// rebuilt from the row's current numbers whenever they are needed, and owns nothing but its closures.
class DockDropDelegate {
public:
    // Moves the item with the id to the index.
    using Move = std::function<void(const QUuid& id, int index)>;
    // Inserts the item at the index; gives the offset the item holds afterwards (an application already
    // in the Dock is moved instead, and may stay where it was).
    using Insert = std::function<int(const DockItem& item, int index)>;

    // `slotWidth` is the distance from one icon slot to the next; `leading` the x of the gap before the
    // first item, in the drop area's own coordinates; `count` the number of items.
    // `workspace` names the bundles dropped from outside; it outlives the delegate.
    DockDropDelegate(const platform::Workspace& workspace, DragState& drag, qreal slotWidth, qreal leading,
                     int count, Move move, Insert insert);

    // The nearest gap to `x`: (x - leading) / slotWidth rounded, halves away from zero, limited to
    // 0 ... count. None for a width that is not positive and finite, or a location that is not finite: then
    // nothing moves and nothing lands.
    static std::optional<int> slotIndex(qreal x, qreal leading, qreal slotWidth, int count);
    std::optional<int> slotIndex(const QPointF& location) const;

    // The row takes plain text (the window's own drags) and file URLs (bundles from outside).
    static bool acceptsContent(const QMimeData& content);
    // The item an application bundle dropped from outside becomes: none for a URL that is not a local
    // file whose extension is exactly "app", or for a bundle without an identifier.
    static std::optional<DockItem> applicationItem(const platform::Workspace& workspace, const QUrl& url);

    void dropEntered(const QPointF& location) { track(location); }
    // Copy for a drag from outside (no payload), move for the window's own.
    Qt::DropAction dropUpdated(const QPointF& location);
    // Closes the gap; the payload stays, so coming back resumes the drag.
    void dropExited();
    // Inserts what the drag carries (the file URLs are read only when there is no payload; several
    // bundles land one after the other, in their order) and clears the drag. Handled, with the drop's
    // haptic, only when the drop did something: a Dock item's drop ends its reorder; a drop that adds
    // nothing is refused.
    bool performDrop(const QPointF& location, const QList<QUrl>& fileURLs = {});
    // The items a drop from outside would add: the application bundles among the URLs, in order.
    static QList<DockItem> applicationItems(const platform::Workspace& workspace, const QList<QUrl>& urls);

private:
    void track(const QPointF& location);

    const platform::Workspace& m_workspace;
    DragState& m_drag;
    qreal m_slotWidth;
    qreal m_leading;
    int m_count;
    Move m_move;
    Insert m_insert;
};
