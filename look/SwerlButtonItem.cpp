#include "look/SwerlButtonItem.h"

#include "look/SwerlButton.h"

#include <QBoxLayout>

SwerlButtonItem::SwerlButtonItem(SwerlButton* button) : OverhangItem(button) {}

void SwerlButtonItem::placeContents(const QRect& capsule) {
    static_cast<SwerlButton*>(widget())->setCapsuleGeometry(capsule);
}

void addSwerlButton(QBoxLayout& layout, SwerlButton* button, Qt::Alignment alignment) {
    // Added as a widget first, so the layout makes it a child of its widget as it does for any other.
    layout.addWidget(button);
    delete layout.takeAt(layout.count() - 1);
    auto* item = new SwerlButtonItem(button);
    item->setAlignment(alignment);
    layout.addItem(item);
}
