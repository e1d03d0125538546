/*
 * Lays out, paints and edits a simulated Dock: the Finder, the items, a divider and the trash in
 * one row. SimulatedDockLayout computes where the elements rest in row coordinates; placement()
 * scales and centres that row in the widget, and shownElements() blends it with the row remembered
 * by beginRowChange(), so painting and hit tests see the tiles where they are drawn. Pointer,
 * keyboard, menu and drops change the list through editItems(), which emits itemsEdited(). Drag
 * events go through a freshly built DockDropDelegate that calls back into move() and insert(),
 * while the shared DragState tells the row when to open a gap.
 */
#include "dockview/SimulatedDock.h"

#include "dockview/DockDropDelegate.h"
#include "dockview/DragState.h"
#include "engine/AppCatalog.h"
#include "look/AppIconView.h"
#include "look/Blur.h"
#include "look/FitScale.h"
#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/Metrics.h"
#include "look/Mix.h"
#include "look/PopupLook.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/WindowForm.h"
#include "platform/Haptics.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace m = Metrics::simulatedDock;
using Kind = SimulatedDockLayout::Kind;

namespace {

const QString finderID = QStringLiteral("com.apple.finder");

QString endHelp(const QString& name) {
    return name + QStringLiteral(" siempre está en el Dock");
}

QRectF scaledAboutCentre(const QRectF& rect, qreal scale) {
    const QSizeF size = rect.size() * scale;
    return {rect.center().x() - size.width() / 2, rect.center().y() - size.height() / 2, size.width(),
            size.height()};
}

void playAlignment() {
    platform::performHaptic(platform::HapticPattern::alignment);
}

} // namespace

// Layout

qreal SimulatedDockLayout::magnification(int position, std::optional<qreal> hoverX, qreal iconSize,
                                         qreal spacing) {
    if (!hoverX) return 1;
    const qreal slot = iconSize + spacing;
    const qreal reach = m::magnificationReach * slot;
    // The estimate ignores the growth of the other tiles and the narrow divider.
    const qreal centre = m::insetHorizontal + (position + 0.5) * slot;
    // Measured from the middle of the slot: with an icon of 50 and a spacing of 10, the tile at
    // position 2 is taken to be centred 150 past the inset.
    const qreal distance = std::abs(centre - *hoverX);
    // Written as a negation so that a NaN distance also gives 1; a reach of 0 returns here too,
    // before the division below.
    if (!(distance < reach)) return 1;
    // Half a cosine wave: 1 + 2 * gain right under the pointer, 1 + gain at half the reach and 1
    // at the reach itself, so a tile enters and leaves the bump without a jump.
    return 1 + m::magnificationGain * (1 + std::cos(std::numbers::pi * distance / reach));
}

// The resting edge for `count` items plus the Finder and the trash. Three items make five squares
// and six spacings; with 600 left after the reserved width and a spacing of 10 that is (600 - 60)
// / 5 = 108 before the limits. The minimum is applied last, so a narrow or even negative width
// still gives minIconSize, and fitting the row is then left to placement().
qreal SimulatedDockLayout::iconSize(qreal width, int count) {
    const int ends = count + 2;
    const qreal size = (width - m::reservedWidth - m::spacing * (ends + 1)) / ends;
    return std::max(std::min(size, m::maxIconSize), m::minIconSize);
}

// Places the elements from left to right in row coordinates, with y running down from the top of
// the frame. The insertion index counts gaps, 0 before the first item and n after the last; an
// index outside 0 ... n opens none.
SimulatedDockLayout SimulatedDockLayout::make(const Input& input) {
    SimulatedDockLayout layout;
    const qreal s = input.iconSize;
    const int n = int(input.items.size());
    const auto scaleAt = [&](int position) {
        const qreal full = magnification(position, input.hoverX, s, input.spacing);
        // Blends the bump in and out: a full scale of 1.5 at a presence of 0.5 gives 1.25, and a
        // presence of 0 leaves the tile at rest.
        return 1 + (full - 1) * input.hoverPresence;
    };
    const qreal bottom = m::frameHeight - m::insetVertical;
    qreal x = m::insetHorizontal;
    // Appends one element at x and moves x past it. The spacing goes in front of each element but
    // the first, so none is left at the row's end. The shared bottom edge makes a magnified tile
    // grow upwards and push the later ones to the right.
    const auto place = [&](Kind kind, QSizeF size, int position = -1, QUuid id = {}, qreal scale = 1) {
        if (!layout.elements.isEmpty()) x += input.spacing;
        layout.elements.append(
            {kind, id, position, QRectF(x, bottom - size.height(), size.width(), size.height()), scale});
        x += size.width();
    };

    const qreal finderScale = scaleAt(0);
    place(Kind::finder, QSizeF(s, s) * finderScale, 0, {}, finderScale);
    for (int k = 0; k < n; ++k) {
        if (input.insertionIndex == k) place(Kind::gap, QSizeF(s, s));
        const DockItem& item = input.items.at(k);
        const qreal scale = scaleAt(k + 1);
        const qreal edge = s * scale;
        place(Kind::item, AppIconView::frameSize(item.kind, edge), k + 1, item.id, scale);
    }
    // The loop only opens gaps before an item; the one after the last item, or in an empty Dock,
    // is opened here.
    if (input.insertionIndex == n) place(Kind::gap, QSizeF(s, s));
    if (n == 0 && !input.insertionIndex && input.editable) place(Kind::hint, QSizeF(m::hintWidth * s, s));
    place(Kind::divider, QSizeF(m::dividerWidth + 2 * m::dividerInset, m::dividerHeight * s));
    // Position n + 1 is left to the divider: three items hold 1 to 3 and the trash 5.
    const qreal trashScale = scaleAt(n + 2);
    place(Kind::trash, QSizeF(s, s) * trashScale, n + 2, {}, trashScale);
    layout.width = x + m::insetHorizontal;
    return layout;
}

