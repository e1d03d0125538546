/*
 * Shows a mode's symbol as a round button and opens a popup grid to choose another. The picker
 * owns the current symbol and tint; the button and the cells read them at each paint, so a change
 * needs only a repaint. A click on the button goes through toggle() to setOpen(), which builds a
 * new popover each time. A click on a cell goes through pick(), which stores the symbol, reports
 * it and closes. However the popover gets hidden, its callback sets m_open back, so the next click
 * opens it again.
 */
#include "editor/SymbolPicker.h"

#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/KeyboardNavigation.h"
#include "look/Metrics.h"
#include "look/ModeGlyph.h"
#include "look/PressScaleStyle.h"
#include "look/Symbols.h"
#include "look/Theme.h"
#include "look/WindowForm.h"

#include <QAccessibleWidget>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace m = Metrics::symbolPicker;

namespace {

const QString helpText = QStringLiteral("Cambiar el símbolo");

// The popover's window: it tells its picker when the system closes it (a click outside).
class Popover : public QWidget {
public:
    // The owner is the parent of a separate popup window. Closing it also deletes it, so whoever
    // keeps a pointer needs one that turns null, as m_popover does.
    Popover(QWidget* owner, platform::Desktop* desktop, std::function<void()> closed)
        : QWidget(owner, Qt::Popup | Qt::FramelessWindowHint), m_closed(std::move(closed)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_DeleteOnClose);
        // Without a compositor the corners outside the rounded shape would show black.
        new WindowForm(*this, Theme::backdropBase, desktop);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPainterPath shape =
            roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m::popoverRadius);
        p.fillPath(shape, Theme::backdropBase);
        paintGlass(p, shape, std::nullopt, 0);
    }
    void hideEvent(QHideEvent*) override {
        // Hiding is the common end of a click outside, Escape and close(), so the report is made
        // here. The exchange empties m_closed before the call, which limits it to one report even
        // if another hide follows.
        if (m_closed) std::exchange(m_closed, nullptr)();
    }
    void keyPressEvent(QKeyEvent* event) override {
        if (KeyboardNavigation::moveFocus(findChildren<QWidget*>(Qt::FindDirectChildrenOnly), *event)) return;
        // Escape closes it, as a popup does.
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> m_closed;
};

// The glyph's button: its ring hugs the disc, not the room its shadow keeps.
class GlyphButton : public PressScaleButton {
public:
    explicit GlyphButton(QWidget* parent) : PressScaleButton(PressScaleStyle{m::pressedScale}, parent) {}

protected:
    QRectF focusRingRect() const override {
        const QPointF c = QRectF(rect()).center();
        const qreal side = m::glyphSize + 2 * m::focusRingGap;
        // Cut to the button's rectangle, since a ring beyond it would not be drawn in full.
        return QRectF(c.x() - side / 2, c.y() - side / 2, side, side) & QRectF(rect());
    }
};

// A cell of the grid; its ring follows the cell's rounded square.
class SymbolCell : public PressScaleButton {
public:
    explicit SymbolCell(QWidget* parent) : PressScaleButton(PressScaleStyle{m::pressedScale}, parent) {}

protected:
    qreal focusRingRadius() const override { return m::cellRadius; }
};

// Screen readers find windows from the application, which leaves popups out; the open popover is read
// as the last child of its picker instead, with its cells inside.
class PickerAccessible : public QAccessibleWidget {
public:
    explicit PickerAccessible(SymbolPicker* picker) : QAccessibleWidget(picker, QAccessible::Grouping) {}

    // The three overrides must agree: the popover takes the index just after the widget's own
    // children. With one own child it is found at index 1 and the count is 2.
    int childCount() const override { return QAccessibleWidget::childCount() + (popover() ? 1 : 0); }
    QAccessibleInterface* child(int index) const override {
        const int own = QAccessibleWidget::childCount();
        if (index == own && popover()) return QAccessible::queryAccessibleInterface(popover());
        return QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child && popover() && child->object() == popover()) return QAccessibleWidget::childCount();
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QWidget* popover() const {
        QWidget* open = static_cast<SymbolPicker*>(widget())->popover();
        // A hidden popover counts as none, which covers the time between its closing and its
        // deferred deletion.
        return open && open->isVisible() ? open : nullptr;
    }
};

