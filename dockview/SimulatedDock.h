#pragma once

#include "engine/DockItem.h"
#include "look/SpringAnimation.h"
#include "platform/Desktop.h"
#include "platform/Workspace.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QRectF>
#include <QUuid>
#include <QWidget>
#include <memory>
#include <optional>

class DragState;
class DockDropDelegate;
struct DropInfo;
class QMenu;
class QMimeData;

namespace Metrics::simulatedDock {
inline constexpr qreal frameHeight = 111.8; // room for icons magnified to 1.5 times
inline constexpr qreal insetHorizontal = 14;
inline constexpr qreal insetVertical = 10;
inline constexpr qreal spacing = 8;
// The width a caller gives the Dock, less this and its gaps, is shared by the items and the two ends.
inline constexpr qreal reservedWidth = 40;
inline constexpr qreal minIconSize = 26;
inline constexpr qreal maxIconSize = 54;
inline constexpr qreal magnificationGain = 0.25; // half the growth right under the pointer
inline constexpr qreal magnificationReach = 2.6; // slots
inline constexpr qreal endOpacity = 0.55;
inline constexpr qreal draggedOpacity = 0.35;
inline constexpr qreal dividerWidth = 1;
inline constexpr qreal dividerInset = 2;
inline constexpr qreal dividerHeight = 0.75; // of the icon size
inline constexpr qreal dividerOpacity = 0.18;
inline constexpr qreal hintTextSize = 13;
inline constexpr qreal hintWidth = 4;    // icon sizes
inline constexpr qreal gapRadius = 0.24; // of the icon size
inline constexpr qreal gapFillOpacity = 0.35;
inline constexpr qreal gapBorderOpacity = 0.5;
inline constexpr qreal gapBorderWidth = 1.2;
inline constexpr qreal gapDashOn = 5;
inline constexpr qreal gapDashOff = 4;
inline constexpr qreal gapHiddenScale = 0.2;
inline constexpr qreal removeButtonSize = 18;
inline constexpr qreal removeButtonShift = 4;
inline constexpr qreal removeSymbolSize = 9;
inline constexpr qreal removeFillOpacity = 0.75;
inline constexpr qreal removeRingOpacity = 0.3;
inline constexpr qreal removeRingWidth = 0.5;
inline constexpr qreal removePressedScale = 0.94;
inline constexpr qreal backdropExtraHeight = 22;
inline constexpr qreal backdropRadius = 24;
inline constexpr qreal backdropTintOpacity = 0.05;
inline constexpr qreal backdropDragTintOpacity = 0.16;
inline constexpr qreal backdropDragBorderWidth = 1.5;
inline constexpr qreal backdropDragBorderOpacity = 0.9;
inline constexpr qreal shadowOpacity = 0.08;
inline constexpr qreal shadowDragOpacity = 0.3;
inline constexpr qreal shadowRadius = 24;
inline constexpr qreal shadowOffsetY = 8;
// Kept clear beside the backdrop, so the shadow's sides stay in view too.
inline constexpr qreal shadowRoom = shadowRadius;
// Between a tile the keyboard picked and its focus ring.
inline constexpr qreal focusRingGap = 3;
} // namespace Metrics::simulatedDock

// Where every element of the Dock row stands, before any animation. Coordinates are the row's own: x
// from the backdrop's left edge, y from the top of the Dock's frame; elements rest on the bottom inset.
struct SimulatedDockLayout {
    enum class Kind { finder, item, gap, hint, divider, trash };
    struct Element {
        Kind kind;
        QUuid id;          // items only
        int position = -1; // magnifiable elements: Finder 0, item k at k + 1, Trash n + 2
        QRectF rect;
        qreal scale = 1; // the magnification it is drawn at
    };

    struct Input {
        QList<DockItem> items;
        qreal iconSize = Metrics::simulatedDock::maxIconSize;
        qreal spacing = Metrics::simulatedDock::spacing;
        std::optional<int> insertionIndex;
        // The pointer's x in row coordinates; none, or a drag of the window's own, magnifies nothing.
        std::optional<qreal> hoverX;
        qreal hoverPresence = 1; // from 0 (pointer gone) to 1, so magnification can fade
        // Only a Dock that takes drops invites them when it is empty.
        bool editable = true;
    };

