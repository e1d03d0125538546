#pragma once

#include "look/Spring.h"

#include <QUuid>
#include <functional>
#include <optional>

class DragState;
class QMimeData;

// The rules of the library panel's remove zone: only an item dragged out of the Dock is taken, the zone
// lights up while one hovers, and dropping it there removes it from the mode. A value the panel's drag
// and drop events call, owning nothing but its closures.
class RemoveDropDelegate {
public:
    // Removes the item with the id from the edited mode, animating its own change.
    using Remove = std::function<void(const QUuid& id)>;
    // Writes the panel's own highlight flag; `animation` is the spring to show the change with (none: at
    // once).
    using SetTargeted = std::function<void(bool targeted, const std::optional<Spring>& animation)>;

    RemoveDropDelegate(DragState& drag, Remove remove, SetTargeted targeted);

    // The zone takes plain text only: the Dock's own drags carry their meaning in the drag state.
    static bool acceptsContent(const QMimeData& content);

    // Only while a Dock item is dragged.
    bool validateDrop() const;
    void dropEntered();
    void dropExited();
    // Removes the dragged Dock item; anything else is refused and changes nothing.
    bool performDrop();

private:
    DragState& m_drag;
    Remove m_remove;
    SetTargeted m_setTargeted;
};