// Elements other than items are stored with a null id, so they are found by kind and a null id.
// The pointer refers into `elements` and lasts only as long as that list is unchanged.
const SimulatedDockLayout::Element* SimulatedDockLayout::find(Kind kind, const QUuid& id) const {
    for (const Element& element : elements)
        if (element.kind == kind && element.id == id) return &element;
    return nullptr;
}

// The view

SimulatedDock::SimulatedDock(const platform::Workspace& workspace, platform::Desktop* desktop,
                             QString finderBundle, QList<DockItem> items, DragState& drag, qreal iconSize,
                             bool editable, QList<QColor> tint, qreal spacing, QWidget* parent)
    : QWidget(parent), m_workspace(workspace), m_desktop(desktop), m_finderBundle(std::move(finderBundle)),
      m_items(std::move(items)), m_drag(drag), m_iconSize(iconSize), m_editable(editable),
      m_tint(std::move(tint)), m_spacing(spacing), m_rowProgress(Theme::quickSpring, this, 1),
      m_hoverPosition(Theme::dragSpring, this), m_hoverPresence(Theme::dragSpring, this),
      m_dragLook(Theme::quickSpring, this, drag.payload() ? 1 : 0),
      m_removePresence(Theme::quickSpring, this), m_removePress(Theme::quickSpring, this),
      m_rowIndex(drag.insertionIndex()) {
    Q_ASSERT_X(!m_tint.isEmpty(), "SimulatedDock", "the tint needs at least one colour");
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    // A read-only Dock shows a list it must not change.
    setAcceptDrops(m_editable);
    // The keyboard's way to the hover button: the arrows pick a tile, Delete or Return removes it.
    if (m_editable) setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(std::ceil(m::frameHeight)));
    for (SpringAnimation* spring :
         {&m_rowProgress, &m_hoverPosition, &m_hoverPresence, &m_dragLook, &m_removePresence, &m_removePress})
        connect(spring, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));

    connect(&m_drag, &DragState::insertionIndexChanged, this, [this] {
        // The row's spring moves every change of the gap, whatever the change asked for.
        beginRowChange();
        // Updated only after beginRowChange(): that call measures the row through m_rowIndex, and
        // m_drag already holds the new gap when the signal arrives.
        m_rowIndex = m_drag.insertionIndex();
    });
    connect(&m_drag, &DragState::payloadChanged, this, [this] {
        const bool animated = m_drag.lastAnimation().has_value();
        if (animated) m_dragLook.setSpring(*m_drag.lastAnimation());
        m_dragLook.animateTo(m_drag.payload() ? 1 : 0, animated);
        update();
    });
}

SimulatedDock::~SimulatedDock() = default;

// Takes a list from the owner without emitting itemsEdited(), unlike editItems(). An equal list
// returns early, so handing back the list just emitted does not restart the row's animation.
void SimulatedDock::setItems(const QList<DockItem>& items) {
    if (m_items == items) return;
    beginRowChange();
    m_items = items;
    if (m_hoveredItem && !itemWithID(*m_hoveredItem)) m_hoveredItem.reset();
    update();
}

// The remembered row was measured with the old size, so a change of size drops it and shows the
// new row at once.
void SimulatedDock::setIconSize(qreal iconSize) {
    if (m_iconSize == iconSize) return;
    m_iconSize = iconSize;
    m_rowFrom.clear();
    m_rowProgress.jumpTo(1);
    update();
}

void SimulatedDock::setTint(const QList<QColor>& tint) {
    // paintBackdrop() reads the first and the last colour, so an empty tint is ignored and the old
    // one stays.
    if (m_tint == tint || tint.isEmpty()) return;
    m_tint = tint;
    update();
}

// The way the Dock's own edits reach the list: move(), insert() and remove() build a changed copy
// and hand it over. beginRowChange() has to come before the assignment, to remember the old row.
// The signal comes last, so a directly connected slot finds the new list here, and may change it
// again before this call returns.
void SimulatedDock::editItems(QList<DockItem> items) {
    beginRowChange();
    m_items = std::move(items);
    if (m_hoveredItem && !itemWithID(*m_hoveredItem)) m_hoveredItem.reset();
    update();
    emit itemsEdited(m_items);
}

const DockItem* SimulatedDock::itemWithID(const QUuid& id) const {
    for (const DockItem& item : m_items)
        if (item.id == id) return &item;
    return nullptr;
}

// `index` is a gap in the list before the move, not a final offset. Of five items, the one at 1
// moved to gap 4 is taken out first, which shifts the later ones down, and lands at 3. Gaps `from`
// and `from + 1` touch the item itself and change nothing; a live reorder calls this on each
// pointer move, so that early return also keeps the haptic and itemsEdited() to real changes.
void SimulatedDock::move(const QUuid& id, int index) {
    const auto found =
        std::find_if(m_items.cbegin(), m_items.cend(), [&](const DockItem& i) { return i.id == id; });
    if (found == m_items.cend()) return;
    const int from = int(found - m_items.cbegin());
    const int n = int(m_items.size());
    const int to = std::clamp(index, 0, n);
    if (to == from || to == from + 1) return;
    QList<DockItem> items = m_items;
    const DockItem item = items.takeAt(from);
    items.insert(to < from ? to : to - 1, item);
    editItems(std::move(items));
    playAlignment();
}

