// Shows the catalogue's rows in the title check list: a title row per title with its chapter
// rows below it, collapsed. The list keeps what the user changes in its own rows (ticks, the
// audio track and subtitle chosen in a cell); ReadBack() copies that into the catalogue. The
// adapter keeps the list's node of every catalogue row, so rows are found in both directions
// however the titles are opened and closed.
#pragma once

#include <vector>

class CTitleCatalogue;
class CTreeGridCtrl;
struct CTreeGridNode;

class CTitleListAdapter {
public:
    explicit CTitleListAdapter(CTreeGridCtrl& list) : m_list(list) {}

    // Replaces the list's rows with the catalogue's.
    void Fill(const CTitleCatalogue& catalogue);
    void Clear();

    // The catalogue row shown in list row `listRow`; -1 when there is none.
    int CatalogueRowOf(int listRow) const;
    // The list row of a catalogue row; -1 while its title is collapsed.
    int ListRowOf(int catalogueRow) const;
    CTreeGridNode* NodeOf(int catalogueRow) const;
    int RowCount() const { return static_cast<int>(m_nodes.size()); }

    // Copies the ticks and the chosen audio and subtitle texts into the catalogue's rows.
    void ReadBack(CTitleCatalogue& catalogue) const;
    // Shows the catalogue row's range (after the range slider moved it).
    void ShowRange(const CTitleCatalogue& catalogue, int catalogueRow);

private:
    CTreeGridCtrl& m_list;
    std::vector<CTreeGridNode*> m_nodes; // by catalogue row
};
