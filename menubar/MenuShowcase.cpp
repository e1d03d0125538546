/*
 * Builds two panels over the same services, the second with its forced-hover flag on, and centres
 * them between equal stretches.
 */
#include "menubar/MenuShowcase.h"

#include "look/Theme.h"

#include <QHBoxLayout>

namespace m = Metrics::menuShowcase;

MenuShowcase::MenuShowcase(const MenuPanelServices& services, QWidget* parent) : QWidget(parent) {
    setPalette(Theme::darkPalette());
    // A plain QWidget does not fill itself with its palette's background unless this is set.
    setAutoFillBackground(true);
    m_resting = new MenuPanel(services, false, this);
    m_hovered = new MenuPanel(services, true, this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(m::padding, m::padding, m::padding, m::padding);
    row->setSpacing(m::spacing);
    row->addStretch(1);
    for (MenuPanel* panel : {m_resting, m_hovered}) {
        panel->setKeysEnabled(false);
        row->addWidget(panel, 0, Qt::AlignTop);
    }
    row->addStretch(1);
}