// Returns the offset the item ends at, from which performDrop() counts the place of the next one.
// An application already held at 1 and dropped on gap 4 gives 3; a new item gives the clamped gap.
// Items of another kind skip the search for a held one.
int SimulatedDock::insert(const DockItem& item, int index) {
    if (item.kind == DockItem::Kind::app) {
        for (const DockItem& held : m_items)
            if (held.bundleID == item.bundleID) {
                // A mode never holds an application twice: the one it has goes to the drop slot.
                const QUuid id = held.id;
                // Needs the copied id: move() may replace m_items, which `held` refers to, so
                // neither `held` nor the loop can be used afterwards.
                move(id, index);
                // Looked up again, since the move or a slot of itemsEdited() may have changed the
                // list; `index` is the answer if the item is gone.
                const DockItem* moved = itemWithID(id);
                return moved ? int(moved - m_items.constData()) : index;
            }
    }
    QList<DockItem> items = m_items;
    const int at = std::clamp(index, 0, int(items.size()));
    items.insert(at, item);
    editItems(std::move(items));
    return at;
}

void SimulatedDock::remove(const QUuid& id) {
    QList<DockItem> items = m_items;
    if (items.removeIf([&](const DockItem& i) { return i.id == id; }) == 0) return;
    // `id` may refer into m_items or m_hoveredItem, as the key and mouse handlers pass it.
    // editItems() replaces the one and may reset the other, so `id` must not be read after this
    // call.
    editItems(std::move(items));
}

void SimulatedDock::removeWithButton(const QUuid& id) {
    remove(id);
    playAlignment();
}

// More than a getter: it also sets the payload, which marks the drag as the window's own. The text
// has to be payload.text(), since claim() compares the two. A read-only Dock gives empty data and
// leaves the drag state alone.
std::unique_ptr<QMimeData> SimulatedDock::dragProvider(const DockItem& item) {
    auto content = std::make_unique<QMimeData>();
    if (!m_editable) return content;
    const auto payload = DragState::Payload::dockItem(item.id);
    m_drag.setPayload(payload);
    content->setText(payload.text());
    return content;
}

std::unique_ptr<QMenu> SimulatedDock::contextMenu(const DockItem& item) {
    auto menu = std::make_unique<ContextMenu>();
    if (!m_editable) return menu;
    const QUuid id = item.id;
    // The menu is handed to the caller and may outlive the Dock or the item: the guarded pointer
    // covers the first, and remove() ignores an id it does not find.
    QPointer<SimulatedDock> self(this);
    menu->addAction(QStringLiteral("Quitar de este modo"), menu.get(), [self, id] {
        if (self) self->remove(id);
    });
    return menu;
}

// Built anew for each use, because a live reorder or an insertion changes the numbers it copies.
// Gaps are counted from behind the Finder: with an icon of 50 and a spacing of 10, a point 190
// past the inset is 130 past `leading`, and 130 / 60 rounds to gap 2.
DockDropDelegate SimulatedDock::dropDelegate() {
    const qreal slot = m_iconSize + m_spacing;
    QPointer<SimulatedDock> self(this);
    return DockDropDelegate(
        m_workspace, m_drag, slot, m::insetHorizontal + slot, int(m_items.size()),
        [self](const QUuid& id, int index) {
            if (self) self->move(id, index);
        },
        [self](const DockItem& item, int index) { return self ? self->insert(item, index) : index; });
}

void SimulatedDock::trackHover(std::optional<qreal> x) {
    if (x) {
        // A drag that ended outside every target is forgotten once the pointer is back with no button held.
        if (m_drag.payload() && QGuiApplication::mouseButtons() == Qt::NoButton) m_drag.clear();
        // On entry the position jumps and only the presence grows, so the bump rises under the
        // pointer instead of sliding in from where it last was.
        if (!m_hoverX) {
            m_hoverPosition.jumpTo(*x);
            m_hoverPresence.setSpring(Theme::dragSpring);
        } else {
            m_hoverPosition.animateTo(*x, !motionReduced());
        }
        m_hoverPresence.animateTo(1, !motionReduced());
    } else if (m_hoverX) {
        m_hoverPresence.setSpring(Theme::smoothSpring);
        m_hoverPresence.animateTo(0, !motionReduced());
    }
    // Stored last: the branches above tell entering, moving and leaving apart by the previous
    // value.
    m_hoverX = x;
    update();
}

// Letting go of a tile that is no longer the hovered one changes nothing, so a late leave cannot
// take the button from the next tile.
void SimulatedDock::setHoveredItem(const QUuid& id, bool hovering) {
    if (hovering) {
        if (m_hoveredItem == id) return;
        m_hoveredItem = id;
        m_removePresence.jumpTo(0);
        m_removePresence.animateTo(1, !motionReduced());
    } else if (m_hoveredItem == id) {
        m_hoveredItem.reset();
        // The button shrinks away over the tile it belonged to.
        m_fadingButton = id;
        m_removePresence.animateTo(0, !motionReduced());
    }
    update();
}

