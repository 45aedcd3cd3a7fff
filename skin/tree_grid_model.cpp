/*
 * Owns the tree of row records and keeps a flat vector of the nodes currently shown, in display
 * order, each with rowIndex equal to its place there. Removed rows get -1. Expanding inserts a
 * node's direct children after it, and collapsing removes the block of deeper rows that follows
 * it. Renumber then rewrites indexes from the change onward. m_nodeCount counts every node, shown
 * or not.
 */
#include "skin/tree_grid_model.h"

#include <algorithm>

bool CTreeGridNode::HasLaterSibling(
    const std::vector<std::unique_ptr<CTreeGridNode>>& topLevel) const {
    const auto& siblings = parent ? parent->children : topLevel;
    // Only the last entry of the sibling list lacks a later sibling; an empty list gives false.
    return !siblings.empty() && siblings.back().get() != this;
}

CTreeGridNode* CTreeGridModel::InsertRootRow(std::unique_ptr<CGridRowInfo> info) {
    auto node = std::make_unique<CTreeGridNode>();
    node->info = info ? std::move(info) : std::make_unique<CGridRowInfo>();
    CTreeGridNode* added = node.get();
    m_top.push_back(std::move(node));
    ++m_nodeCount;
    // A root always gets a row and takes the row after the current last one.
    added->rowIndex = RowCount();
    m_rows.push_back(added);
    return added;
}

CTreeGridNode* CTreeGridModel::InsertChildRow(CTreeGridNode* parent,
                                              std::unique_ptr<CGridRowInfo> info, bool showNow) {
    if (!parent)
        return nullptr;
    auto node = std::make_unique<CTreeGridNode>();
    node->info = info ? std::move(info) : std::make_unique<CGridRowInfo>();
    node->parent = parent;
    node->level = parent->level + 1;
    CTreeGridNode* added = node.get();
    const bool showable = showNow && parent->IsVisible() && !parent->collapsed;
    // The child's row follows the parent and all its visible descendants, counted before the child
    // joins the list; a parent at row 3 with 2 visible descendants puts it at row 6.
    const int at = parent->IsVisible() ? parent->rowIndex + 1 + VisibleDescendants(parent) : -1;
    parent->children.push_back(std::move(node));
    ++m_nodeCount;
    if (showable) {
        InsertRows(at, {added});
    } else {
        // A parent whose other children still have rows is collapsed as a whole, so the plus
        // box never stands beside rows it claims are hidden.
        Collapse(parent);
        parent->collapsed = true;
    }
    return added;
}

int CTreeGridModel::DeleteRow(CTreeGridNode* node) {
    if (!node)
        return -1;
    const int row = node->rowIndex;
    // Rows are removed before the node is erased, since erasing its unique_ptr destroys the whole
    // subtree and m_rows must not keep pointers into it.
    if (node->IsVisible())
        RemoveRows(row, 1 + VisibleDescendants(node));
    auto& siblings = node->parent ? node->parent->children : m_top;
    const auto found = std::find_if(siblings.begin(), siblings.end(),
                                    [node](const auto& n) { return n.get() == node; });
    if (found == siblings.end())
        return -1;
    m_nodeCount -= CountNodes(node);
    siblings.erase(found);
    if (row < 0 || m_rows.empty())
        return -1;
    // The next row is the same index, or the new last row when the deleted one was last: with rows
    // 0..4, deleting a childless row 4 gives min(4, 3) = 3. A hidden node or an emptied list gives
    // -1.
    return std::min(row, RowCount() - 1);
}

int CTreeGridModel::Expand(CTreeGridNode* node) {
    if (!node || !node->IsVisible() || !node->HasChildren() || !node->collapsed)
        return -1;
    std::vector<CTreeGridNode*> shown;
    shown.reserve(node->children.size());
    for (const auto& child : node->children) {
        // Children with children of their own are shown collapsed, so each takes one row and the
        // returned value is the last child's row.
        child->collapsed = child->HasChildren();
        shown.push_back(child.get());
    }
    node->collapsed = false;
    InsertRows(node->rowIndex + 1, shown);
    return node->rowIndex + static_cast<int>(shown.size());
}

bool CTreeGridModel::Collapse(CTreeGridNode* node) {
    if (!node || !node->HasChildren() || node->collapsed)
        return false;
    if (node->IsVisible())
        RemoveRows(node->rowIndex + 1, VisibleDescendants(node));
    // The whole subtree is reset to collapsed and -1, so a later Expand shows only direct
    // children.
    for (const auto& child : node->children)
        MarkHidden(child.get());
    node->collapsed = true;
    return true;
}

int CTreeGridModel::ExpandAll(CTreeGridNode* node) {
    if (!node || !node->IsVisible())
        return -1;
    int last = Expand(node);
    // An already open node reports the last row among its visible descendants instead.
    if (last < 0)
        last = node->rowIndex + VisibleDescendants(node);
    for (const auto& child : node->children)
        if (child->HasChildren())
            last = std::max(last, ExpandAll(child.get()));
    return last;
}

// Opens every parent and rebuilds the shown rows depth first, then renumbers them all.
void CTreeGridModel::ExpandEverything() {
    // Built in one pass, so expanding thousands of rows moves each row once.
    std::vector<CTreeGridNode*> rows;
    rows.reserve(static_cast<size_t>(m_nodeCount));
    auto open = [&rows](auto& self, CTreeGridNode* node) -> void {
        rows.push_back(node);
        if (node->HasChildren())
            node->collapsed = false;
        for (const auto& child : node->children)
            self(self, child.get());
    };
    for (const auto& top : m_top)
        open(open, top.get());
    m_rows = std::move(rows);
    Renumber(0);
}

CTreeGridNode* CTreeGridModel::NodeAt(int row) const {
    return row >= 0 && row < RowCount() ? m_rows[static_cast<size_t>(row)] : nullptr;
}

void CTreeGridModel::Clear() {
    m_rows.clear();
    m_top.clear();
    m_nodeCount = 0;
}

int CTreeGridModel::VisibleDescendants(const CTreeGridNode* node) const {
    if (!node->IsVisible())
        return 0;
    int count = 0;
    for (int row = node->rowIndex + 1; row < RowCount(); ++row, ++count)
        if (m_rows[static_cast<size_t>(row)]->level <= node->level)
            break;
    return count;
}

void CTreeGridModel::RemoveRows(int first, int count) {
    if (count <= 0)
        return;
    const auto begin = m_rows.begin() + first;
    // Indexes are cleared before erasing so removed nodes read as having no row.
    for (auto it = begin; it != begin + count; ++it)
        (*it)->rowIndex = -1;
    m_rows.erase(begin, begin + count);
    Renumber(first);
}

void CTreeGridModel::InsertRows(int at, const std::vector<CTreeGridNode*>& nodes) {
    m_rows.insert(m_rows.begin() + at, nodes.begin(), nodes.end());
    Renumber(at);
}

void CTreeGridModel::Renumber(int from) {
    for (int row = from; row < RowCount(); ++row)
        m_rows[static_cast<size_t>(row)]->rowIndex = row;
}

void CTreeGridModel::MarkHidden(CTreeGridNode* node) {
    node->rowIndex = -1;
    if (node->HasChildren())
        node->collapsed = true;
    for (const auto& child : node->children)
        MarkHidden(child.get());
}

int CTreeGridModel::CountNodes(const CTreeGridNode* node) {
    int count = 1;
    for (const auto& child : node->children)
        count += CountNodes(child.get());
    return count;
}
