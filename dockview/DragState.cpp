/*
 * Holds what is being dragged and the gap it would land in, and tells observers by signal when
 * either changes. Drag sources set the payload, drop targets set the insertion index, and claim()
 * decides whether a drag over a target belongs to the payload by comparing its text with
 * Payload::text(). Both setters store the value and its animation before they emit, so a slot can
 * read the new state and lastAnimation().
 */
#include "dockview/DragState.h"

#include "platform/MainThread.h"

#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

DropInfo DropInfo::of(const QDropEvent& event) {
    return {event.position(), event.mimeData(), event.source(), event.possibleActions()};
}

void DropInfo::answer(QDropEvent& event, Qt::DropAction action) {
    if (action == Qt::IgnoreAction) return event.ignore();
    event.setDropAction(action);
    event.accept();
}

std::optional<InstalledApp> DragState::Payload::libraryApp() const {
    if (const auto* app = std::get_if<InstalledApp>(&m_value)) return *app;
    return std::nullopt;
}

std::optional<QUuid> DragState::Payload::dockItemID() const {
    if (const auto* id = std::get_if<QUuid>(&m_value)) return *id;
    return std::nullopt;
}

QString DragState::Payload::text() const {
    if (const auto* app = std::get_if<InstalledApp>(&m_value)) return app->id;
    return std::get<QUuid>(m_value).toString(QUuid::WithoutBraces);
}

DragState::DragState(QObject* parent) : QObject(parent) {
    QUORVANE_ASSERT_MAIN_THREAD();
}

void DragState::setPayload(std::optional<Payload> payload, std::optional<Spring> animation) {
    QUORVANE_ASSERT_MAIN_THREAD();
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

// Up to two signals: a slot of payloadChanged() still sees the old insertion index, since the
// index is cleared second.
void DragState::clear(std::optional<Spring> animation) {
    setPayload(std::nullopt, animation);
    setInsertionIndex(std::nullopt, animation);
}

// A library payload gives no id, and an empty optional never equals an id, so the answer is then
// false.
bool DragState::isDraggingDockItem(const QUuid& id) const {
    return m_payload && m_payload->dockItemID() == id;
}

bool DragState::claim(const DropInfo& drop) {
    if (!m_payload) return false;
    const bool ours = qobject_cast<const QWidget*>(drop.source) && drop.content && drop.content->hasText() &&
                      drop.content->text() == m_payload->text();
    if (!ours) clear();
    return ours;
}