// The row as it should end up for the present state; shownElements() adds the movement towards it.
// A payload switches the magnification off. The presence test keeps the bump in the layout after
// m_hoverX is gone, until it has faded.
SimulatedDockLayout SimulatedDock::targetLayout() const {
    SimulatedDockLayout::Input input;
    input.items = m_items;
    input.iconSize = m_iconSize;
    input.spacing = m_spacing;
    input.insertionIndex = m_rowIndex;
    input.editable = m_editable;
    if (!m_drag.payload() && (m_hoverX || m_hoverPresence.value() > 0)) {
        input.hoverX = m_hoverPosition.value();
        input.hoverPresence = std::clamp(m_hoverPresence.value(), 0.0, 1.0);
    }
    return SimulatedDockLayout::make(input);
}

SimulatedDock::Placement SimulatedDock::placement(const SimulatedDockLayout& target) const {
    const qreal scale = ::fitScale(target.width, width() - 2 * m::shadowRoom);
    return {{(width() - scale * target.width) / 2, height() - scale * m::frameHeight}, scale};
}

qreal SimulatedDock::fitScale() const {
    return placement(targetLayout()).scale;
}

// The inverse of fromRow(): with an origin at x 50 and a scale of 0.5, widget x 150 is row x 200.
// It uses the row at its target, so the result does not follow tiles that are still on their way.
QPointF SimulatedDock::toRow(const QPointF& widgetPoint) const {
    const Placement at = placement(targetLayout());
    return (widgetPoint - at.origin) / at.scale;
}

QPointF SimulatedDock::fromRow(const QPointF& rowPoint) const {
    const Placement at = placement(targetLayout());
    return at.origin + rowPoint * at.scale;
}

QRectF SimulatedDock::rowRect() const {
    return rowRect(targetLayout());
}

QRectF SimulatedDock::rowRect(const SimulatedDockLayout& target) const {
    const Placement at = placement(target);
    return {at.origin, QSizeF(target.width, m::frameHeight) * at.scale};
}

// Names an element across two layouts, so shownElements() can pair its old place with its new one.
// Items go by id, which lets a reordered tile slide; the gap has one fixed name, so it slides too
// instead of closing and opening again.
QString SimulatedDock::keyOf(const SimulatedDockLayout::Element& element) const {
    switch (element.kind) {
    case Kind::finder:
        return QStringLiteral("finder");
    case Kind::item:
        return element.id.toString();
    case Kind::gap:
        return QStringLiteral("gap");
    case Kind::hint:
        return QStringLiteral("hint");
    case Kind::divider:
        return QStringLiteral("divider");
    case Kind::trash:
        return QStringLiteral("trash");
    }
    return {};
}

// What is drawn at this moment: the target's elements in row order, then those that are leaving,
// at their old place. At a progress of 0.25 a new element has opacity 0.25, a leaving one keeps
// 0.75 of its former opacity, and one caught at 0.5 has 0.5 + 0.5 * 0.25 = 0.625.
QList<SimulatedDock::Shown> SimulatedDock::shownElements() const {
    const SimulatedDockLayout target = targetLayout();
    // In widget coordinates, so that a row that widens (or shrinks to fit) while it moves re-centres
    // smoothly too.
    const Placement at = placement(target);
    const qreal t = m_rowProgress.value();
    // The spring may still run at a value of 1 or more, so the value alone does not tell that the
    // row rests. At rest m_rowFrom is ignored, even when it still holds entries.
    const bool moving = m_rowProgress.isRunning() || t < 1;
    QList<Shown> shown;
    QSet<QString> present;
    for (const auto& element : target.elements) {
        const QString key = keyOf(element);
        present.insert(key);
        Shown s{element, 1};
        s.element.rect =
            QRectF(at.origin + element.rect.topLeft() * at.scale, element.rect.size() * at.scale);
        if (moving) {
            if (const auto from = m_rowFrom.constFind(key); from != m_rowFrom.cend()) {
                // The rectangle follows the raw progress and so any overshoot of the spring; the
                // opacity is clamped, since it has to stay in 0 ... 1.
                s.element.rect = mix(from->element.rect, s.element.rect, t);
                s.opacity = from->opacity + (1 - from->opacity) * std::clamp(t, 0.0, 1.0);
            } else {
                s.opacity = std::clamp(t, 0.0, 1.0);
            }
        }
        shown.append(s);
    }
    if (moving)
        for (auto from = m_rowFrom.cbegin(); from != m_rowFrom.cend(); ++from)
            if (!present.contains(from.key()))
                shown.append({from->element, from->opacity * (1 - std::clamp(t, 0.0, 1.0))});
    return shown;
}

// Call it before the change: it remembers the row as drawn now, half-moved tiles included, so a
// change in the middle of a move carries on from there. The progress goes back to 0 only after
// that, because shownElements() reads both it and m_rowFrom.
void SimulatedDock::beginRowChange() {
    QHash<QString, Shown> from;
    for (const Shown& s : shownElements())
        if (s.opacity > 0) from.insert(keyOf(s.element), s);
    m_rowFrom = std::move(from);
    m_rowProgress.jumpTo(0);
    m_rowProgress.animateTo(1, !motionReduced());
    update();
}

void SimulatedDock::finishAnimations() {
    for (SpringAnimation* spring :
         {&m_rowProgress, &m_hoverPosition, &m_hoverPresence, &m_dragLook, &m_removePresence, &m_removePress})
        spring->finish();
    m_rowFrom.clear();
    update();
}

QRectF SimulatedDock::tileRect(const QUuid& id) const {
    for (const Shown& s : shownElements())
        if (s.element.kind == Kind::item && s.element.id == id && s.opacity > 0) return s.element.rect;
    return {};
}

