#include "ripper/title_list_adapter.h"

#include "ripper/title_catalogue.h"

namespace {

// Column 0 of the list is the row's name; the catalogue's columns are the list's 1 to 3.
constexpr int kListColumnOffset = 1;

void showCells(const TitleRow& row, CGridRowInfo& info) {
    for (RowColumn column : {kRangeColumn, kAudioColumn, kSubtitleColumn})
        info.SetCellText(column + kListColumnOffset, row.CellText(column));
    info.checked = row.ticked;
}

std::unique_ptr<CGridRowInfo> gridRow(const TitleRow& row) {
    auto info = std::make_unique<CGridRowInfo>();
    info->key = row.id;
    info->text = row.name;
    for (RowColumn column : {kAudioColumn, kSubtitleColumn}) {
        if (!row.Choices(column).empty()) {
            info->choiceColumns[column] = 1;
            info->choices[column] = row.Choices(column);
        }
    }
    // A title shows the open or closed folder as it stands; a chapter the leaf.
    info->image = row.IsTitle() ? -1 : 2;
    showCells(row, *info);
    return info;
}

} // namespace

CTitleListAdapter::CTitleListAdapter(CTreeGridCtrl& list, CTitleCatalogue& catalogue)
    : m_list(list), m_catalogue(catalogue) {
    m_list.SetListener(this);
}

CTitleListAdapter::~CTitleListAdapter() {
    m_list.SetListener(nullptr);
}

void CTitleListAdapter::Clear() {
    m_nodes.clear();
    m_list.DeleteAllRows();
}

void CTitleListAdapter::Fill() {
    Clear();
    for (const TitleRow& row : m_catalogue.Rows()) {
        CTreeGridNode* node = row.IsTitle()
                                  ? m_list.InsertRootRow(gridRow(row))
                                  : m_list.InsertChildRow(m_nodes[static_cast<size_t>(row.parent)],
                                                          gridRow(row), false);
        m_nodes.push_back(node);
    }
}

int CTitleListAdapter::CatalogueRowOf(int listRow) const {
    const CTreeGridNode* node = m_list.GetNodeOfRow(listRow);
    return node ? m_catalogue.IndexOf(node->info->key) : -1;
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

void CTitleListAdapter::ShowRow(int catalogueRow) {
    CTreeGridNode* node = NodeOf(catalogueRow);
    if (!node || catalogueRow >= m_catalogue.RowCount())
        return;
    showCells(m_catalogue.Rows()[static_cast<size_t>(catalogueRow)], *node->info);
    if (node->IsVisible())
        m_list.update(m_list.GetRowRect(node->rowIndex));
}

void CTitleListAdapter::OnRowTicked(int key, bool ticked) {
    const int row = m_catalogue.IndexOf(key);
    m_catalogue.OnRowTicked(row, ticked);
    ShowRow(row);
}

void CTitleListAdapter::OnChoicePicked(int key, int column, int entry) {
    const int row = m_catalogue.IndexOf(key);
    m_catalogue.OnChoicePicked(row, column - kListColumnOffset, entry);
    ShowRow(row);
}
