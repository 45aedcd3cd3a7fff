/*
 * Describes the skinned controls to assistive tools through a Qt accessibility factory.
 * SkinFactory sees each widget with its class name. Our windows arrive as QWidget, and Describe
 * picks an interface by trying each control type in turn. ControlAccessible gives every control a
 * name and can hide part windows. Its subclasses add values read through small reader functions,
 * button state, and, for the list view, a table whose cell interfaces are registered on first use
 * and kept in a map.
 */
#include "skin/skin_accessibility.h"

#include "platform/ui/control_labels.h"
#include "platform/ui/message.h"
#include "skin/bitmap_slider.h"
#include "skin/color_edit.h"
#include "skin/list_scroll_bar.h"
#include "skin/range_slider.h"
#include "skin/skin_button.h"
#include "skin/skin_combo_box.h"
#include "skin/skin_group_box.h"
#include "skin/skin_header.h"
#include "skin/skin_list_box.h"
#include "skin/skin_list_view.h"
#include "skin/skin_path_box.h"
#include "skin/skin_progress_bar.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QLineEdit>
#include <QVariant>
#include <map>
#include <utility>

namespace {

// SetAccessibleRole stores a role in this property and PlainRoleOf reads it back.
constexpr const char* kRoleProperty = "accessibleRole";

// The name of a control: the one it was given, its own text, its tooltip, or its label.
QString NameOf(const QWidget* widget) {
    if (!widget->accessibleName().isEmpty())
        return widget->accessibleName();
    if (const auto* wnd = dynamic_cast<const CWnd*>(widget)) {
        // Trimmed, so text made only of spaces counts as no text.
        const QString text = wnd->GetWindowText().trimmed();
        if (!text.isEmpty())
            return text;
    }
    // A top-level window answers with its title even when that title is empty, so its tooltip and
    // label are never tried.
    if (widget->isWindow())
        return widget->windowTitle();
    if (!widget->toolTip().isEmpty())
        return widget->toolTip();
    return LabelTextFor(widget);
}

class ControlAccessible : public QAccessibleWidget {
public:
    // `fallbackName` names the control when nothing else does.
    ControlAccessible(QWidget* widget, QAccessible::Role role, bool leaf, QString fallbackName = {})
        : QAccessibleWidget(widget, role), m_leaf(leaf), m_fallbackName(std::move(fallbackName)) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            // When every source is empty, the name given at construction is used, such as
            // "Position" for a bitmap slider.
            const QString name = NameOf(widget());
            return name.isEmpty() ? m_fallbackName : name;
        }
        return QAccessibleWidget::text(t);
    }
    // A control drawn of parts shows itself as one: its part windows are not controls.
    int childCount() const override { return m_leaf ? 0 : QAccessibleWidget::childCount(); }
    // A leaf reports no child at any index and -1 for any lookup, matching the childCount of zero.
    QAccessibleInterface* child(int index) const override {
        return m_leaf ? nullptr : QAccessibleWidget::child(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        return m_leaf ? -1 : QAccessibleWidget::indexOfChild(child);
    }

private:
    // True for controls whose inner windows are only drawing parts. False for group boxes, colour
    // edits and other plain windows, whose children stay visible.
    bool m_leaf;
    QString m_fallbackName;
};

class ButtonAccessible : public ControlAccessible {
public:
    explicit ButtonAccessible(CSkinButton* button)
        : ControlAccessible(
              button, button->IsCheckBox() ? QAccessible::CheckBox : QAccessible::Button, true) {}
    CSkinButton* Button() const { return static_cast<CSkinButton*>(widget()); }

    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        if (Button()->IsCheckBox()) {
            s.checkable = true;
            s.checked = Button()->GetCheck();
        }
        s.pressed = Button()->IsPressed();
        return s;
    }
    QStringList actionNames() const override {
        return {Button()->IsCheckBox() ? toggleAction() : pressAction()};
    }
    void doAction(const QString& action) override {
        // Either action name sends BM_CLICK to the button; any other name is ignored.
        if (action == pressAction() || action == toggleAction())
            Button()->SendMessage(BM_CLICK);
    }
};