std::optional<QRectF> SimulatedDock::removeButtonRect() const {
    return removeButtonRect(fitScale());
}

// None in a read-only Dock, without a hovered tile, during one of the window's own drags or when
// the tile is not shown. Hit tests and painting share this rectangle; paintEvent() passes the
// scale it already has, which saves building the layout again.
std::optional<QRectF> SimulatedDock::removeButtonRect(qreal scale) const {
    if (!m_editable || !m_hoveredItem || m_drag.payload()) return std::nullopt;
    const QRectF tile = tileRect(*m_hoveredItem);
    if (tile.isEmpty()) return std::nullopt;
    return removeButtonAt(tile, scale);
}

QRectF SimulatedDock::removeButtonAt(const QRectF& tile, qreal scale) const {
    // It shrinks with a row drawn smaller to fit.
    return {tile.left() - m::removeButtonShift * scale, tile.top() - m::removeButtonShift * scale,
            m::removeButtonSize * scale, m::removeButtonSize * scale};
}

// Tests the tiles as drawn, so during a change it can also give an item that has already left
// m_items. Callers that need the item itself look the id up and must expect nothing.
std::optional<QUuid> SimulatedDock::tileAt(const QPointF& at) const {
    for (const Shown& s : shownElements())
        if (s.element.kind == Kind::item && s.opacity > 0 && s.element.rect.contains(at)) return s.element.id;
    return std::nullopt;
}

QString SimulatedDock::helpText(const QPointF& at) const {
    // The button is asked first because it can overlap its tile.
    if (const auto button = removeButtonRect(); button && button->contains(at))
        return QStringLiteral("Quitar de este modo");
    for (const Shown& s : shownElements()) {
        if (!s.element.rect.contains(at)) continue;
        switch (s.element.kind) {
        case Kind::finder:
            return endHelp(QStringLiteral("Finder"));
        case Kind::trash:
            return endHelp(QStringLiteral("Papelera"));
        case Kind::item:
            // An item on its way out has no entry any more. The break leaves only the switch, so
            // the search goes on with the next element.
            if (const DockItem* item = itemWithID(s.element.id))
                return item->name.value_or(QStringLiteral("Espaciador"));
            break;
        default:
            break;
        }
    }
    return {};
}

QSize SimulatedDock::sizeHint() const {
    return {int(std::ceil(targetLayout().width + 2 * m::shadowRoom)), int(std::ceil(m::frameHeight))};
}

// A width of 0 lets the window get narrower than the full row; placement() scales the drawing
// instead.
QSize SimulatedDock::minimumSizeHint() const {
    return {0, int(std::ceil(m::frameHeight))};
}

// Events

bool SimulatedDock::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = helpText(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, this);
        return true;
    }
    return QWidget::event(event);
}

void SimulatedDock::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    // Tested before the tile it can overlap; a press on the button does not set m_pressedTile and
    // so does not begin a drag.
    if (const auto button = removeButtonRect(); button && button->contains(event->position())) {
        m_pressingRemove = true;
        m_removePress.animateTo(1, !motionReduced());
        return;
    }
    m_pressedTile = tileAt(event->position());
    m_pressPosition = event->position();
}

void SimulatedDock::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    if (m_pressedTile && (event->buttons() & Qt::LeftButton) &&
        (at - m_pressPosition).manhattanLength() >= QApplication::startDragDistance()) {
        const QUuid id = *m_pressedTile;
        // Cleared first, and nothing after startDrag() touches the Dock: the drag runs its own
        // event loop, and the Dock may be gone when it returns.
        m_pressedTile.reset();
        if (const DockItem* item = itemWithID(id)) startDrag(*item);
        return;
    }
    if (m_pressingRemove) {
        const auto button = removeButtonRect();
        // While the button is held the hover stays as it is; only the pressed look follows the
        // pointer on and off it.
        m_removePress.animateTo(button && button->contains(at) ? 1 : 0, !motionReduced());
        return;
    }
    if (!rowRect().contains(at)) {
        trackHover(std::nullopt);
        if (m_hoveredItem) setHoveredItem(*m_hoveredItem, false);
        return;
    }
    // Before tileAt(), because the pointer's position magnifies tiles and so moves their edges.
    trackHover(toRow(at).x());
    const auto tile = tileAt(at);
    // The button can reach past its tile, so a pointer on the button alone keeps the tile hovered.
    if (tile)
        setHoveredItem(*tile, true);
    else if (const auto button = removeButtonRect(); m_hoveredItem && !(button && button->contains(at)))
        setHoveredItem(*m_hoveredItem, false);
}

void SimulatedDock::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedTile.reset();
    if (!m_pressingRemove) return QWidget::mouseReleaseEvent(event);
    m_pressingRemove = false;
    m_removePress.animateTo(0, !motionReduced());
    const auto button = removeButtonRect();
    // Removal happens on release and only over the button, so sliding off before letting go
    // cancels it.
    if (button && button->contains(event->position()) && m_hoveredItem) removeWithButton(*m_hoveredItem);
}

void SimulatedDock::leaveEvent(QEvent*) {
    trackHover(std::nullopt);
    if (m_hoveredItem) setHoveredItem(*m_hoveredItem, false);
}

