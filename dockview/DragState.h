#pragma once

#include "engine/InstalledApp.h"
#include "look/Spring.h"

#include <QObject>
#include <QPointF>
#include <QUuid>
#include <optional>
#include <variant>

// The drag in progress inside one screen that hosts a simulated Dock: what is dragged and where it would
// land. The drag sources write it and the drop targets read it, since they never see each other. One per
// screen, owned by it and handed to its simulated Dock, its library and their drop delegates. Main thread
// only.
class QDropEvent;
class QMimeData;

// What a drop target learns of a drag over it: the pointer in the target's own coordinates, what the drag
// carries, the object that started it (none when the drag comes from another program) and the actions
// its source allows.
struct DropInfo {
    QPointF position;
    const QMimeData* content = nullptr;
    const QObject* source = nullptr;
    Qt::DropActions offered = Qt::CopyAction;

    static DropInfo of(const QDropEvent& event);
    // Tells the drag's source `action`; IgnoreAction refuses the drag or the drop.
    static void answer(QDropEvent& event, Qt::DropAction action);
};

class DragState : public QObject {
    Q_OBJECT
public:
    // What is dragged: an application from the library, or the id of an item already in the Dock.
    class Payload {
    public:
        static Payload library(InstalledApp app) { return Payload(std::move(app)); }
        static Payload dockItem(QUuid id) { return Payload(id); }

        bool isLibrary() const { return std::holds_alternative<InstalledApp>(m_value); }
        bool isDockItem() const { return std::holds_alternative<QUuid>(m_value); }
        // None for the other case.
        std::optional<InstalledApp> libraryApp() const;
        std::optional<QUuid> dockItemID() const;
        // The plain text the drag carries for it: the bundle identifier, or the id in UUID text form.
        QString text() const;

        // Same case, and then the same application in all four fields, or the same id.
        friend bool operator==(const Payload&, const Payload&) = default;

    private:
        explicit Payload(std::variant<InstalledApp, QUuid> value) : m_value(std::move(value)) {}
        std::variant<InstalledApp, QUuid> m_value;
    };

    explicit DragState(QObject* parent = nullptr);

    // None when nothing of the window's own is dragged, which includes drags from outside the program.
    const std::optional<Payload>& payload() const { return m_payload; }
    // The gap, counted in items of the edited Dock, where an application would be inserted; none when no
    // gap is shown. A dragged Dock item never sets it: the item itself moves.
    std::optional<int> insertionIndex() const { return m_insertionIndex; }

    // A value equal to the current one is stored without a signal. `animation` is the spring the change
    // asks its observers to animate with (none: at once); it stays readable as lastAnimation() for the
    // slots of the change signal.
    void setPayload(std::optional<Payload> payload, std::optional<Spring> animation = std::nullopt);
    void setInsertionIndex(std::optional<int> index, std::optional<Spring> animation = std::nullopt);
    // Payload, then index, both to none.
    void clear(std::optional<Spring> animation = std::nullopt);

    const std::optional<Spring>& lastAnimation() const { return m_lastAnimation; }

    bool isDraggingDockItem(const QUuid& id) const;

    // Whether the drag a target sees is the one the payload describes: started by one of the program's
    // own widgets and carrying the payload's text. Any other drag comes from outside; a payload still set
    // then was left by a drag that never reached a target, and is forgotten here.
    bool claim(const DropInfo& drop);

signals:
    void payloadChanged();
    void insertionIndexChanged();

private:
    std::optional<Payload> m_payload;
    std::optional<int> m_insertionIndex;
    std::optional<Spring> m_lastAnimation;
};
