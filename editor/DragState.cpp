/*
 * Holds what is being dragged and the index where it would be inserted, and signals changes to
 * either. The setters store the animation before they emit, so a listener can already read the one
 * that belongs to the change.
 */
#include "editor/DragState.h"

#include "platform/MainThread.h"

std::optional<InstalledApp> DragState::Payload::libraryApp() const {
    if (const auto* app = std::get_if<InstalledApp>(&m_value)) return *app;
    return std::nullopt;
}

std::optional<QUuid> DragState::Payload::dockItemID() const {
    if (const auto* id = std::get_if<QUuid>(&m_value)) return *id;
    return std::nullopt;
}

DragState::DragState(QObject* parent) : QObject(parent) {
    QUORVANE_ASSERT_MAIN_THREAD();
}

void DragState::setPayload(std::optional<Payload> payload, std::optional<Spring> animation) {
    QUORVANE_ASSERT_MAIN_THREAD();
    // An equal payload emits nothing and leaves the last animation as it was.
    if (m_payload == payload) return;
    m_payload = std::move(payload);
    m_lastAnimation = animation;
    emit payloadChanged();
}

void DragState::setInsertionIndex(std::optional<int> index, std::optional<Spring> animation) {
    QUORVANE_ASSERT_MAIN_THREAD();
    if (m_insertionIndex == index) return;
    m_insertionIndex = index;
    m_lastAnimation = animation;
    emit insertionIndexChanged();
}

void DragState::clear(std::optional<Spring> animation) {
    // Listeners to the payload's signal still see the old insertion index, which is reset next.
    setPayload(std::nullopt, animation);
    setInsertionIndex(std::nullopt, animation);
}

bool DragState::isDraggingDockItem(const QUuid& id) const {
    // An empty optional never equals an id, so a dragged library application gives false.
    return m_payload && m_payload->dockItemID() == id;
}