void SimulatedDock::contextMenuEvent(QContextMenuEvent* event) {
    const auto tile = tileAt(event->pos());
    const DockItem* item = tile ? itemWithID(*tile) : nullptr;
    if (!item) return;
    std::unique_ptr<QMenu> built = contextMenu(*item);
    if (built->actions().isEmpty()) return;
    // Not exec(): its nested event loop would run the end of this Dock's mode under the handler. The
    // menu belongs to the Dock instead, so it goes with it, and the screen showing the Dock closes it
    // when the screen leaves.
    QMenu* menu = built.release();
    // The flags are passed along because setParent() with the parent alone would clear them and
    // embed the menu in the Dock instead of opening it as a popup.
    menu->setParent(this, menu->windowFlags());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void SimulatedDock::startDrag(const DockItem& item) {
    // A copy, because the argument refers into m_items, which a live reorder replaces while exec()
    // runs.
    const DockItem dragged = item;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragProvider(dragged).release());
    // The preview is the tile at its resting size, never magnified.
    const qreal dpr = devicePixelRatioF();
    const QSizeF frame = AppIconView::frameSize(dragged.kind, m_iconSize);
    // Sized in device pixels but painted in logical ones: a tile of 50 by 50 at a ratio of 2 gets
    // a pixmap of 100 by 100.
    QPixmap preview((frame * dpr).toSize());
    preview.setDevicePixelRatio(dpr);
    preview.fill(Qt::transparent);
    {
        // In a block of its own, so the painter has ended before the pixmap is handed on.
        QPainter p(&preview);
        AppIconView::paintItem(p, QRectF(QPointF(0, 0), frame), m_workspace, dragged, m_iconSize, palette());
    }
    setDragImage(m_desktop, *drag, preview);
    drag->setHotSpot(QPoint(int(frame.width() / 2), int(frame.height() / 2)));
    // The Dock and its drag state may go while the drag runs.
    QPointer<DragState> state(&m_drag);
    drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    // However the drag ended, it is over: a later drag must not be read as this one.
    if (state) state->clear();
}

// The source must allow the one action that fits: a drag from outside that offers only a move gets
// IgnoreAction.
Qt::DropAction SimulatedDock::dropAction(const DropInfo& drop, bool ours) const {
    // Another program is only ever told to copy, so it never deletes what it offered.
    const Qt::DropAction action = ours ? Qt::MoveAction : Qt::CopyAction;
    return drop.offered & action ? action : Qt::IgnoreAction;
}

// Decides on entry whether the drag is welcome; dragMoved(), dragLeft() and dropped() rely on
// m_dropInside. It is cleared first, so each refusal below leaves it false.
Qt::DropAction SimulatedDock::dragEntered(const DropInfo& drop) {
    m_dropInside = false;
    if (!m_editable || !drop.content || !DockDropDelegate::acceptsContent(*drop.content))
        return Qt::IgnoreAction;
    // Before the delegate reads the payload: claim() also drops one left by an earlier drag, which
    // would make a drag from outside look like the window's own.
    const bool ours = m_drag.claim(drop);
    const Qt::DropAction action = dropAction(drop, ours);
    if (action == Qt::IgnoreAction) return action;
    // Another program's drag counts only when it carries a bundle; the first one found is enough.
    if (!ours && std::ranges::none_of(drop.content->urls(), [this](const QUrl& url) {
            return DockDropDelegate::applicationItem(m_workspace, url).has_value();
        }))
        return Qt::IgnoreAction;
    m_dropInside = true;
    auto delegate = dropDelegate();
    const QPointF location = toRow(drop.position);
    delegate.dropEntered(location);
    // Tracking the same point twice does no harm: after the first call a dragged item lies beside
    // its gap, and move() then changes nothing.
    delegate.dropUpdated(location);
    return action;
}

Qt::DropAction SimulatedDock::dragMoved(const DropInfo& drop) {
    if (!m_dropInside) return Qt::IgnoreAction;
    // The whole view is the target: beside the row the pointer picks the nearest slot, so a row that
    // narrows as the gap opens never slips out from under it.
    dropDelegate().dropUpdated(toRow(drop.position));
    // The claim on entry left a payload only for the window's own drag, so its presence tells
    // whose drag this is without claiming again.
    return dropAction(drop, m_drag.payload().has_value());
}

void SimulatedDock::dragLeft() {
    if (!m_dropInside) return;
    m_dropInside = false;
    dropDelegate().dropExited();
}

Qt::DropAction SimulatedDock::dropped(const DropInfo& drop) {
    if (!m_dropInside) return Qt::IgnoreAction;
    m_dropInside = false;
    const bool ours = m_drag.claim(drop);
    // File URLs count only for drags from outside; the window's own carry their meaning in the drag state.
    const QList<QUrl> urls = !ours && drop.content ? drop.content->urls() : QList<QUrl>{};
    const Qt::DropAction action = dropAction(drop, ours);
    // performDrop() runs only for an action the source allows. It clears the drag itself; the
    // clear below matters when it was not called, and otherwise finds nothing to change and emits
    // no signal.
    if (action == Qt::IgnoreAction || !dropDelegate().performDrop(toRow(drop.position), urls)) {
        m_drag.clear(Theme::quickSpring);
        return Qt::IgnoreAction;
    }
    return action;
}

void SimulatedDock::dragEnterEvent(QDragEnterEvent* event) {
    DropInfo::answer(*event, dragEntered(DropInfo::of(*event)));
}

void SimulatedDock::dragMoveEvent(QDragMoveEvent* event) {
    DropInfo::answer(*event, dragMoved(DropInfo::of(*event)));
}

