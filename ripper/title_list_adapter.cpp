#include "ripper/title_list_adapter.h"

#include "ripper/title_catalogue.h"
#include "skin/tree_grid_ctrl.h"

#include <algorithm>

namespace {

// Column 0 of the list is the row's name; the catalogue's texts are columns 1 to 3, of which
// the audio track and the subtitle offer choices.
std::unique_ptr<CGridRowInfo> GridRow(const CTreeGridRowInfo& row) {
    auto info = std::make_unique<CGridRowInfo>();
    info->text = row.name;
    info->subTexts = {row.texts[kRangeColumn], row.texts[kAudioColumn],
                      row.texts[kSubtitleColumn]};
    for (int column : {kAudioColumn, kSubtitleColumn}) {
        if (!row.choices[column].empty()) {
            info->choiceColumns[column] = 1;
            info->choices[column] = row.choices[column];
        }
    }
    info->checked = row.checked != 0;
    // A title shows the open or closed folder as it stands; a chapter the leaf.
    info->image = row.parent < 0 ? -1 : row.image;
    info->start = row.start;
    info->end = row.end;
    info->item = row.item;
    info->chapterIndex = row.chapterIndex;
    info->titleSetIndex = row.titleSetIndex;
    return info;
}

} // namespace

void CTitleListAdapter::Clear() {
    m_nodes.clear();
    m_list.DeleteAllRows();
}

void CTitleListAdapter::Fill(const CTitleCatalogue& catalogue) {
    Clear();
    for (const CTreeGridRowInfo& row : catalogue.Rows()) {
        CTreeGridNode* node =
            row.parent < 0
                ? m_list.InsertRootRow(GridRow(row))
                : m_list.InsertChildRow(m_nodes[static_cast<size_t>(row.parent)], GridRow(row),
                                        false);
        m_nodes.push_back(node);
    }
}

int CTitleListAdapter::CatalogueRowOf(int listRow) const {
    const CTreeGridNode* node = m_list.GetNodeOfRow(listRow);
    if (!node)
        return -1;
    auto found = std::find(m_nodes.begin(), m_nodes.end(), node);
    return found == m_nodes.end() ? -1 : static_cast<int>(found - m_nodes.begin());
}

CTreeGridNode* CTitleListAdapter::NodeOf(int catalogueRow) const {
    if (catalogueRow < 0 || catalogueRow >= RowCount())
        return nullptr;
    return m_nodes[static_cast<size_t>(catalogueRow)];
}

int CTitleListAdapter::ListRowOf(int catalogueRow) const {
    const CTreeGridNode* node = NodeOf(catalogueRow);
    return node && node->IsVisible() ? node->rowIndex : -1;
}

void CTitleListAdapter::ReadBack(CTitleCatalogue& catalogue) const {
    const int rows = std::min(RowCount(), catalogue.RowCount());
    for (int r = 0; r < rows; ++r) {
        const CGridRowInfo& shown = *m_nodes[static_cast<size_t>(r)]->info;
        CTreeGridRowInfo& row = catalogue.Row(r);
        row.checked = shown.checked ? 1 : 0;
        for (int column : {kAudioColumn, kSubtitleColumn})
            row.texts[column] = shown.CellText(column + 1);
    }
}

void CTitleListAdapter::ShowRange(const CTitleCatalogue& catalogue, int catalogueRow) {
    CTreeGridNode* node = NodeOf(catalogueRow);
    if (!node || catalogueRow >= catalogue.RowCount())
        return;
    const CTreeGridRowInfo& row = catalogue.Rows()[static_cast<size_t>(catalogueRow)];
    node->info->start = row.start;
    node->info->end = row.end;
    node->info->SetCellText(kRangeColumn + 1, row.texts[kRangeColumn]);
    if (node->IsVisible())
        m_list.update(m_list.GetRowRect(node->rowIndex));
}
