#pragma once

#include "skin/grid_row_info.h"

#include <memory>
#include <vector>

// One node of the tree grid: a row record and its child nodes.
struct CTreeGridNode {
    std::vector<std::unique_ptr<CTreeGridNode>> children;
    CTreeGridNode* parent = nullptr;
    std::unique_ptr<CGridRowInfo> info;
    bool collapsed = false; // its children have no rows in the list
    int rowIndex = -1;      // its visible row; -1 while it has none
    int level = 1;          // 1 for a title, parent's level + 1 below
    int expandMarker = -1;  // not -1: shows an expand box even without children

    bool HasChildren() const { return !children.empty() || expandMarker != -1; }
    bool IsVisible() const { return rowIndex >= 0; }
    // Whether a sibling follows this node under the same parent (or at the top level).
    bool HasLaterSibling(const std::vector<std::unique_ptr<CTreeGridNode>>& topLevel) const;
};
