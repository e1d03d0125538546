/*
 * Draws a row of labelled segments and lets mouse, arrow keys and screen readers pick one. All
 * three ways of picking meet in choose(), which changes m_current, repaints, emits the signal and
 * then tells assistive tools; setCurrentIndex() only moves the selection and repaints. Painting,
 * hit testing and the accessible rectangles take their geometry from segmentRect(), so they agree
 * at each width. The accessible classes reach the picker through a factory that the first picker
 * installs.
 */
#include "screens/SegmentedPicker.h"

#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/Theme.h"

#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace m = Metrics::segmentedPicker;

namespace {
QFont labelFont() {
    return Theme::systemFont(m::textSize, QFont::Medium);
}

// One segment as screen readers see it: a radio button named by its label, checked while selected, whose
// press chooses it as a click does.
class SegmentAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The guarded pointer turns null when the picker is destroyed, and the queries below then give
    // empty answers instead of reading a dead widget.
    SegmentAccessible(SegmentedPicker* picker, int index) : m_picker(picker), m_index(index) {}

    bool isValid() const override { return m_picker; }
    // A segment is no QObject, so Qt cannot find its interface by object; PickerAccessible keeps
    // it by registered id instead.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_picker ? m_picker->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return m_picker ? QAccessible::queryAccessibleInterface(m_picker.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    // Only the name is answered. value() gives an empty string for an index out of range.
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name && m_picker ? m_picker->labels().value(m_index) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!m_picker) return {};
        // Shared room can leave segment edges at fractions of a pixel; rounding outwards keeps the
        // whole segment inside the reported rectangle.
        const QRect local = m_picker->segmentRect(m_index).toAlignedRect();
        return {m_picker->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::RadioButton; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!m_picker) return s;
        s.checkable = true;
        s.checked = m_picker->currentIndex() == m_index;
        s.disabled = !m_picker->isEnabled();
        s.invisible = !m_picker->isVisible();
        return s;
    }
    // Qt asks here for the action interface; without this answer a screen reader would be offered
    // no press.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        // choose() does not look at the enabled state, so a disabled picker has to be refused
        // here.
        if (name == pressAction() && m_picker && m_picker->isEnabled()) m_picker->choose(m_index);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<SegmentedPicker> m_picker;
    int m_index;
};

// The picker holds its segments; they live as long as its own interface, which Qt drops with the widget.
class PickerAccessible : public QAccessibleWidget {
public:
    // Segments are registered once, which is enough because the labels never change after
    // construction. Registering hands each interface to Qt's cache and yields the id kept here.
    explicit PickerAccessible(SegmentedPicker* picker) : QAccessibleWidget(picker, QAccessible::Grouping) {
        for (int i = 0; i < picker->labels().size(); ++i)
            m_segments.append(QAccessible::registerAccessibleInterface(new SegmentAccessible(picker, i)));
    }
    // With no object behind them, the segments would stay in Qt's cache after the widget is gone
    // unless removed by id.
    ~PickerAccessible() override {
        for (QAccessible::Id id : std::as_const(m_segments))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(m_segments.size()); }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && index < m_segments.size() ? QAccessible::accessibleInterface(m_segments[index])
                                                       : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return child
                   ? int(m_segments.indexOf(QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child))))
                   : -1;
    }

private:
    QList<QAccessible::Id> m_segments;
};

// Qt offers the factory objects of other classes too; null leaves those to other factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* picker = qobject_cast<SegmentedPicker*>(object)) return new PickerAccessible(picker);
    return nullptr;
}
} // namespace

SegmentedPicker::SegmentedPicker(QStringList labels, QWidget* parent)
    : QWidget(parent), m_labels(std::move(labels)) {
    // The static makes the factory install once per process, however many pickers are built.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    // Narrower than its hint only when its row is short of room.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// The index is not checked. One out of range, such as -1, shows no segment selected, and the right
// arrow then chooses segment 0.
void SegmentedPicker::setCurrentIndex(int index) {
    if (m_current == index) return;
    m_current = index;
    update();
}

// Rounded up so a label is never narrower than its text: an advance of 30.4 with an inset of 12
// gives 54.4, hence 55. The index must be valid.
qreal SegmentedPicker::fittedWidth(int index, qreal inset) const {
    return std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(m_labels[index]) + 2 * inset);
}

