#pragma once

#include "look/SpringAnimation.h"

#include <QWidget>
#include <algorithm>
#include <optional>

// The red dashed zone over the whole panel while a Dock item can be dropped on it to leave the mode. It
// fades in and out and never takes the pointer, so drops reach the panel beneath.
class AppLibraryRemoveZone : public QWidget {
public:
    explicit AppLibraryRemoveZone(QWidget* parent);
    qreal opacity() const { return std::clamp(m_shown.value(), 0.0, 1.0); }
    void present(bool shown, const std::optional<Spring>& animation);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    SpringAnimation m_shown;
};
