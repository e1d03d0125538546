#pragma once

#include "menubar/MenuPanel.h"

#include <QWidget>

namespace Metrics::menuShowcase {
inline constexpr int spacing = 24;
inline constexpr int padding = 24;
} // namespace Metrics::menuShowcase

// The panel's two looks at once, for looking at them: two panels side by side, the second drawn as if
// every card were hovered. Keys act in neither, so the two never answer the same digit. Content for a
// window of its own.
class MenuShowcase : public QWidget {
    Q_OBJECT
public:
    // Each panel gets a copy of `services`.
    explicit MenuShowcase(const MenuPanelServices& services, QWidget* parent = nullptr);

    MenuPanel* restingPanel() const { return m_resting; }
    MenuPanel* hoveredPanel() const { return m_hovered; }

private:
    MenuPanel* m_resting;
    MenuPanel* m_hovered;
};
