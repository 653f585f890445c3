#include "transform/sheetcells.h"

#include "app/numstrtablewidgetitem.h"

#include <QTableWidget>

SortingPause::SortingPause(QTableWidget* t) : table(t), sorting(t->isSortingEnabled()) {
    table->setSortingEnabled(false);
}

SortingPause::~SortingPause() { table->setSortingEnabled(sorting); }

bool row_deselected(const QTableWidget* table, int row) {
    for (int c = 0; c < table->columnCount(); ++c) {
        const QTableWidgetItem* item = table->item(row, c);
        if (item && !(item->flags() & Qt::ItemIsEnabled))
            return true;
    }
    return false;
}

namespace {

void take_row_state(const QTableWidget* table, int row, QTableWidgetItem* item) {
    if (row_deselected(table, row))
        item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
}

} // namespace

void put_number_cell(QTableWidget* table, int row, int column, const QString& text) {
    auto* item = new NumStrTableWidgetItem(text);
    take_row_state(table, row, item);
    table->setItem(row, column, item);
}

void set_cell_text(QTableWidget* table, int row, int column, const QString& text) {
    QTableWidgetItem* item = table->item(row, column);
    if (!item) {
        item = new NumStrTableWidgetItem(QString());
        take_row_state(table, row, item);
        table->setItem(row, column, item);
    }
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    item->setText(text);
}
