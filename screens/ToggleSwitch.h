#pragma once

#include "look/SpringAnimation.h"

#include <QAbstractButton>

namespace Metrics::toggleSwitch {
inline constexpr qreal width = 38;
inline constexpr qreal height = 22;
inline constexpr qreal knobInset = 2;
inline constexpr qreal offTrackOpacity = 0.16;
inline constexpr qreal knobShadowOpacity = 0.25;
inline constexpr qreal disabledOpacity = 0.45;
} // namespace Metrics::toggleSwitch

// The look's on/off switch: a capsule filled with the accent gradient when on, its knob sliding over.
// Checkable; a click toggles it and emits toggled(), setChecked() from code emits it too, so callers
// that react only to the user listen to clicked(bool).
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    // Return and Enter toggle it, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    SpringAnimation m_knob;
};