    static SimulatedDockLayout make(const Input& input);
    // The scale of a position under a pointer at `hoverX`: 1.5 right over its estimated centre, falling
    // smoothly to 1 at 2.6 slots.
    static qreal magnification(int position, std::optional<qreal> hoverX, qreal iconSize, qreal spacing);
    // The icon edge for a Dock given `width` holding `count` items: what fills the width, within 26 ... 54.
    static qreal iconSize(qreal width, int count);

    const Element* find(Kind kind, const QUuid& id = {}) const;

    QList<Element> elements;
    qreal width = 0; // the row with its insets, as wide as the backdrop
};

// The Dock look-alike in which a mode's items are shown and arranged: the Finder fixed at the left, the
// items, a divider and the Trash at the right, on glass, magnifying under the pointer. It is a drop target
// for the window's own drags and for application bundles from outside; when editable its tiles can be
// dragged to reorder or out to be removed, and removed with a hover button or a context menu.
//
// The list is the owner's: the owner sets it, and every change the Dock makes is announced with
// `itemsEdited`, after which items() holds the new list. The drag state is not owned; it outlives the Dock.
// So do `workspace`, which names the bundles dropped from outside and draws the icons, and `desktop` (none:
// no X desktop), which shows the drag images; `finderBundle` is where the Mac keeps the Finder, whose icon
// the row starts with.
class SimulatedDock : public QWidget {
    Q_OBJECT
public:
    SimulatedDock(const platform::Workspace& workspace, platform::Desktop* desktop, QString finderBundle,
                  QList<DockItem> items, DragState& drag, qreal iconSize, bool editable, QList<QColor> tint,
                  qreal spacing = Metrics::simulatedDock::spacing, QWidget* parent = nullptr);
    ~SimulatedDock() override;

    const QList<DockItem>& items() const { return m_items; }
    // The owner's list; a different one moves the row with the row's spring.
    void setItems(const QList<DockItem>& items);
    qreal iconSize() const { return m_iconSize; }
    void setIconSize(qreal iconSize);
    bool isEditable() const { return m_editable; }
    void setTint(const QList<QColor>& tint);
    DragState& drag() const { return m_drag; }

    // Moves the item with `id` so that it lands before the item at `index` (after the last for n); a move
    // onto its own slot or the next changes nothing. An actual move plays the alignment haptic.
    void move(const QUuid& id, int index);
    // An application already in the list is moved to `index` instead of added twice. Gives the offset
    // the item (or the one already there) holds afterwards.
    int insert(const DockItem& item, int index);
    // Every item with `id` goes; no haptic.
    void remove(const QUuid& id);
    // The hover button's action: removes and plays the alignment haptic.
    void removeWithButton(const QUuid& id);

    // What a tile hands the platform when it starts to be dragged: the item's id as plain text, after
    // marking the drag as a Dock item's. A read-only Dock hands empty content and leaves the drag alone.
    std::unique_ptr<QMimeData> dragProvider(const DockItem& item);
    // The tile's menu: "Quitar de este modo" while editable, no entries otherwise. Owned by the caller.
    std::unique_ptr<QMenu> contextMenu(const DockItem& item);
    // The delegate for the row's current numbers; its move and insert are this Dock's.
    DockDropDelegate dropDelegate();

    // A drag over the Dock, anywhere in its view: the answers are the action told to the drag's source,
    // IgnoreAction when the Dock refuses it. A read-only Dock refuses every drag; a drag from outside is
    // taken only when it offers a copy and carries an application bundle, and is never told to move.
    Qt::DropAction dragEntered(const DropInfo& drop);
    Qt::DropAction dragMoved(const DropInfo& drop);
    void dragLeft();
    Qt::DropAction dropped(const DropInfo& drop);

    std::optional<qreal> hoverX() const { return m_hoverX; }
    const std::optional<QUuid>& hoveredItem() const { return m_hoveredItem; }
    // The pointer over the row at `x` (row coordinates), or gone. Forgets a drag that ended elsewhere.
    void trackHover(std::optional<qreal> x);
    void setHoveredItem(const QUuid& id, bool hovering);