// Segments share one width, that of the widest label, as the platform's segmented control lays them out.
qreal SegmentedPicker::segmentWidth() const {
    qreal widest = 0;
    for (int i = 0; i < m_labels.size(); ++i)
        widest = std::max(widest, fittedWidth(i, m::segmentInset));
    return widest;
}

qreal SegmentedPicker::fittedTotal() const {
    qreal total = 0;
    for (int i = 0; i < m_labels.size(); ++i)
        total += fittedWidth(i, m::narrowSegmentInset);
    return total;
}

// With less than its hint, each segment keeps its own label's width with a narrower inset, and the rest
// is shared evenly.
QRectF SegmentedPicker::segmentRect(int index) const {
    const qreal equal = segmentWidth();
    // Example with label advances 20, 40 and 60: the equal width is 84, so 252 or more gives equal
    // segments. At 200 the fitted widths 36, 56 and 76 make 168, and each segment gets a third of
    // the remaining 32. Below 168 the share stays 0 and the segments run past the widget. An empty
    // picker returns here, before the division by the label count.
    if (width() >= equal * m_labels.size()) return {index * equal, 0, equal, m::height};
    const qreal share = std::max<qreal>(0, width() - fittedTotal()) / qreal(m_labels.size());
    qreal x = 0;
    for (int i = 0; i < index; ++i)
        x += fittedWidth(i, m::narrowSegmentInset) + share;
    return {x, 0, fittedWidth(index, m::narrowSegmentInset) + share, m::height};
}

QSize SegmentedPicker::sizeHint() const {
    return QSize(int(std::ceil(segmentWidth() * m_labels.size())), int(m::height));
}

QSize SegmentedPicker::minimumSizeHint() const {
    return QSize(int(fittedTotal()), int(m::height));
}

// The position of the release decides, not that of the press, and a release outside the segments
// chooses nothing. On a shared edge the left segment wins, being tested first.
void SegmentedPicker::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < m_labels.size(); ++i) {
        if (!segmentRect(i).contains(event->position())) continue;
        choose(i);
        return;
    }
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    // The keypad modifier is let through because macOS sets it on the arrow keys; with any other
    // modifier the key goes to the base class.
    const bool bare = !(event->modifiers() & ~Qt::KeypadModifier);
    const int step = !bare ? 0 : event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The arrows choose the neighbouring segment, as a click on it does; at either end they do nothing.
    event->accept();
    choose(m_current + step);
}

void SegmentedPicker::choose(int index) {
    if (index == m_current || index < 0 || index >= m_labels.size()) return;
    // Set before the signal, so a handler that reads currentIndex() already sees the new choice.
    m_current = index;
    update();
    emit activated(index);
    // Screen readers hear the new choice.
    QAccessibleStateChangeEvent change(this, [] {
        // The bit set here names which state changed; its value is read from the segment's own
        // state().
        QAccessible::State state;
        state.checked = true;
        return state;
    }());
    change.setChild(index);
    QAccessible::updateAccessibility(&change);
}

void SegmentedPicker::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QWidget::focusInEvent(event);
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m::disabledOpacity);
    const QColor primary = Theme::primary(palette());
    // The track ends with the last segment, so spare widget width stays unpainted. The test for no
    // labels avoids asking for segment -1.
    const QRectF frame(0, 0, m_labels.isEmpty() ? 0 : segmentRect(int(m_labels.size()) - 1).right(),
                       m::height);
    p.fillPath(roundedRect(frame, m::radius), Theme::withOpacity(primary, m::trackOpacity));
    // Insetting by 2 and cutting the radius from 7 to 5 keeps the selection's corners concentric
    // with the track's.
    if (m_current >= 0 && m_current < m_labels.size())
        p.fillPath(roundedRect(segmentRect(m_current).adjusted(m::inset, m::inset, -m::inset, -m::inset),
                               m::radius - m::inset),
                   Theme::withOpacity(primary, m::selectedOpacity));
    p.setFont(labelFont());
    for (int i = 0; i < m_labels.size(); ++i) {
        p.setPen(Theme::withOpacity(primary, i == m_current ? 1.0 : m::textOpacity));
        p.drawText(segmentRect(i), Qt::AlignCenter, m_labels[i]);
    }
    FocusRing::paintIfShown(p, *this, frame, m::radius);
}
