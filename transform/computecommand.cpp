// Variables > Compute: the dialog, the questions and the progress around the
// computation of transform/compute.cpp.
#include "app/busy.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "transform/compute.h"
#include "transform/computedialog.h"
#include "transform/sheetcells.h"
#include "ui_mainwindow.h"

#include <QItemSelection>
#include <QMessageBox>
#include <QTableWidget>
#include <algorithm>

// What Compute wrote is scrolled into view and selected, so that the user
// sees the values at once, also in a wide sheet.
namespace {

void show_computed_columns(QTableWidget* sheet, const QList<int>& written) {
    QItemSelection selection;
    int last = -1;
    for (int column : written) {
        if (column < 0 || sheet->rowCount() == 0)
            continue;
        selection.select(sheet->model()->index(0, column),
                         sheet->model()->index(sheet->rowCount() - 1, column));
        last = column;
    }
    if (last < 0)
        return;
    const int row = std::max(0, sheet->currentRow());
    sheet->selectionModel()->setCurrentIndex(sheet->model()->index(row, last),
                                             QItemSelectionModel::NoUpdate);
    sheet->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    sheet->scrollTo(sheet->model()->index(row, last));
}

} // namespace

void MainWindow::on_actionCompute_triggered() {
    std::vector<std::string> variables;
    get_variables(variables, false);
    ComputeDialog dialog(variables, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString target = dialog.target();
    const QString expression = single_line(dialog.expression());

    ComputeCommand command(table_sheet, target, expression);
    const QString problem = command.check();
    if (!problem.isEmpty()) {
        QMessageBox::critical(this, "Compute Problem", problem);
        return;
    }
    // A variable is replaced only when the user says so, asked before
    // anything is computed or reported, so that a declined Compute leaves
    // nothing behind (and nothing for the study script to repeat).
    for (const QString& t : command.targets())
        if (column_index(t) >= 0 &&
            QMessageBox::question(this, "Replace Variable",
                                  "Variable " + t + " exists. Replace it with computed values?",
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    if (ui->tableWidget->rowCount() == 0)
        on_actionAddCases_triggered();
    if (ui->tableWidget->rowCount() == 0)
        return;
    {
        WorkProgress progress("Compute", "Computing " + target + "...", this);
        if (!command.compute([&](unsigned long long done, unsigned long long total) {
                return progress.step(done, total);
            }))
            return;
        progress.finish();
    }
    if (!command.error().isEmpty()) {
        QMessageBox::critical(this, "Compute Problem", command.error());
        return;
    }

    record("compute " + script_word(target) + " = " + script_expression(expression));
    {
        const BusyCursor busy;
        const SortingPause pause(ui->tableWidget);
        command.write(table_sheet, *this);
    }
    set_modified(true);
    QList<int> written;
    for (const QString& t : command.targets())
        written << column_index(t);
    show_computed_columns(ui->tableWidget, written);
}