// A control with a value between two bounds; `read` gives value, minimum and maximum.
class ValueAccessible : public ControlAccessible, public QAccessibleValueInterface {
public:
    // One reading of the control: the value and bounds for the value interface, and the text read
    // out as the value.
    struct Reading {
        double value, minimum, maximum;
        QString text;
    };
    using Reader = Reading (*)(QWidget*);
    ValueAccessible(QWidget* widget, QAccessible::Role role, Reader read,
                    const QString& fallbackName)
        : ControlAccessible(widget, role, true, fallbackName), m_read(read) {}

    // Qt finds the value interface only through interface_cast, so without this the numbers would
    // not be reachable.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return ControlAccessible::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return m_read(widget()).text;
        return ControlAccessible::text(t);
    }
    // Each query reads the control again, so the answers follow it without any caching.
    QVariant currentValue() const override { return m_read(widget()).value; }
    // Writes are ignored, so the value cannot be changed through this interface.
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return m_read(widget()).maximum; }
    QVariant minimumValue() const override { return m_read(widget()).minimum; }
    QVariant minimumStepSize() const override { return 1; }

private:
    Reader m_read;
};

ValueAccessible::Reading ReadTrackBar(QWidget* widget) {
    auto* slider = static_cast<CBitmapSlider*>(widget);
    // The track bar's value text is its position as a plain number.
    return {double(slider->GetPos()), double(slider->GetRangeMin()), double(slider->GetRangeMax()),
            QString::number(slider->GetPos())};
}

ValueAccessible::Reading ReadRangeSlider(QWidget* widget) {
    auto* slider = static_cast<CRangeSlider*>(widget);
    double low = 0, high = 0;
    slider->GetSelection(low, high);
    // The value is the left end and the text shows both ends to one decimal. Example: 2 and 7.5
    // read "2.0 to 7.5".
    return {low, slider->GetMin(), slider->GetMax(),
            QCoreApplication::translate("SkinAccessibility", "%1 to %2")
                .arg(low, 0, 'f', 1)
                .arg(high, 0, 'f', 1)};
}

ValueAccessible::Reading ReadProgressBar(QWidget* widget) {
    auto* bar = static_cast<CSkinProgressBar*>(widget);
    const int span = bar->GetRangeMax() - bar->GetRangeMin();
    // Example: range 0 to 200 at position 50 gives 25%. A span of zero or less gives 0%, and
    // division truncates.
    const int percent = span > 0 ? (bar->GetPos() - bar->GetRangeMin()) * 100 / span : 0;
    return {double(bar->GetPos()), double(bar->GetRangeMin()), double(bar->GetRangeMax()),
            QString("%1%").arg(percent)};
}

// A control that shows one text as its value: the combo box's entry, the path box's folder.
class TextValueAccessible : public ControlAccessible {
public:
    using Reader = QString (*)(QWidget*);
    TextValueAccessible(QWidget* widget, QAccessible::Role role, Reader read)
        : ControlAccessible(widget, role, true), m_read(read) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value)
            return m_read(widget());
        return ControlAccessible::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = ControlAccessible::state();
        // Of the roles Describe gives this class, EditableText goes only to the path box, so only
        // it reads as read-only.
        s.readOnly = role() == QAccessible::EditableText;
        return s;
    }

private:
    Reader m_read;
};

QString ComboText(QWidget* widget) {
    auto* combo = static_cast<CSkinComboBox*>(widget);
    // With no selection (-1) the value text is empty.
    return combo->GetCurSel() >= 0 ? combo->GetLBText(combo->GetCurSel()) : QString();
}

QString PathText(QWidget* widget) {
    return static_cast<CSkinPathBox*>(widget)->GetText();
}

QString ListBoxText(QWidget* widget) {
    auto* list = static_cast<CSkinListBox*>(widget);
    return list->GetCurSel() >= 0 ? list->GetText(list->GetCurSel()) : QString();
}

