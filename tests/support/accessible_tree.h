// Walks the accessibility tree a screen reader sees of a window (Qt's QAccessible, in process)
// and lists every visible node that lacks a role or a name.
#pragma once

#include <QAccessible>
#include <QWidget>
#include <string>
#include <typeinfo>
#include <vector>

namespace testsupport {

struct AccessibleNode {
    QAccessible::Role role;
    QString name;
    std::string path; // the names from the window down, for messages
};

inline void CollectAccessible(QAccessibleInterface* node, const std::string& path,
                              std::vector<AccessibleNode>& out) {
    if (!node || node->state().invisible)
        return;
    const QString name = node->text(QAccessible::Name);
    const std::string here =
        path + "/" + (name.isEmpty() ? "?" : name.toStdString()) + "#" +
        std::to_string(static_cast<int>(node->role())) +
        (node->object() ? std::string("(") + typeid(*node->object()).name() + ")" : "");
    out.push_back({node->role(), name, here});
    for (int i = 0; i < node->childCount(); ++i)
        CollectAccessible(node->child(i), here, out);
}

// Every visible node of the window's tree, the window first.
inline std::vector<AccessibleNode> AccessibleTree(QWidget* window) {
    std::vector<AccessibleNode> nodes;
    CollectAccessible(QAccessible::queryAccessibleInterface(window), "", nodes);
    return nodes;
}

// What a screen reader cannot tell apart: no role of its own, or no name.
inline std::vector<std::string> UnnamedOrRoleless(QWidget* window) {
    std::vector<std::string> faults;
    for (const AccessibleNode& node : AccessibleTree(window)) {
        const bool roleless = node.role == QAccessible::NoRole ||
                              node.role == QAccessible::Client || node.role == QAccessible::Pane;
        if (roleless || node.name.trimmed().isEmpty())
            faults.push_back(node.path);
    }
    return faults;
}

} // namespace testsupport
