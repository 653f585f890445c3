#include "analyses/solutiontable.h"

#include "app/numstrtablewidgetitem.h"
#include "engine/solution.h"

#include <QTableWidget>

void write_solution_table(QTableWidget* table, Solution& solution, TruthTable& tt,
                          const std::string& letters) {
    table->clearContents();
    table->setSortingEnabled(false);
    table->setRowCount(static_cast<int>(solution.terms.size()));
    if (table->columnCount() < static_cast<int>(letters.size()) + 1)
        table->setColumnCount(static_cast<int>(letters.size()) + 1);
    const std::vector<Solution::Fit> fits =
        solution.fit_all(tt, letters.find('u') != std::string::npos);
    for (size_t i = 0; i < solution.terms.size(); ++i) {
        const int row = static_cast<int>(i);
        const QString term = QString::fromStdString(solution.terms[i].to_string());
        table->setItem(row, 0, new QTableWidgetItem(term));
        const Solution::Fit& f = fits[i];
        for (size_t k = 0; k < letters.size(); ++k) {
            const char l = letters[k];
            const double v = l == 'c'   ? f.consistency
                             : l == 'r' ? f.raw_coverage
                             : l == 'u' ? f.unique_coverage
                                        : combined_score(f.consistency, f.raw_coverage);
            // Numeric ordering for sorting, fixed notation for reading.
            auto* item = new NumStrTableWidgetItem(v);
            item->setText(QString::number(v, 'f', 6));
            table->setItem(row, static_cast<int>(k) + 1, item);
        }
    }
    table->setSortingEnabled(true);
}

