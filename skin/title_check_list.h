#pragma once

#include "skin/tree_grid_ctrl.h"

// The ripper's title list: titles and their chapters with ticks, the four columns "Episode",
// "Scene Spot", "Audio Track" and "Subtitle", icons 208 (open title), 209 (closed title) and
// 210 (chapter), and the choice editor on the audio and subtitle cells.
class CTitleCheckList : public CTreeGridCtrl {
public:
    static constexpr int kIconExpanded = 0;
    static constexpr int kIconCollapsed = 1;
    static constexpr int kIconLeaf = 2;

    explicit CTitleCheckList(QWidget* parent = nullptr, int id = 0);

    // Makes the icons, the columns, the header and the scroll bars. Called once by the owner.
    void Init();

protected:
    void OnCellClick(CTreeGridNode* node, int row, int column) override;
    // After the list has handled a click, the owner hears of it (NM_CLICK, NM_RCLICK,
    // NM_DBLCLK) and reads the selected row.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
