#pragma once

#include <QAccessible>
#include <QList>
#include <QString>

namespace widget_testing {

// One element of what a screen reader reads: its role, its name and the object behind it.
struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    QObject* object;
};

// Every element under `root`, depth first, in the order a screen reader walks them; hidden ones too
// unless `visibleOnly`.
inline QList<AccessibleNode> accessibleTree(QObject* root, bool visibleOnly = true) {
    QList<AccessibleNode> nodes;
    const auto walk = [&](auto&& self, QAccessibleInterface* node) -> void {
        if (!node || !node->isValid()) return;
        if (visibleOnly && node->state().invisible) return;
        nodes.append({node->role(), node->text(QAccessible::Name), node->object()});
        for (int i = 0; i < node->childCount(); ++i)
            self(self, node->child(i));
    };
    walk(walk, QAccessible::queryAccessibleInterface(root));
    return nodes;
}

// The element of `object` in `nodes`, or none.
inline const AccessibleNode* findNode(const QList<AccessibleNode>& nodes, const QObject* object) {
    for (const AccessibleNode& node : nodes)
        if (node.object == object) return &node;
    return nullptr;
}

} // namespace widget_testing
