#pragma once

#include "skin/tree_grid_node.h"

#include <memory>
#include <vector>

// The tree behind the title list and the rows it shows: a top-level node per title, child
// nodes for its chapters, and the ordered list of the nodes that have a row (every ancestor
// expanded). Rows are the list's visible rows; they move as titles expand and collapse, so the
// owner keeps nodes, never row numbers.
class CTreeGridModel {
public:
    CTreeGridModel() = default;
    CTreeGridModel(const CTreeGridModel&) = delete;
    CTreeGridModel& operator=(const CTreeGridModel&) = delete;

    // Appends a title and its row at the end. An empty record is made when none is given.
    CTreeGridNode* InsertRootRow(std::unique_ptr<CGridRowInfo> info = {});
    // Appends a child. With showNow under a visible, expanded parent it gets its row at once;
    // otherwise the parent is collapsed (its rows removed) and shows a plus box.
    CTreeGridNode* InsertChildRow(CTreeGridNode* parent, std::unique_ptr<CGridRowInfo> info,
                                  bool showNow);
    // Removes the node, its descendants and their rows. Returns the row to select afterwards
    // (the row now at the node's index, or the one before), -1 when no row is left or the node
    // had no row.
    int DeleteRow(CTreeGridNode* node);
    // Gives a visible, collapsed node with children the rows of its children, in order, below
    // its own row. Returns the last row inserted, or -1 when nothing changed.
    int Expand(CTreeGridNode* node);
    // Removes the rows of an expanded node's descendants and collapses every one of them.
    // A collapsed node, or one without children, is left as it is. Returns whether it changed.
    bool Collapse(CTreeGridNode* node);
    // Expands the node and every descendant with children, depth first. Returns the last row.
    int ExpandAll(CTreeGridNode* node);
    // Expands every title and everything under it.
    void ExpandEverything();

    int RowCount() const { return static_cast<int>(m_rows.size()); }
    CTreeGridNode* NodeAt(int row) const;
    const std::vector<std::unique_ptr<CTreeGridNode>>& TopLevel() const { return m_top; }
    int NodeCount() const { return m_nodeCount; }
    // The node and every node below it, in tree order.
    template <class F> void ForEachNode(F&& visit) const {
        for (const auto& node : m_top)
            Walk(node.get(), visit);
    }
    void Clear();

private:
    template <class F> static void Walk(CTreeGridNode* node, F& visit) {
        visit(node);
        for (const auto& child : node->children)
            Walk(child.get(), visit);
    }
    int VisibleDescendants(const CTreeGridNode* node) const;
    void RemoveRows(int first, int count);
    void InsertRows(int at, const std::vector<CTreeGridNode*>& nodes);
    void Renumber(int from);
    static void MarkHidden(CTreeGridNode* node);
    static int CountNodes(const CTreeGridNode* node);

    std::vector<std::unique_ptr<CTreeGridNode>> m_top;
    std::vector<CTreeGridNode*> m_rows;
    int m_nodeCount = 0;
};
