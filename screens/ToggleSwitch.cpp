/*
 * Paints a checkable button as a sliding switch: the base class keeps the checked state, while the
 * spring `m_knob` holds the place between off (0) and on (1) that painting reads. Changes from
 * code arrive through checkStateSet() and clicks through nextCheckState(); both send the spring to
 * its new end, and its steps repaint the switch. Enter and screen readers go through click(), so
 * owners get the same clicked() as from the mouse.
 */
#include "screens/ToggleSwitch.h"

#include "look/FocusRing.h"
#include "look/Glass.h"
#include "look/Theme.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPainter>

namespace m = Metrics::toggleSwitch;

namespace {

// A check box to screen readers. Its toggle is the user's click: Qt's own would flip the state without
// clicked(), which is what the switch's owners act on.
class SwitchAccessible : public QAccessibleWidget {
public:
    explicit SwitchAccessible(ToggleSwitch* toggle) : QAccessibleWidget(toggle, QAccessible::CheckBox) {}

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = static_cast<ToggleSwitch*>(widget())->isChecked();
        return s;
    }
    QStringList actionNames() const override {
        return QStringList{toggleAction()} << QAccessibleWidget::actionNames();
    }
    void doAction(const QString& name) override {
        if (name != toggleAction() && name != pressAction()) return QAccessibleWidget::doAction(name);
        if (widget()->isEnabled()) static_cast<ToggleSwitch*>(widget())->click();
    }
};

// Null for other objects leaves them to Qt's remaining factories.
QAccessibleInterface* accessibleFor(const QString&, QObject* object) {
    if (auto* toggle = qobject_cast<ToggleSwitch*>(object)) return new SwitchAccessible(toggle);
    return nullptr;
}

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent), m_knob(Theme::quickSpring, this) {
    // A static local is initialised once, so the first switch installs the factory for all later
    // ones.
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleFor);
        return true;
    }();
    Q_UNUSED(accessible);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_knob, &SpringAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad's Enter carries KeypadModifier, so that one is let through; with Ctrl, Alt or
    // Shift the key goes to the base class.
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        // A held key is still accepted but clicks once, or the switch would flip back and forth.
        if (!event->isAutoRepeat()) click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void ToggleSwitch::focusInEvent(QFocusEvent* event) {
    FocusRing::focusedBy(*this, event->reason());
    QAbstractButton::focusInEvent(event);
}

QSize ToggleSwitch::sizeHint() const {
    return QSize(int(m::width), int(m::height));
}

void ToggleSwitch::checkStateSet() {
    // From code the switch shows the new state at once; only the user's click slides the knob.
    QAbstractButton::checkStateSet();
    m_knob.animateTo(isChecked() ? 1 : 0, false);
}

void ToggleSwitch::nextCheckState() {
    QAbstractButton::nextCheckState();
    // The base call has already flipped the state, so isChecked() is the new one. Qt does not call
    // checkStateSet() during a click, so nothing cuts the slide short.
    m_knob.animateTo(isChecked() ? 1 : 0);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled()) p.setOpacity(m::disabledOpacity);
    const QRectF track =
        QRectF(0, 0, m::width, m::height).translated((width() - m::width) / 2, (height() - m::height) / 2);
    const qreal t = m_knob.value();
    const QPainterPath shape = capsule(track);
    p.fillPath(shape, Theme::withOpacity(Theme::primary(palette()), m::offTrackOpacity));
    if (t > 0) {
        p.save();
        // A spring can pass 1, hence the cap. Multiplying keeps a disabled switch dimmed: 0.45 at
        // t = 0.5 gives 0.225.
        p.setOpacity(p.opacity() * std::min(1.0, t));
        p.fillPath(shape, Theme::accentGradient);
        p.restore();
    }
    const qreal d = m::height - 2 * m::knobInset;
    // The knob is 22 - 2 * 2 = 18 wide and travels 38 - 4 - 18 = 16, so its left edge runs from 2
    // to 18 within the track.
    const qreal x = track.left() + m::knobInset + t * (m::width - 2 * m::knobInset - d);
    const QRectF knob(x, track.top() + m::knobInset, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, int(255 * m::knobShadowOpacity)));
    p.drawEllipse(knob.translated(0, 0.75));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
    FocusRing::paintIfShown(p, *this, track, m::height / 2);
}
