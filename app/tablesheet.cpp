#include "app/tablesheet.h"

#include "app/numstrtablewidgetitem.h"
#include "transform/sheetcells.h"

#include <QHeaderView>
#include <QSignalBlocker>
#include <QTableWidget>
#include <algorithm>

int TableSheet::row_count() const { return table->rowCount(); }

int TableSheet::column_count() const { return table->columnCount(); }

QString TableSheet::column_name(int column) const {
    const QTableWidgetItem* h = table->horizontalHeaderItem(column);
    return h ? h->text() : QString();
}

QString TableSheet::cell(int row, int column) const {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

bool TableSheet::is_selected(int row) const { return sheet_case_selected(table, row); }

void TableSheet::set_cell(int row, int column, const QString& text) {
    set_cell_text(table, row, column, text);
}

void TableSheet::set_selected(int row, bool on) { sheet_select_case(table, row, on); }

void TableSheet::set_column_name(int column, const QString& name) {
    table->setHorizontalHeaderItem(column, new QTableWidgetItem(name));
}

void TableSheet::add_column(const QString& name) {
    const int column = table->columnCount();
    table->setColumnCount(column + 1);
    set_column_name(column, name);
}

void TableSheet::remove_column(int column) { table->removeColumn(column); }

void TableSheet::add_rows(int count) { table->setRowCount(table->rowCount() + count); }

void TableSheet::remove_row(int row) { table->removeRow(row); }

void TableSheet::load(const std::vector<QString>& names,
                      const std::vector<std::vector<QString>>& rows) {
    // Loading is not an edit: the sheet's cell signals stay quiet meanwhile.
    const QSignalBlocker blocker(table);
    // Sorting is switched on while the sheet is empty and no column carries
    // the sort indicator: switching it on re-sorts the whole sheet, which on
    // a filled sheet costs time and memory in proportion to its cells even
    // when the order stays as it is. Cells set afterwards are not sorted
    // into place, since no column is the sort column.
    table->setSortingEnabled(false);
    table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    table->clear();
    table->setRowCount(0);
    table->setColumnCount(0);
    table->setSortingEnabled(true);

    const int columns = static_cast<int>(names.size());
    table->setColumnCount(columns);
    for (int c = 0; c < columns; ++c)
        table->setHorizontalHeaderItem(c, new QTableWidgetItem(names[static_cast<std::size_t>(c)]));

    // A line with fewer fields than names leaves the rest of its cells absent,
    // which every accessor reads as missing: a short line costs no items.
    // Fields beyond the names have no column and are dropped.
    const int count = static_cast<int>(rows.size());
    table->setRowCount(count);
    for (int r = 0; r < count; ++r) {
        const std::vector<QString>& fields = rows[static_cast<std::size_t>(r)];
        const int filled = std::min(static_cast<int>(fields.size()), columns);
        for (int c = 0; c < filled; ++c)
            table->setItem(r, c, new NumStrTableWidgetItem(fields[static_cast<std::size_t>(c)]));
    }
}

bool sheet_case_selected(const QTableWidget* t, int row) {
    for (int c = 0; c < t->columnCount(); ++c) {
        const QTableWidgetItem* item = t->item(row, c);
        if (item && !(item->flags() & Qt::ItemIsEnabled))
            return false;
    }
    return true;
}

void sheet_select_case(QTableWidget* t, int row, bool selected) {
    for (int c = 0; c < t->columnCount(); ++c) {
        QTableWidgetItem* item = t->item(row, c);
        if (!item) {
            if (selected)
                continue;
            item = new NumStrTableWidgetItem(QString());
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            t->setItem(row, c, item);
            continue;
        }
        if (bool(item->flags() & Qt::ItemIsEnabled) == selected)
            continue;
        sheet_change_item(t, row, c, [selected](QTableWidgetItem* i) {
            i->setFlags(selected ? i->flags() | Qt::ItemIsEnabled : i->flags() & ~Qt::ItemIsEnabled);
        });
    }
}

void sheet_change_item(QTableWidget* t, int row, int column,
                       const std::function<void(QTableWidgetItem*)>& change) {
    QTableWidgetItem* item = t->takeItem(row, column);
    if (!item)
        return;
    change(item);
    t->setItem(row, column, item);
}

void SheetEditDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    setting = true;
    QStyledItemDelegate::setModelData(editor, model, index);
    setting = false;
}