void SimulatedDock::dragLeaveEvent(QDragLeaveEvent*) {
    dragLeft();
}

void SimulatedDock::dropEvent(QDropEvent* event) {
    DropInfo::answer(*event, dropped(DropInfo::of(*event)));
}

// Painting

void SimulatedDock::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QList<Shown> shown = shownElements();
    // One layout for the whole frame: each of the row's measures would build it again.
    const SimulatedDockLayout target = targetLayout();
    const qreal scale = placement(target).scale;
    // The backdrop spans the ends as they are drawn now, with the row's insets.
    QRectF row = rowRect(target);
    // While the row moves, the Finder and the trash may not be at their target yet, and the
    // backdrop has to follow them.
    for (const Shown& s : shown) {
        if (s.element.kind == Kind::finder) row.setLeft(s.element.rect.left() - m::insetHorizontal * scale);
        if (s.element.kind == Kind::trash) row.setRight(s.element.rect.right() + m::insetHorizontal * scale);
    }
    paintBackdrop(p, row, scale);
    for (const Shown& s : shown)
        paintElement(p, s, scale);
    // Under the button, which keeps its whole disc to click.
    if (m_hoveredItem) {
        const QRectF tile = tileRect(*m_hoveredItem);
        if (!tile.isEmpty())
            FocusRing::paintIfShown(
                p, *this, tile.adjusted(-m::focusRingGap, -m::focusRingGap, m::focusRingGap, m::focusRingGap),
                tile.width() * Metrics::appIcon::placeholderRadius + m::focusRingGap);
    }
    paintRemoveButton(p, scale);
}

void SimulatedDock::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool bare = !(event->modifiers() & ~Qt::KeypadModifier);
    const bool arrow = key == Qt::Key_Left || key == Qt::Key_Right;
    const bool removal = key == Qt::Key_Delete || key == Qt::Key_Backspace || key == Qt::Key_Return ||
                         key == Qt::Key_Enter || key == Qt::Key_Space;
    // Only a tile the keyboard picked is removed by a key; after a click the pointer's tile is no choice.
    const bool picked = arrow || FocusRing::isShown(*this);
    // Keys the Dock has no use for go to the base class, so arrows in a read-only Dock, or Return
    // without a shown focus ring, can still reach the parent.
    if (!m_editable || !bare || (!arrow && !removal) || !picked || m_items.isEmpty() || m_drag.payload()) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const auto at = [this](const std::optional<QUuid>& id) -> qsizetype {
        if (!id) return -1;
        for (qsizetype i = 0; i < m_items.size(); ++i)
            if (m_items[i].id == *id) return i;
        return -1;
    };
    const qsizetype current = at(m_hoveredItem);
    if (arrow) {
        // With five items and none hovered, Left starts at 4 and Right at 0; Right at 4 stays at
        // 4, since the ends do not wrap.
        const qsizetype next =
            current < 0 ? (key == Qt::Key_Left ? m_items.size() - 1 : 0)
                        : qBound<qsizetype>(0, current + (key == Qt::Key_Left ? -1 : 1), m_items.size() - 1);
        keyboardHover(m_items[next].id);
        return;
    }
    // A held key repeats, and without this test it would remove one tile after another.
    if (current < 0 || event->isAutoRepeat()) return;
    // `current` then points at the tile that moved up: of five items, removing the one at 2 leaves
    // the former 3 there, and removing the one at 4 falls back to 3.
    removeWithButton(m_items[current].id);
    // The next tile takes the place, so Delete can go on removing.
    if (!m_items.isEmpty()) keyboardHover(m_items[qMin(current, m_items.size() - 1)].id);
}

// The keyboard shares the pointer's hover state, so the button appears the same way for both.
// trackHover() is not called, so picking a tile by key does not magnify it.
void SimulatedDock::keyboardHover(const QUuid& id) {
    if (m_hoveredItem && *m_hoveredItem != id) setHoveredItem(*m_hoveredItem, false);
    FocusRing::markKeyboardMove(*this);
    setHoveredItem(id, true);
}

void SimulatedDock::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QWidget::focusInEvent(event);
    // Reached by Tab, the first tile shows its button at once.
    const bool byKey = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byKey && !m_hoveredItem && !m_items.isEmpty() && !m_drag.payload()) keyboardHover(m_items.first().id);
}

void SimulatedDock::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A tile the keyboard picked lets its button go; one under the pointer keeps it.
    if (m_hoveredItem && !underMouse()) setHoveredItem(*m_hoveredItem, false);
}

void SimulatedDock::paintBackdrop(QPainter& p, const QRectF& row, qreal scale) const {
    // Rises to 1 while something of the window's own is dragged, and blends shadow, glass and
    // border towards their drag look.
    const qreal look = std::clamp(m_dragLook.value(), 0.0, 1.0);
    // Based on the resting icon size, so magnified tiles grow without stretching the backdrop.
    const qreal height = (m_iconSize + m::backdropExtraHeight) * scale;
    const QRectF rect(row.left(), row.bottom() - height, row.width(), height);
    const qreal radius = m::backdropRadius * scale;
    const QPainterPath shape = roundedRect(rect, radius);

    paintShadow(p, shape,
                Theme::withOpacity(m_tint.last(), mix(m::shadowOpacity, m::shadowDragOpacity, look)),
                m::shadowRadius * scale, QPointF(0, m::shadowOffsetY * scale));
    paintGlass(p, shape, m_tint.first(), mix(m::backdropTintOpacity, m::backdropDragTintOpacity, look));
    if (look > 0) {
        const qreal width = m::backdropDragBorderWidth * look;
        QLinearGradient gradient(rect.topLeft(), rect.topRight());
        gradient.setStops(Theme::evenStops(m_tint));
        p.save();
        p.setOpacity(m::backdropDragBorderOpacity * look);
        p.setPen(QPen(QBrush(gradient), width));
        p.setBrush(Qt::NoBrush);
        // An inner stroke: the line lies inside the shape's edge.
        const qreal inset = width / 2;
        // The radius shrinks by the same inset, which keeps the border's corners parallel to the
        // shape's.
        p.drawPath(roundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset));
        p.restore();
    }
}