    // The layout the row moves towards, in row coordinates.
    SimulatedDockLayout targetLayout() const;
    // The factor the row is drawn at: 1 while the row (its gap and magnification included) fits in the
    // widget with its shadow, smaller when it does not, so its ends never leave the view.
    qreal fitScale() const;
    // The widget's space to and from the row's.
    QPointF toRow(const QPointF& widgetPoint) const;
    QPointF fromRow(const QPointF& rowPoint) const;
    // The row with its insets, as drawn, in widget coordinates.
    QRectF rowRect() const;
    QRectF rowRect(const SimulatedDockLayout& target) const;
    // Element rectangles as drawn now, in widget coordinates.
    QRectF tileRect(const QUuid& id) const;
    std::optional<QRectF> removeButtonRect() const;
    std::optional<QRectF> removeButtonRect(qreal scale) const;
    QString helpText(const QPointF& at) const;

    // Ends every running motion of the row.
    void finishAnimations();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The Dock changed the list itself (a drop, a reorder, a removal); items() holds the new one.
    void itemsEdited(const QList<DockItem>& items);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Left and right pick a tile and show its hover button; Delete, Backspace, Return or Space press it.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent*) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // How the target layout is drawn in the widget: scaled by `scale` about the bottom centre.
    struct Placement {
        QPointF origin;
        qreal scale = 1;
    };
    Placement placement(const SimulatedDockLayout& target) const;
    struct Shown {
        SimulatedDockLayout::Element element;
        qreal opacity = 1;
    };
    QString keyOf(const SimulatedDockLayout::Element& element) const;
    // The elements as drawn at this instant: moving between the last layout and the target, new ones
    // fading in and gone ones fading out.
    QList<Shown> shownElements() const;
    // Called before the list or the gap changes: the row moves on from where it is drawn now.
    void beginRowChange();
    void editItems(QList<DockItem> items);
    const DockItem* itemWithID(const QUuid& id) const;
    std::optional<QUuid> tileAt(const QPointF& at) const;
    void startDrag(const DockItem& item);
    // The answer to a drag of the window's own (a payload) or from outside.
    Qt::DropAction dropAction(const DropInfo& drop, bool ours) const;

    QRectF removeButtonAt(const QRectF& tile, qreal scale) const;

    void paintBackdrop(QPainter& painter, const QRectF& rect, qreal scale) const;
    void paintElement(QPainter& painter, const Shown& shown, qreal scale) const;
    void paintRemoveButton(QPainter& painter, qreal scale) const;
    // Shows the hover button on the tile of `id`, as the pointer would, for a keyboard move.
    void keyboardHover(const QUuid& id);

    const platform::Workspace& m_workspace;
    platform::Desktop* m_desktop;
    QString m_finderBundle;
    QList<DockItem> m_items;
    DragState& m_drag;
    qreal m_iconSize;
    bool m_editable;
    QList<QColor> m_tint;
    qreal m_spacing;
    std::optional<qreal> m_hoverX;
    std::optional<QUuid> m_hoveredItem;

    SpringAnimation m_rowProgress;    // 0 at the last layout, 1 at the target
    QHash<QString, Shown> m_rowFrom;  // where each element stood when the row last changed
    SpringAnimation m_hoverPosition;  // the pointer's x, followed with the drag spring
    SpringAnimation m_hoverPresence;  // 1 while the pointer is over the row
    SpringAnimation m_dragLook;       // 1 while a drag of the window's own is under way
    SpringAnimation m_removePresence; // the hovered tile's remove button
    SpringAnimation m_removePress;
    // The gap the row shows, following the drag state's index one change behind, so that the row can
    // move on from where it was.
    std::optional<int> m_rowIndex;

    std::optional<QUuid> m_fadingButton; // the tile whose remove button is shrinking away
    std::optional<QUuid> m_pressedTile;
    QPointF m_pressPosition;
    bool m_pressingRemove = false;
    bool m_dropInside = false;
};