class PopoverAccessible : public QAccessibleWidget {
public:
    explicit PopoverAccessible(QWidget* popover)
        : QAccessibleWidget(popover, QAccessible::Grouping, helpText) {}

    QAccessibleInterface* parent() const override {
        // The way back up from child() above: the popover's parent widget is the picker that made
        // it.
        return QAccessible::queryAccessibleInterface(widget()->parentWidget());
    }
};

// Qt asks this for objects of all kinds; null leaves the others to the remaining factories.
// Popover has no Q_OBJECT, so qobject_cast cannot recognise it and dynamic_cast is used.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* picker = qobject_cast<SymbolPicker*>(object)) return new PickerAccessible(picker);
    if (auto* popover = dynamic_cast<Popover*>(object)) return new PopoverAccessible(popover);
    return nullptr;
}

} // namespace

// The order matters: a symbol's position here decides its cell, and setOpen() uses the same
// position to find the cell to focus.
const QStringList& SymbolPicker::symbols() {
    // One line per row of the grid.
    // clang-format off
    static const QStringList list{
        "briefcase.fill", "chevron.left.forwardslash.chevron.right", "paintbrush.pointed.fill",
        "graduationcap.fill", "gamecontroller.fill", "music.note",
        "film.fill", "camera.fill", "book.fill", "house.fill", "cup.and.saucer.fill", "airplane",
        "moon.fill", "bolt.fill", "heart.fill", "star.fill", "scale.3d", "building.columns.fill"};
    // clang-format on
    return list;
}

