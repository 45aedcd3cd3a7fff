#pragma once

#include "platform/ui/image_list.h"
#include "skin/skin_list_view.h"
#include "skin/tree_grid_model.h"

#include <QPointer>
#include <optional>
#include <string>

class CCstmComboBox;

// Hears what the user changes in a row as it happens, the row named by its record's key.
class ITreeGridListener {
public:
    virtual ~ITreeGridListener() = default;
    virtual void OnRowTicked(int key, bool ticked) = 0;
    // Entry `entry` of the choices of column `column` (1 and up) was picked.
    virtual void OnChoicePicked(int key, int column, int entry) = 0;
};

// A report list that keeps a tree of rows behind it and draws them itself: tree lines, expand
// boxes, icons, check boxes, per-cell colours, the focused cell and the drop button of choice
// cells. The owner fills the tree through the operations below and keeps the nodes they
// return; row numbers move as branches open and close.
class CTreeGridCtrl : public CSkinListView {
public:
    static constexpr int kChoiceEditorId = 4661;

    explicit CTreeGridCtrl(QWidget* parent = nullptr, int id = 0);
    ~CTreeGridCtrl() override;

    // Owner operations.
    CTreeGridNode* InsertRootRow(std::unique_ptr<CGridRowInfo> info = {});
    CTreeGridNode* InsertChildRow(CTreeGridNode* parent, std::unique_ptr<CGridRowInfo> info,
                                  bool showNow);
    void DeleteRow(CTreeGridNode* node);
    // Gives the node a new record; with rewrite its row shows the record's texts at once.
    void RefreshRow(CTreeGridNode* node, std::unique_ptr<CGridRowInfo> info, bool rewrite);
    // Opens every ancestor of the node, then selects it and scrolls it into view.
    void SelectNode(CTreeGridNode* node);
    bool Expand(CTreeGridNode* node);
    bool Collapse(CTreeGridNode* node);
    void ExpandAll(CTreeGridNode* node);
    void DeleteAllRows();
    // Ticks or unticks the row as a click on its box does; the listener hears of it.
    void SetCheck(CTreeGridNode* node, bool checked);
    // Shows entry `entry` of the column's choices in the cell, as a pick in its choice editor
    // does; the listener hears of it.
    void PickChoice(CTreeGridNode* node, int column, int entry);
    void SetListener(ITreeGridListener* listener) { m_listener = listener; }

    // Tree walking.
    const CTreeGridModel& Model() const { return m_model; }
    CTreeGridNode* GetNodeOfRow(int row) const { return m_model.NodeAt(row); }
    CTreeGridNode* GetSelectedNode() const { return m_model.NodeAt(GetSelectedRow()); }
    int GetItemCount() const override { return m_model.RowCount(); }
    QString CellText(int row, int column) override;
    int RowCheckState(int row) override;

    int GetFocusedColumn() const { return m_focusedColumn; }
    void SetImageList(const CImageList& images);
    const CImageList& GetImageList() const { return m_images; }
    bool IsEditing() const;
    CCstmComboBox* ChoiceEditor() const;

    // Where the parts of a row lie, shared by drawing and clicks.
    QRect ExpandBoxRect(int row) const;
    QRect CheckBoxRect(int row) const;
    QRect LabelRect(int row) const;

protected:
    // Decisions a derived list or owner may refuse.
    virtual bool MayExpand(CTreeGridNode*) { return true; }
    virtual bool MayCollapse(CTreeGridNode*) { return true; }
    virtual bool MayDelete(CTreeGridNode*) { return true; }
    virtual bool MayExpandAll(CTreeGridNode*) { return true; }
    virtual bool MayAcceptClick(CTreeGridNode*, int /*row*/) { return true; }
    virtual void Expanded(CTreeGridNode*) {}
    virtual void Collapsed(CTreeGridNode*) {}
    // Appearance and editing.
    virtual int GetNodeImage(const CTreeGridNode* node) const;
    virtual QColor FocusCellColour() const { return QColor(192, 0, 0); }
    // A click on a cell, after it was selected.
    virtual void OnCellClick(CTreeGridNode* /*node*/, int /*row*/, int /*column*/) {}

    // Opens the choice editor over the cell with the record's choices for that column.
    void OpenChoiceEditor(CTreeGridNode* node, int column);
    // Closes the editor without storing anything (before the tree changes).
    void CloseChoiceEditor();

    void DrawRow(QPainter& painter, int row, const QRect& rowRect) override;
    QColor PageBackground() const override { return Qt::white; }
    void BeforeScroll() override;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void DrawTreeLines(QPainter& painter, const CTreeGridNode* node, const QRect& rowRect,
                       int column0Right);
    void ToggleExpansion(CTreeGridNode* node);
    void MoveFocusedColumn(int step);
    void AfterTreeChange(int selectRow);

    CTreeGridModel m_model;
    CImageList m_images;
    int m_iconWidth = 16;
    int m_iconHeight = 16;
    int m_focusedColumn = 0;
    QPointer<CCstmComboBox> m_editor; // cleared when the editor goes, however it goes
    ITreeGridListener* m_listener = nullptr;
};
