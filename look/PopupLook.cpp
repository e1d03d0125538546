/*
 * Gives context menus and tooltips one dark palette. A menu marks destructive entries with a
 * property on their action, reads it back when the style option of an entry is filled in, and
 * paints its own surface before the base class draws the entries.
 */
#include "look/PopupLook.h"

#include "look/Theme.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionMenuItem>
#include <QToolTip>

namespace p = Metrics::popups;

namespace {

// The mark lives on the action itself, so isDestructive() needs no list kept in the menu.
const char* const destructiveProperty = "quorvaneDestructive";

QPalette popupPalette() {
    QPalette palette = Theme::darkPalette();
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::ToolTipBase})
        palette.setColor(role, p::surface);
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::Highlight, Theme::deepViolet);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Light, p::border);
    palette.setColor(QPalette::Mid, p::border);
    palette.setColor(QPalette::Dark, p::border);
    palette.setColor(QPalette::Shadow, p::border);
    // Only the disabled group's text is dimmed; enabled entries keep the dark palette's text
    // colours.
    const QColor dimmed = Theme::withOpacity(Qt::white, 0.35);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, dimmed);
    return palette;
}

} // namespace

ContextMenu::ContextMenu(QWidget* parent) : QMenu(parent) {
    // Whatever the desktop's theme; see the class comment for the alpha channel. The surface is painted
    // edge to edge, so the channel stays opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    setPalette(popupPalette());
    setFont(Theme::systemFont(p::menuTextSize));
}

QAction* ContextMenu::addDestructiveAction(const QString& text) {
    QAction* action = addAction(text);
    action->setProperty(destructiveProperty, true);
    return action;
}

bool ContextMenu::isDestructive(const QAction* action) {
    return action && action->property(destructiveProperty).toBool();
}

// The colours go into this one entry's option, so the menu's palette and the other entries stay as
// they are.
void ContextMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    if (!isDestructive(action)) return;
    // The disabled group is left out, so a disabled destructive entry stays dimmed instead of
    // turning red.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        for (const auto role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::HighlightedText})
            option->palette.setColor(group, role, p::destructive);
    // Highlighted, the red stays legible on a darker violet.
    option->palette.setColor(QPalette::Highlight, Theme::withOpacity(p::destructive, 0.22));
}

// The inner block ends the painter before the base class opens its own on the same widget.
void ContextMenu::paintEvent(QPaintEvent* event) {
    {
        // The surface first, edge to edge, so no pixel is left for the desktop to fill.
        QPainter painter(this);
        painter.fillRect(rect(), p::surface);
        painter.setPen(QPen(p::border, 1));
        // A pen 1 wide is centred on its path, so the half-pixel inset puts the border exactly on
        // the outermost pixels: in a menu 200 wide the sides lie at 0.5 and 199.5.
        painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    QMenu::paintEvent(event);
}

void applyToolTipLook() {
    QToolTip::setPalette(popupPalette());
    QToolTip::setFont(Theme::systemFont(p::toolTipTextSize));
}