SymbolPicker::SymbolPicker(QString symbol, ModeTint tint, platform::Desktop* desktop, QWidget* parent)
    : QWidget(parent), m_symbol(std::move(symbol)), m_tint(tint), m_desktop(desktop),
      m_button(new GlyphButton(this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A static local runs its initialiser once, so the factory is installed with the first picker
    // and not again for each one.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    m_button->setToolTip(helpText);
    m_button->setAccessibleName(helpText);
    // Capturing `this` holds because the button is a child and does not outlive the picker.
    m_button->setLabelPainter([this](QPainter& p, const QRectF& rect, const PressScaleButton&) {
        const QRectF disc(rect.center().x() - m::glyphSize / 2, rect.center().y() - m::glyphSize / 2,
                          m::glyphSize, m::glyphSize);
        paintGlyphDisc(p, disc, GlyphDisc::forMode(m_symbol, m_tint), 1);
    });
    connect(m_button, &QAbstractButton::clicked, this, &SymbolPicker::toggle);
}

SymbolPicker::~SymbolPicker() {
    // Deleted here while the picker's members still exist; left to the base class, the popover
    // would go after them. The pointer is null if a closed popover is already gone.
    if (m_popover) delete m_popover.data();
}

QSize SymbolPicker::sizeHint() const {
    // The shadow needs room on both sides of the disc; rounding up keeps a fraction from cutting
    // it.
    const int side = int(std::ceil(m::glyphSize + 2 * glyphShadowRoom()));
    return {side, side};
}

void SymbolPicker::resizeEvent(QResizeEvent*) {
    // The button covers the shadow's room too, so the painter above can centre the disc in the
    // button's rectangle.
    m_button->setGeometry(rect());
}

void SymbolPicker::setSymbol(const QString& symbol) {
    if (m_symbol == symbol) return;
    m_symbol = symbol;
    m_button->update();
    // Each cell compares its symbol with m_symbol when painted, so this repaint moves the
    // highlight.
    if (m_popover) m_popover->update();
}

void SymbolPicker::setTint(ModeTint tint) {
    if (m_tint == tint) return;
    m_tint = tint;
    m_button->update();
    // The chosen cell is filled with the tint's colours, so an open grid has to follow as well.
    if (m_popover) m_popover->update();
}

void SymbolPicker::toggle() {
    setOpen(!m_open);
}

void SymbolPicker::pick(const QString& symbol) {
    // Stored before the signal, so a receiver that asks the picker sees the new symbol.
    // setSymbol() emits nothing itself, and picking the symbol already chosen is still reported.
    setSymbol(symbol);
    emit symbolPicked(symbol);
    setOpen(false);
}

void SymbolPicker::setOpen(bool open) {
    // Makes repeated calls harmless: a second open would otherwise build another popover over the
    // first.
    if (m_open == open) return;
    m_open = open;
    if (open) {
        m_popover = makePopover();
        // Below the glyph, centred on it.
        const QPoint below = mapToGlobal(QPoint(width() / 2, height()));
        const QSize size = m_popover->sizeHint();
        m_popover->resize(size);
        m_popover->move(below.x() - size.width() / 2, below.y() + int(m::popoverGap));
        // The keyboard starts on the chosen symbol; opened from the keyboard, its ring shows at once.
        const QList<QWidget*> cells = m_popover->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        const qsizetype chosen = symbols().indexOf(m_symbol);
        // Cells are found in the order they were made, which is that of symbols(). A symbol not in
        // the list gives -1, and value() then falls back to the first cell.
        if (!cells.isEmpty()) cells.value(chosen, cells.first())->setFocus(Qt::PopupFocusReason);
        if (FocusRing::isShown(*m_button)) FocusRing::markKeyboardMove(*m_popover);
        m_popover->show();
    } else if (m_popover) {
        // Leads to hideEvent() and its callback, which sets m_open to false once more without
        // effect; the deletion follows later.
        m_popover->close();
    }
}

QWidget* SymbolPicker::makePopover() {
    // The callbacks below hold this guarded pointer, which turns null with the picker, instead of
    // a bare one.
    QPointer<SymbolPicker> self(this);
    auto* popover = new Popover(this, m_desktop, [self] {
        if (self) self->m_open = false;
    });
    const QStringList& list = symbols();
    for (int i = 0; i < list.size(); ++i) {
        const QString symbol = list.at(i);
        auto* cell = new SymbolCell(popover);
        cell->setObjectName(symbol);
        cell->setAccessibleName(symbol);
        // Fills the grid row by row: with six columns, index 8 lands in row 1, column 2, both
        // counted from 0.
        const int row = i / m::columns, column = i % m::columns;
        cell->setGeometry(int(m::padding + column * (m::cellSize + m::cellSpacing)),
                          int(m::padding + row * (m::cellSize + m::cellSpacing)), int(m::cellSize),
                          int(m::cellSize));
        cell->setLabelPainter([self, symbol](QPainter& p, const QRectF& rect,
                                             const PressScaleButton& button) {
            if (!self) return;
            // Worked out at each paint and not when the cell is made, so the highlight follows
            // setSymbol() and setTint() while the grid is open.
            const bool selected = self->m_symbol == symbol;
            const QPainterPath shape = roundedRect(rect, m::cellRadius);
            if (selected)
                p.fillPath(shape, Theme::topLeadingToBottomTrailing(ModeTints::colors(self->m_tint)));
            else
                p.fillPath(shape, Theme::withOpacity(Theme::primary(button.palette()), m::cellFillOpacity));
            Symbols::paint(p, rect.center(), symbol, m::cellSymbolSize, QFont::DemiBold,
                           selected ? QColor(Qt::white) : Theme::primary(button.palette()));
        });
        connect(cell, &QAbstractButton::clicked, this, [self, symbol] {
            // pick() closes the popover that holds the clicked cell. Qt defers the deletion to the
            // event loop, so the cell survives its own click.
            if (self) self->pick(symbol);
        });
    }
    // Division rounded up, so that a last row only partly filled still counts: with six columns,
    // 18 symbols take 3 rows and 19 take 4.
    const int rows = int((list.size() + m::columns - 1) / m::columns);
    // There is one gap fewer than there are columns, and the padding is counted on both sides; the
    // height below follows the same rule with rows.
    const int width = int(2 * m::padding + m::columns * m::cellSize + (m::columns - 1) * m::cellSpacing);
    const int height = int(2 * m::padding + rows * m::cellSize + (rows - 1) * m::cellSpacing);
    popover->setFixedSize(width, height);
    popover->setPalette(Theme::darkPalette());
    return popover;
}
