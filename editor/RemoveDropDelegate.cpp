/*
 * Checks the drag state's payload on entering and again on dropping, and reports highlight and
 * removal through the two closures.
 */
#include "editor/RemoveDropDelegate.h"

#include "dockview/DragState.h"
#include "look/Theme.h"
#include "platform/Platform.h"

#include <QMimeData>

RemoveDropDelegate::RemoveDropDelegate(DragState& drag, Remove remove, SetTargeted targeted)
    : m_drag(drag), m_remove(std::move(remove)), m_setTargeted(std::move(targeted)) {}

bool RemoveDropDelegate::acceptsContent(const QMimeData& content) {
    return content.hasText();
}

bool RemoveDropDelegate::validateDrop() const {
    return m_drag.payload() && m_drag.payload()->isDockItem();
}

void RemoveDropDelegate::dropEntered() {
    m_setTargeted(validateDrop(), Theme::quickSpring);
}

void RemoveDropDelegate::dropExited() {
    m_setTargeted(false, Theme::quickSpring);
}

bool RemoveDropDelegate::performDrop() {
    if (!validateDrop()) return false;
    // The id is copied out before the removal and before clear() empties the drag state. The
    // validateDrop check above has to come before this dereference.
    const QUuid id = *m_drag.payload()->dockItemID();
    m_remove(id);
    platform::performHaptic(platform::HapticPattern::alignment);
    m_drag.clear();
    m_setTargeted(false, std::nullopt);
    return true;
}