// A cell of a skinned list, with its own registered interface kept by the table.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(CSkinListView* list, int row, int column)
        : m_list(list), m_row(row), m_column(column) {}

    bool isValid() const override {
        // Row and column are checked against the current counts on every query, since rows can
        // vanish after the cell was registered.
        return m_list && m_row < m_list->GetItemCount() && m_column < m_list->GetColumnCount();
    }
    // A cell has no QObject of its own; its window and parent are those of the list.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_list);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value))
            return {};
        return m_list->CellText(m_row, m_column);
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid())
            return {};
        const QRect cell = m_list->GetCellRect(m_row, m_column);
        // Cell rectangles are in list coordinates, while rect() answers in screen coordinates, so
        // the corner is mapped.
        return QRect(m_list->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid())
            return s;
        s.selectable = true;
        s.selected = m_list->GetSelectedRow() == m_row;
        // Only column 0 can carry a check mark, and only for rows whose RowCheckState is not
        // negative; 1 means checked.
        if (m_column == 0 && m_list->RowCheckState(m_row) >= 0) {
            s.checkable = true;
            s.checked = m_list->RowCheckState(m_row) == 1;
        }
        // A row scrolled outside the rows area reads as invisible.
        s.invisible = !m_list->GetRowRect(m_row).intersects(m_list->RowsArea());
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    bool isSelected() const override { return isValid() && m_list->GetSelectedRow() == m_row; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return m_column; }
    int rowIndex() const override { return m_row; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // A QPointer turns null when the list is deleted, so a cell that outlives its list becomes
    // invalid.
    QPointer<CSkinListView> m_list;
    int m_row;
    int m_column;
};

