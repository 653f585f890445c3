/*
 * Fills a table widget with the texts from solution_table_texts: the term in column 0 and each
 * letter's figure in the columns after it. The figure cells sort numerically while showing
 * six-decimal text. The widget grows to one column per letter plus one when it is too narrow, and
 * is never shrunk.
 */
#include "analyses/solutiontable.h"

#include "analyses/subsuperterms.h"
#include "app/numstrtablewidgetitem.h"
#include "engine/solution.h"

#include <QTableWidget>

void write_solution_table(QTableWidget* table, Solution& solution, TruthTable& tt,
                          const std::string& letters) {
    table->clearContents();
    // Sorting is off while items are placed so that rows do not reorder mid-fill; it is turned
    // back on at the end.
    table->setSortingEnabled(false);
    table->setRowCount(static_cast<int>(solution.terms.size()));
    if (table->columnCount() < static_cast<int>(letters.size()) + 1)
        table->setColumnCount(static_cast<int>(letters.size()) + 1);
    const std::vector<QStringList> rows = solution_table_texts(solution, tt, letters);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int row = static_cast<int>(i);
        table->setItem(row, 0, new QTableWidgetItem(rows[i].value(0)));
        for (int k = 1; k < rows[i].size(); ++k) {
            // Numeric ordering for sorting, fixed notation for reading.
            auto* item = new NumStrTableWidgetItem(rows[i][k].toDouble());
            item->setText(rows[i][k]);
            table->setItem(row, k, item);
        }
    }
    table->setSortingEnabled(true);
}

