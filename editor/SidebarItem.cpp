/*
 * Implements a sidebar row that is a button, a drag source and a drop target at once. What it
 * shows lives in m_content and is replaced whole by setContent, while selection is never stored
 * but compared with the navigation on demand. Clicks, drops and context menus are handed to
 * closures, so the row itself changes no modes. A press is remembered on mouse down and turns into
 * a drag once the pointer has moved far enough.
 */
#include "editor/SidebarItem.h"

#include "editor/SidebarRowParts.h"
#include "look/ModeTile.h"
#include "look/Theme.h"
#include "look/WindowForm.h"
#include "services/EditorNavigation.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtMath>

namespace m = Metrics::sidebarRow;

SidebarItem::SidebarItem(Content content, EditorNavigation& navigation,
                         std::function<void(EditorSection)> select, QWidget* parent)
    : SidebarRowButton(parent), m_content(std::move(content)), m_navigation(navigation),
      m_select(std::move(select)), m_active(Theme::quickSpring, this, m_content.active ? 1 : 0) {
    Q_ASSERT_X(m_content.tint.size() >= 2, "SidebarItem", "a row needs two tint colours");
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&m_active, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    // Any section change repaints the row, because both the row losing the selection and the one
    // gaining it must look different.
    connect(&m_navigation, &EditorNavigation::sectionChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // The section is read at click time, so a click follows the latest setContent.
        if (m_select) m_select(m_content.section);
    });
    updateAccessibleName();
}

void SidebarItem::setContent(const Content& content, bool animated) {
    Q_ASSERT_X(content.tint.size() >= 2, "SidebarItem", "a row needs two tint colours");
    // Has to compare before m_content is overwritten, and a row whose active state is unchanged
    // keeps its spring undisturbed.
    if (content.active != m_content.active) m_active.animateTo(content.active ? 1 : 0, animated);
    m_content = content;
    updateAccessibleName();
    updateGeometry();
    update();
}

bool SidebarItem::isSelected() const {
    return m_navigation.section() == m_content.section;
}

// An empty text turns dragging off. The desktop is kept as a plain pointer and read when a drag
// begins, so it must still be valid then.
void SidebarItem::setDragText(const QString& text, platform::Desktop* desktop) {
    m_dragText = text;
    m_desktop = desktop;
}

// An empty function also stops the widget from accepting drops.
void SidebarItem::setDrop(std::function<bool(const QStringList&)> drop) {
    m_drop = std::move(drop);
    setAcceptDrops(bool(m_drop));
}

void SidebarItem::setMenu(std::function<void(const QPoint&)> menu) {
    m_menu = std::move(menu);
}

// Follows the visible label: an active row with a subtitle is read with the active text in its
// place, and a row without one by its title alone, active or not.
void SidebarItem::updateAccessibleName() {
    QString name = m_content.title;
    if (m_content.subtitle) name += ", " + (m_content.active ? ModeTile::activeText : *m_content.subtitle);
    setAccessibleName(name);
}

QRectF SidebarItem::faceRect() const {
    return QRectF(rect()).adjusted(m::insetHorizontal, m::insetVertical, -m::insetHorizontal,
                                   -m::insetVertical);
}

QRectF SidebarItem::glyphRect() const {
    const QRectF face = faceRect();
    return {face.left(), face.center().y() - m::glyphSize / 2, m::glyphSize, m::glyphSize};
}

QRectF SidebarItem::keycapRect() const {
    if (m_content.keycap.isEmpty()) return {};
    const QRectF face = faceRect();
    return {face.right() - m::keycapSize, face.center().y() - m::keycapSize / 2, m::keycapSize,
            m::keycapSize};
}

// The label ends before the key, or at the face's edge without one. The empty case is tested here
// because keycapRect is then a null rectangle whose left edge of 0 would leave the label no width.
QRectF SidebarItem::labelRect() const {
    const QRectF face = faceRect();
    const qreal left = glyphRect().right() + m::spacing;
    const qreal right = m_content.keycap.isEmpty() ? face.right() : keycapRect().left() - m::spacing;
    return {left, face.top(), qMax(0.0, right - left), face.height()};
}

// The height fits the tallest of glyph, key and label, and the key counts even when the row has
// none, so gaining or losing a key does not change the height. The width allows a flat 120 for the
// label.
QSize SidebarItem::sizeHint() const {
    const qreal label = m_content.subtitle
                            ? SidebarPaint::rowTextHeight()
                            : QFontMetricsF(Theme::systemFont(m::titleSize, QFont::DemiBold)).height();
    const qreal face = qMax(qMax(m::glyphSize, m::keycapSize), label);
    return {qCeil(2 * m::insetHorizontal + m::glyphSize + m::spacing + 120),
            qCeil(face + 2 * m::insetVertical)};
}