void SimulatedDock::paintElement(QPainter& p, const Shown& shown, qreal scale) const {
    const auto& e = shown.element;
    if (shown.opacity <= 0) return;
    p.save();
    p.setOpacity(shown.opacity);
    switch (e.kind) {
    case Kind::finder: {
        p.setOpacity(shown.opacity * m::endOpacity);
        AppIconView::paintIcon(p, e.rect, m_workspace, m_finderBundle, finderID, Theme::primary(palette()));
        break;
    }
    case Kind::trash: {
        p.setOpacity(shown.opacity * m::endOpacity);
        AppIconView::paintIcon(p, e.rect, AppIcon{QImage(), QStringLiteral("trash")},
                               Theme::primary(palette()));
        break;
    }
    case Kind::item: {
        const DockItem* item = itemWithID(e.id);
        // shownElements() can still list an item that has been removed, and then there is nothing
        // left to look up.
        if (!item) break;
        if (m_drag.isDraggingDockItem(e.id)) p.setOpacity(shown.opacity * m::draggedOpacity);
        AppIconView::paintItem(p, e.rect, m_workspace, *item, e.rect.height(), palette());
        break;
    }
    case Kind::gap: {
        // The gap grows as it appears: with a hidden scale of 0.6, an opacity of 0.5 draws it at
        // 0.8 of its size.
        const qreal appear = m::gapHiddenScale + (1 - m::gapHiddenScale) * shown.opacity;
        const QRectF rect = scaledAboutCentre(e.rect, appear);
        const qreal radius = m::gapRadius * rect.width();
        QList<QColor> colors;
        for (const QColor& c : m_tint)
            colors.append(Theme::withOpacity(c, m::gapFillOpacity));
        QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
        fill.setStops(Theme::evenStops(colors));
        p.fillPath(roundedRect(rect, radius), fill);
        QPen dash(Theme::withOpacity(Qt::white, m::gapBorderOpacity), m::gapBorderWidth, Qt::CustomDashLine,
                  Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dash lengths in pen widths, hence the division: a dash of 6 with a pen of 1.5
        // is given as 4.
        dash.setDashPattern({m::gapDashOn / m::gapBorderWidth, m::gapDashOff / m::gapBorderWidth});
        dash.setMiterLimit(10);
        p.setPen(dash);
        p.setBrush(Qt::NoBrush);
        const qreal inset = m::gapBorderWidth / 2;
        p.drawPath(roundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset));
        break;
    }
    case Kind::hint: {
        // A strongly shrunk row would take the text size towards 0, so it stops at 1.
        p.setFont(Theme::systemFont(std::max(1.0, m::hintTextSize * scale), QFont::Medium));
        p.setPen(Theme::secondary(palette()));
        p.drawText(e.rect, Qt::AlignCenter, QStringLiteral("Arrastra apps aquí"));
        break;
    }
    case Kind::divider: {
        const QRectF line = e.rect.adjusted(m::dividerInset * scale, 0, -m::dividerInset * scale, 0);
        p.fillPath(capsule(line), Theme::withOpacity(Theme::primary(palette()), m::dividerOpacity));
        break;
    }
    }
    p.restore();
}

void SimulatedDock::paintRemoveButton(QPainter& p, qreal scale) const {
    std::optional<QRectF> button = removeButtonRect(scale);
    // removeButtonRect() gives nothing once no tile is hovered, so a button that is shrinking away
    // is placed through m_fadingButton. It is only drawn: the hit tests do not see it.
    if (!button && !m_hoveredItem && m_fadingButton && m_editable && !m_drag.payload()) {
        const QRectF tile = tileRect(*m_fadingButton);
        if (!tile.isEmpty()) button = removeButtonAt(tile, scale);
    }
    if (!button) return;
    const qreal presence = std::clamp(m_removePresence.value(), 0.0, 1.0);
    if (presence <= 0) return;
    // Fully pressed, the button has removePressedScale of its size; with 0.9, half a press gives
    // 0.95.
    const qreal press = 1 + (m::removePressedScale - 1) * m_removePress.value();
    const QRectF rect = scaledAboutCentre(*button, std::max(presence, 0.00001) * press);
    p.save();
    p.setOpacity(presence);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::withOpacity(Qt::black, m::removeFillOpacity));
    p.drawEllipse(rect);
    const qreal inset = m::removeRingWidth / 2;
    p.setPen(QPen(Theme::withOpacity(Qt::white, m::removeRingOpacity), m::removeRingWidth));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(rect.adjusted(inset, inset, -inset, -inset));
    // Sized from the disc as drawn, so the cross shrinks along with the row, the press and the
    // fade.
    Symbols::paint(p, rect.center(), QStringLiteral("xmark"),
                   m::removeSymbolSize * rect.width() / m::removeButtonSize, QFont::Black, Qt::white);
    p.restore();
}
