#pragma once

#include "look/OverhangItem.h"

#include <Qt>

class QBoxLayout;
class SwerlButton;

// A layout's hold on a SwerlButton: the layout sizes, spaces and aligns the capsule as it would any
// widget, and the widget reaches past it by the shadow's room, which the parent must have free around
// the layout's rectangle.
class SwerlButtonItem : public OverhangItem {
public:
    explicit SwerlButtonItem(SwerlButton* button);

protected:
    void placeContents(const QRect& capsule) override;
};

// Adds `button` to the end of `layout`, held by its capsule.
void addSwerlButton(QBoxLayout& layout, SwerlButton* button, Qt::Alignment alignment = {});
