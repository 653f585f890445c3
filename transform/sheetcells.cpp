/*
 * Writes cells into a QTableWidget while a SortingPause holds its sorting off, giving each new
 * cell the enabled state of its row's case.
 */
#include "transform/sheetcells.h"

#include "app/mainwindow.h"
#include "app/numstrtablewidgetitem.h"
#include "app/tablesheet.h"

#include <QTableWidget>

// The flag is read before being switched off, so the destructor restores exactly what it found; an
// unsorted table stays unsorted.
SortingPause::SortingPause(QTableWidget* t) : table(t), sorting(t->isSortingEnabled()) {
    table->setSortingEnabled(false);
}

SortingPause::~SortingPause() { table->setSortingEnabled(sorting); }

namespace {

// Only a deselected case changes the item: it loses ItemIsEnabled, while a selected case's item
// keeps its flags.
void take_row_state(const QTableWidget* table, int row, QTableWidgetItem* item) {
    if (!sheet_case_selected(table, row))
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
}

} // namespace

void put_number_cell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new NumStrTableWidgetItem(text);
    take_row_state(table, row, item);
    table->setItem(row, column, item);
}

void set_cell_text(QTableWidget* table, int row, int column, const QString& text) {
    const auto write = [&text](QTableWidgetItem* item) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setText(text);
    };
    // An existing cell goes through sheet_change_item with the same writer.
    if (table->item(row, column)) {
        sheet_change_item(table, row, column, write);
        return;
    }
    auto* item = new NumStrTableWidgetItem(QString());
    take_row_state(table, row, item);
    write(item);
    table->setItem(row, column, item);
}
