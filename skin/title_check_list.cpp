/*
 * Sets up the title list on top of the tree grid and adds the owner notifications that follow
 * clicks.
 */
#include "skin/title_check_list.h"

#include "platform/ui/resources.h"
#include "skin/cell_info.h"

#include <QCoreApplication>
#include <QMouseEvent>

CTitleCheckList::CTitleCheckList(QWidget* parent, int id) : CTreeGridCtrl(parent, id) {}

void CTitleCheckList::Init() {
    CImageList icons(16, 16);
    // The icons are added in this order so that their indices match kIconExpanded, kIconCollapsed
    // and kIconLeaf.
    for (int id : {208, 209, 210})
        icons.Add(LoadIcon(id).toImage());
    SetImageList(icons);
    InsertColumn(0, QCoreApplication::translate("CTitleCheckList", "Episode"), DT_LEFT, 305);
    InsertColumn(1, QCoreApplication::translate("CTitleCheckList", "Scene Spot"), DT_CENTER, 160);
    InsertColumn(2, QCoreApplication::translate("CTitleCheckList", "Audio Track"), DT_CENTER, 160);
    InsertColumn(3, QCoreApplication::translate("CTitleCheckList", "Subtitle"), DT_LEFT, 160);
    // This comes after the columns, because the header copies them when it is made.
    AttachScrollBars();
}

void CTitleCheckList::OnCellClick(CTreeGridNode* node, int, int column) {
    // The first column never opens the choice editor; the node's info decides for the others.
    if (column >= 1 && node->info->IsChoiceColumn(column))
        OpenChoiceEditor(node, column);
}

void CTitleCheckList::mousePressEvent(QMouseEvent* event) {
    // The base class handles the click first, so the owner reads the updated selection.
    CTreeGridCtrl::mousePressEvent(event);
    NotifyParentHeader(event->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK);
}

void CTitleCheckList::mouseDoubleClickEvent(QMouseEvent* event) {
    CTreeGridCtrl::mouseDoubleClickEvent(event);
    NotifyParentHeader(NM_DBLCLK);
}