class ListAccessible : public ControlAccessible, public QAccessibleTableInterface {
public:
    explicit ListAccessible(CSkinListView* list)
        : ControlAccessible(list, QAccessible::Table, true) {}
    // Qt keeps each registered cell until deleteAccessibleInterface, so the table removes every
    // cell it made.
    ~ListAccessible() override {
        for (const auto& [place, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
    }
    CSkinListView* List() const { return static_cast<CSkinListView*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return ControlAccessible::interface_cast(type);
    }
    // Cells are counted row by row. Example: with 3 columns, child 7 is row 2, column 1.
    int childCount() const override { return rowCount() * columnCount(); }
    QAccessibleInterface* child(int index) const override {
        const int columns = columnCount();
        if (columns == 0 || index < 0 || index >= childCount())
            return nullptr;
        return cellAt(index / columns, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        // Any interface without a cell interface gives -1. A cell's index is the reverse of the
        // arithmetic in child().
        return cell ? cell->rowIndex() * columnCount() + cell->columnIndex() : -1;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        if (row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return nullptr;
        // A new map entry starts at 0, which counts as not registered yet, so each place is
        // registered once and then looked up.
        auto& id = m_cells[{row, column}];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new CellAccessible(List(), row, column));
        return QAccessible::accessibleInterface(id);
    }
    int columnCount() const override { return List()->GetColumnCount(); }
    int rowCount() const override { return List()->GetItemCount(); }
    QString columnDescription(int column) const override { return List()->GetColumn(column).title; }
    QString rowDescription(int) const override { return {}; }
    int selectedCellCount() const override {
        return List()->GetSelectedRow() >= 0 ? columnCount() : 0;
    }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        // The condition checks the selection again, so with no selected row the list is empty.
        // Otherwise it holds every column of that row.
        for (int column = 0; selectedCellCount() && column < columnCount(); ++column)
            cells.append(cellAt(List()->GetSelectedRow(), column));
        return cells;
    }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return List()->GetSelectedRow() >= 0 ? 1 : 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        return selectedRowCount() ? QList<int>{List()->GetSelectedRow()} : QList<int>{};
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override { return List()->GetSelectedRow() == row; }
    bool selectRow(int row) override {
        // Only one row can be selected. Selecting goes through SetSelectedRow, and every unselect
        // call is refused.
        List()->SetSelectedRow(row);
        return true;
    }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Rows come and go with the list's contents: the cells are made anew.
    void modelChange(QAccessibleTableModelChangeEvent*) override {
        // Cells at old places may now point at other data. After clearing, cellAt registers fresh
        // ones as they are asked for.
        for (const auto& [place, id] : m_cells)
            QAccessible::deleteAccessibleInterface(id);
        m_cells.clear();
    }

private:
    // Mutable so that the const cellAt can register and remember cells.
    mutable std::map<std::pair<int, int>, QAccessible::Id> m_cells;
};

// Any other window of ours: the role it gave itself, else a picture or a pane.
QAccessible::Role PlainRoleOf(QWidget* widget) {
    // A role set through SetAccessibleRole comes first.
    const QVariant role = widget->property(kRoleProperty);
    if (role.isValid())
        return static_cast<QAccessible::Role>(role.toInt());
    if (widget->isWindow())
        return QAccessible::Dialog;
    // With neither a label nor text, a window with no direct child widgets is a picture and one
    // with children is a pane. Any window with text or a label is static text.
    if (LabelTextFor(widget).isEmpty() && dynamic_cast<CWnd*>(widget)->GetWindowText().isEmpty())
        return widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()
                   ? QAccessible::Graphic
                   : QAccessible::Pane;
    return QAccessible::StaticText;
}

QAccessibleInterface* Describe(QWidget* widget) {
    // The first matching cast decides, so a class has to come before any class it derives from,
    // and the plain CWnd case stays last.
    if (auto* button = dynamic_cast<CSkinButton*>(widget))
        return new ButtonAccessible(button);
    if (dynamic_cast<CBitmapSlider*>(widget))
        return new ValueAccessible(widget, QAccessible::Slider, ReadTrackBar,
                                   QCoreApplication::translate("SkinAccessibility", "Position"));
    if (dynamic_cast<CRangeSlider*>(widget))
        return new ValueAccessible(widget, QAccessible::Slider, ReadRangeSlider,
                                   QCoreApplication::translate("SkinAccessibility", "Range"));
    if (dynamic_cast<CSkinProgressBar*>(widget))
        return new ValueAccessible(widget, QAccessible::ProgressBar, ReadProgressBar,
                                   QCoreApplication::translate("SkinAccessibility", "Progress"));
    if (dynamic_cast<CSkinComboBox*>(widget))
        return new TextValueAccessible(widget, QAccessible::ComboBox, ComboText);
    if (dynamic_cast<CSkinPathBox*>(widget))
        return new TextValueAccessible(widget, QAccessible::EditableText, PathText);
    if (dynamic_cast<CSkinListBox*>(widget))
        return new TextValueAccessible(widget, QAccessible::List, ListBoxText);
    if (auto* group = dynamic_cast<CSkinGroupBox*>(widget))
        return new ControlAccessible(group, QAccessible::Grouping, false, group->Caption());
    if (auto* list = dynamic_cast<CSkinListView*>(widget))
        return new ListAccessible(list);
    if (auto* bar = dynamic_cast<CListScrollBar*>(widget))
        return new ControlAccessible(
            widget, QAccessible::ScrollBar, true,
            bar->Axis() == ScrollAxis::Vertical
                ? QCoreApplication::translate("SkinAccessibility", "Vertical scroll bar")
                : QCoreApplication::translate("SkinAccessibility", "Horizontal scroll bar"));
    if (dynamic_cast<CSkinHeader*>(widget))
        return new ControlAccessible(
            widget, QAccessible::ColumnHeader, true,
            QCoreApplication::translate("SkinAccessibility", "Column titles"));
    // The colour edit is a non-leaf so its inner edit box shows as a child.
    if (dynamic_cast<CColorEdit*>(widget))
        return new ControlAccessible(widget, QAccessible::Grouping, false);
    if (dynamic_cast<CWnd*>(widget))
        return new ControlAccessible(widget, PlainRoleOf(widget), false);
    // Widgets that are not CWnd get no interface from this factory.
    return nullptr;
}

QAccessibleInterface* SkinFactory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (!widget)
        return nullptr;
    // The edit box inside a colour edit is Qt's own; it takes its name from the label beside
    // the colour edit, and Qt describes it.
    if (className == QLatin1String("QLineEdit")) {
        // The label's name is set only when the edit has none, so a name given elsewhere is kept.
        if (auto* edit = dynamic_cast<CColorEdit*>(widget->parentWidget());
            edit && widget->accessibleName().isEmpty())
            widget->setAccessibleName(NameOf(edit));
        return nullptr;
    }
    // Our windows have no meta-object of their own: Qt asks for them as QWidget.
    if (className != QLatin1String("QWidget"))
        return nullptr;
    return Describe(widget);
}

} // namespace

void InstallSkinAccessibility() {
    // The static flag means repeated calls install the factory once.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(SkinFactory);
}

void SetAccessibleRole(QWidget* widget, int role) {
    // Stored as an int. It counts only for windows that reach the plain CWnd branch of Describe,
    // where PlainRoleOf reads it back.
    widget->setProperty(kRoleProperty, role);
}