// The row may shrink to its glyph and insets, the label giving way first, but keeps its full
// height.
QSize SidebarItem::minimumSizeHint() const {
    return {qCeil(2 * m::insetHorizontal + m::glyphSize), sizeHint().height()};
}

void SidebarItem::paintBackground(QPainter& painter, const QRectF& rect) {
    // The selected row's pill is drawn by the list beneath, so that it can glide between rows.
    if (isSelected()) return;
    const qreal hover = qBound(0.0, hoverProgress(), 1.0);
    if (hover <= 0) return;
    painter.fillPath(SidebarPaint::rowShape(rect),
                     Theme::withOpacity(Qt::white, m::hoverFillOpacity * hover));
}

void SidebarItem::paintLabel(QPainter& painter, const QRectF&) {
    const QRectF glyph = glyphRect();
    switch (m_content.glyph) {
    case Glyph::ola:
        SidebarPaint::plainGlyphPlate(painter, glyph);
        SidebarPaint::plateOla(painter, glyph);
        break;
    case Glyph::symbol:
        SidebarPaint::plainGlyphPlate(painter, glyph);
        SidebarPaint::plateSymbol(painter, glyph, m_content.symbol);
        break;
    case Glyph::disc:
        // The disc and the two-line label get the same spring value, so both change to active in
        // step.
        paintGlyphDisc(painter, glyph, m_content.disc, m_active.value());
        break;
    }

    painter.save();
    // Multiplies the opacity already on the painter instead of replacing it. Only the label is
    // dimmed in an unselected row; the glyph and the key are drawn outside this save and restore.
    painter.setOpacity(painter.opacity() * (isSelected() ? 1.0 : m::labelOpacity));
    if (m_content.subtitle)
        SidebarPaint::rowText(painter, labelRect(), palette(), m_content.title, *m_content.subtitle,
                              m_active.value(), m_content.activeColor);
    else
        SidebarPaint::rowTitle(painter, labelRect(), palette(), m_content.title);
    painter.restore();

    if (!m_content.keycap.isEmpty()) SidebarPaint::keycap(painter, keycapRect(), palette(), m_content.keycap);
}

void SidebarItem::mousePressEvent(QMouseEvent* event) {
    m_pressAt = event->position().toPoint();
    SidebarRowButton::mousePressEvent(event);
}

void SidebarItem::mouseMoveEvent(QMouseEvent* event) {
    SidebarRowButton::mouseMoveEvent(event);
    if (m_dragText.isEmpty() || !(event->buttons() & Qt::LeftButton)) return;
    // The distance is the sum of both axes: with a start distance of 10, moving 6 right and 4 down
    // begins the drag.
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // A drag is no click: the press ends without its action. Once the drag has the pointer no release
    // reaches the row, so the row tells itself the press is over when the drag ends.
    setDown(false);
    // The drag takes ownership of the mime data, and Qt disposes of the drag object once it has
    // ended, so neither is deleted here.
    auto* drag = new QDrag(this);
    auto* data = new QMimeData;
    data->setText(m_dragText);
    drag->setMimeData(data);
    setDragImage(m_desktop, *drag, grab());
    // The image is a grab of the whole row, so the press point in row coordinates keeps it under
    // the pointer just where it was picked up.
    drag->setHotSpot(m_pressAt);
    // A drop may take the row away while the drag runs.
    const QPointer<SidebarItem> self(this);
    // Blocks until the drag ends while events are still handled; after it, members may be reached
    // only through self.
    drag->exec(Qt::MoveAction);
    if (self) emit self->released();
}

void SidebarItem::dragEnterEvent(QDragEnterEvent* event) {
    // Any text may be offered; the drop decides. The row shows no highlight meanwhile.
    if (m_drop && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarItem::dragMoveEvent(QDragMoveEvent* event) {
    if (m_drop && event->mimeData()->hasText())
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarItem::dropEvent(QDropEvent* event) {
    // The closure takes a list, which here holds one text or none. A drop without text still
    // reaches it as an empty list, and its answer decides whether the drop is accepted.
    const QStringList texts =
        event->mimeData()->hasText() ? QStringList{event->mimeData()->text()} : QStringList{};
    if (m_drop && m_drop(texts))
        event->acceptProposedAction();
    else
        event->ignore();
}

void SidebarItem::contextMenuEvent(QContextMenuEvent* event) {
    if (!m_menu) {
        // An ignored event goes on to the parent widget, which may offer a menu of its own.
        event->ignore();
        return;
    }
    m_menu(event->globalPos());
}
