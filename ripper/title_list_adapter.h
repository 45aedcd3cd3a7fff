// Shows the catalogue's rows in the title check list: a title row per title with its chapter
// rows below it, collapsed. Every cell is drawn from the catalogue's row; each tick and pick the
// user makes in the list goes to the catalogue as it happens, and the row shows what the
// catalogue made of it. The adapter keeps the list's node of every catalogue row, so rows are
// found in both directions however the titles are opened and closed.
#pragma once

#include "skin/tree_grid_ctrl.h"

#include <vector>

class CTitleCatalogue;

class CTitleListAdapter : private ITreeGridListener {
public:
    CTitleListAdapter(CTreeGridCtrl& list, CTitleCatalogue& catalogue);
    ~CTitleListAdapter() override;

    // Replaces the list's rows with the catalogue's.
    void Fill();
    void Clear();

    // The catalogue row shown in list row `listRow`; -1 when there is none.
    int CatalogueRowOf(int listRow) const;
    // The list row of a catalogue row; -1 while its title is collapsed.
    int ListRowOf(int catalogueRow) const;
    CTreeGridNode* NodeOf(int catalogueRow) const;
    int RowCount() const { return static_cast<int>(m_nodes.size()); }

    // Shows the catalogue row as it stands now (after the range slider moved it).
    void ShowRow(int catalogueRow);

private:
    void OnRowTicked(int key, bool ticked) override;
    void OnChoicePicked(int key, int column, int entry) override;

    CTreeGridCtrl& m_list;
    CTitleCatalogue& m_catalogue;
    std::vector<CTreeGridNode*> m_nodes; // by catalogue row
};
