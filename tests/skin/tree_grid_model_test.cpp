/*
 * Tests the tree grid model, which holds a tree of nodes, each with a row record, and numbers only
 * the visible nodes as consecutive rows. Most tests build a disc of two titles with three chapters
 * each, inserted without showing. They then expand, collapse, delete or insert, and compare the
 * visible row texts from top to bottom. Node pointers and record pointers are held across these
 * changes, which shows that nodes survive while their row numbers move.
 */
#include "skin/tree_grid_model.h"

#include <gtest/gtest.h>

namespace {

// Makes a record that carries only the text, which the tests compare rows by; ownership passes to
// the model on insert.
std::unique_ptr<CGridRowInfo> Row(const std::string& text) {
    auto info = std::make_unique<CGridRowInfo>();
    info->text = text;
    return info;
}

// The visible rows' texts, top to bottom.
std::vector<std::string> Rows(const CTreeGridModel& model) {
    std::vector<std::string> texts;
    for (int row = 0; row < model.RowCount(); ++row) {
        // Checks the model's invariant that every visible node's rowIndex equals its position
        // among the rows.
        EXPECT_EQ(model.NodeAt(row)->rowIndex, row);
        texts.push_back(model.NodeAt(row)->info->text);
    }
    return texts;
}

// Two titles of three chapters each, inserted the way the ripper lists a disc.
struct Disc {
    CTreeGridModel model;
    // Members are initialised in declaration order, so the model exists before T1 and then T2 are
    // inserted as root rows 0 and 1.
    CTreeGridNode* title1 = model.InsertRootRow(Row("T1"));
    CTreeGridNode* title2 = model.InsertRootRow(Row("T2"));
    std::vector<CTreeGridNode*> chapters;
    // Chapters are pushed in the order T1C1, T1C2, T1C3, T2C1, T2C2, T2C3, so chapters[4] is T2C2.
    Disc() {
        for (auto* title : {title1, title2})
            for (int c = 1; c <= 3; ++c)
                chapters.push_back(model.InsertChildRow(
                    title, Row(title->info->text + "C" + std::to_string(c)), false));
    }
};

TEST(TreeGridModel, ChaptersInsertedWithoutShowingLeaveTheirTitleCollapsed) {
    Disc disc;
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(disc.title1->collapsed);
    EXPECT_TRUE(disc.title1->HasChildren());
    EXPECT_FALSE(disc.chapters[0]->IsVisible());
    // NodeCount counts hidden nodes too: 2 titles plus 6 chapters gives 8, while only 2 rows show.
    EXPECT_EQ(disc.model.NodeCount(), 8);
}

TEST(TreeGridModel, ExpandInsertsTheChaptersInOrderBelowAndCollapseRemovesThem) {
    Disc disc;
    // Expand returns the number of rows it inserted, here 3, and returns -1 when the node is
    // already open or has no children.
    EXPECT_EQ(disc.model.Expand(disc.title1), 3);
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T1", "T1C1", "T1C2", "T1C3", "T2"}));
    EXPECT_EQ(disc.model.Expand(disc.title1), -1);      // already open
    EXPECT_EQ(disc.model.Expand(disc.chapters[0]), -1); // no children
    EXPECT_TRUE(disc.model.Collapse(disc.title1));
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T1", "T2"}));
    // With T1's three chapters gone, T2 moves from row 4 back to row 1.
    EXPECT_EQ(disc.title2->rowIndex, 1);
}

TEST(TreeGridModel, CollapsingACollapsedTitleDeletesNothing) {
    Disc disc;
    disc.model.Expand(disc.title2);
    EXPECT_FALSE(disc.model.Collapse(disc.title1));
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T1", "T2", "T2C1", "T2C2", "T2C3"}));
    // T2C2 is visible but has no children, so Collapse returns false and the row count stays at 5.
    EXPECT_FALSE(disc.model.Collapse(disc.chapters[4])); // a chapter without children
    EXPECT_EQ(disc.model.RowCount(), 5);
}

TEST(TreeGridModel, CollapsingATitleCollapsesItsExpandedDescendants) {
    Disc disc;
    CTreeGridNode* part = disc.model.InsertChildRow(disc.chapters[1], Row("T1C2P1"), false);
    // ExpandAll opens the title and every descendant, so the part under T1C2 shows as well, while
    // T2 stays collapsed.
    disc.model.ExpandAll(disc.title1);
    EXPECT_EQ(Rows(disc.model),
              (std::vector<std::string>{"T1", "T1C1", "T1C2", "T1C2P1", "T1C3", "T2"}));
    disc.model.Collapse(disc.title1);
    // Collapsing a title also marks its open chapters collapsed, so the later Expand at the title
    // shows only the chapters and not the part.
    EXPECT_TRUE(disc.chapters[1]->collapsed);
    EXPECT_FALSE(part->IsVisible());
    disc.model.Expand(disc.title1);
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T1", "T1C1", "T1C2", "T1C3", "T2"}));
}

TEST(TreeGridModel, DeletingATitleRemovesItsChaptersAndNamesTheRowToSelect) {
    Disc disc;
    disc.model.Expand(disc.title1);
    disc.model.Expand(disc.title2);
    // Deleting T1 removes its three visible chapters with it (8 - 4 = 4 nodes left), and T2 slides
    // to row 0, which is returned as the row to select.
    EXPECT_EQ(disc.model.DeleteRow(disc.title1), 0);
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T2", "T2C1", "T2C2", "T2C3"}));
    EXPECT_EQ(disc.model.NodeCount(), 4);
    // Row 3 is the last row (T2C3), so the row before it, 2, is named for selection.
    EXPECT_EQ(disc.model.DeleteRow(disc.model.NodeAt(3)), 2); // the last row: the one before
    // T2 takes its two remaining chapters with it, leaving no row to name.
    EXPECT_EQ(disc.model.DeleteRow(disc.title2), -1);         // nothing left
    EXPECT_EQ(disc.model.RowCount(), 0);
    EXPECT_EQ(disc.model.NodeCount(), 0);
}

TEST(TreeGridModel, ChildShownNowUnderAnOpenTitleGetsItsRowInPlace) {
    CTreeGridModel model;
    CTreeGridNode* t1 = model.InsertRootRow(Row("T1"));
    model.InsertRootRow(Row("T2"));
    // Inserting with showing under a title that has no children yet opens the title and gives the
    // chapter its row at once.
    model.InsertChildRow(t1, Row("T1C1"), true);
    model.InsertChildRow(t1, Row("T1C2"), true);
    EXPECT_EQ(Rows(model), (std::vector<std::string>{"T1", "T1C1", "T1C2", "T2"}));
    // Without showing, the open title closes rather than claim hidden rows beside shown ones.
    model.InsertChildRow(t1, Row("T1C3"), false);
    EXPECT_EQ(Rows(model), (std::vector<std::string>{"T1", "T2"}));
    EXPECT_TRUE(t1->collapsed);
}

TEST(TreeGridModel, NodesKeepTheirRecordsWhileRowNumbersMove) {
    Disc disc;
    disc.model.Expand(disc.title1);
    CGridRowInfo* t2 = disc.title2->info.get();
    // With T1 expanded, the rows are T1, its three chapters, then T2 at row 4.
    EXPECT_EQ(disc.title2->rowIndex, 4);
    disc.model.Collapse(disc.title1);
    EXPECT_EQ(disc.title2->rowIndex, 1);
    // Collapsing moved the node to another row but kept the same record object.
    EXPECT_EQ(disc.model.NodeAt(1)->info.get(), t2);
}

TEST(TreeGridModel, ExpandEverythingShowsEveryNodeInTreeOrder) {
    Disc disc;
    disc.model.Expand(disc.title2);
    // ExpandEverything also opens the already open T2 without duplicating its rows, and lays out
    // every node depth first.
    disc.model.ExpandEverything();
    EXPECT_EQ(Rows(disc.model), (std::vector<std::string>{"T1", "T1C1", "T1C2", "T1C3", "T2",
                                                          "T2C1", "T2C2", "T2C3"}));
    EXPECT_FALSE(disc.title1->collapsed);
}

} // namespace
