#pragma once

#include "data/sheet.h"

#include <QStyledItemDelegate>

#include <functional>

class QTableWidget;
class QTableWidgetItem;

// A case (a row of the sheet) is selected or deselected as a whole. Select If
// disables every cell of a case it leaves out, creating the cells a short line
// lacks; a row with any disabled cell is deselected, so a cell the case gains
// later (Add Variable, Compute, typing into an absent cell) cannot bring it
// back into an analysis.
bool sheet_case_selected(const QTableWidget* sheet, int row);
// Marks every cell of the row; the caller pauses the sheet's sorting, since a
// created cell would otherwise move the row.
void sheet_select_case(QTableWidget* sheet, int row, bool selected);

// Changes a cell's item (its flags, text, alignment) while it is out of the
// sheet, and puts it back; the caller pauses the sheet's sorting. The table
// finds a changed item's place through a position it notes when the item is
// set, and a column inserted since (Compute, Add Variable, Recode into a new
// variable) leaves every noted position behind: the table then searches all
// its cells for each item changed in place, so that marking every case or
// rewriting a column took time growing with the square of the sheet's size.
// An item set afresh has its position right again.
void sheet_change_item(QTableWidget* sheet, int row, int column,
                       const std::function<void(QTableWidgetItem*)>& change);

// The desktop's data sheet as a Sheet: the table widget's header texts and
// cell items. A deselected case has the enabled flag of its cells cleared; a
// case counts as deselected when any of its cells is, so that a cell typed in
// later does not bring it back.
class TableSheet : public Sheet {
public:
    explicit TableSheet(QTableWidget* table) : table(table) {}

    int row_count() const override;
    int column_count() const override;
    QString column_name(int column) const override;
    QString cell(int row, int column) const override;
    bool is_selected(int row) const override;
    void set_cell(int row, int column, const QString& text) override;
    void set_selected(int row, bool on) override;
    void set_column_name(int column, const QString& name) override;
    void add_column(const QString& name) override;
    void remove_column(int column) override;
    void add_rows(int count) override;
    void remove_row(int row) override;
    void load(const std::vector<QString>& names,
              const std::vector<std::vector<QString>>& rows) override;

private:
    QTableWidget* table;
};

// The data sheet's item delegate: it says whether a cell is being set from
// its editor, so that text the user typed (a line of the study script) is
// told apart from cells the commands write.
class SheetEditDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    bool typing() const { return setting; }

private:
    mutable bool setting = false;
};
