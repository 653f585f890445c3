// Analyze > Truth Table Algorithm.
#include "app/mainwindow.h"

#include "app/busy.h"
#include "truthtable/selectvariablesdialog.h"
#include "truthtable/stringdata.h"
#include "ui_mainwindow.h"

#include <memory>

void MainWindow::on_actionTruth_Table_Algorithm_triggered() {
    // The minimisation started later from the truth table window appends its
    // reports here.
    start_output();

    std::vector<std::string> variables;
    std::vector<std::string> all_variables;
    get_variables(variables, false);
    get_variables(all_variables, true);
    SelectVariablesDialog dialog(variables, &all_variables, false, false, this);
    // More conditions are refused in the dialog, which stays open with the
    // choice so that the user can take some out.
    dialog.set_max_conditions(TruthTable::max_conditions);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const std::vector<std::string>& conditions = dialog.selected_conditions;

    // The new table and labels are built aside and take the place of the old
    // ones only when complete: a cancelled build leaves the previous truth
    // table, its labels and its window as they were.
    WorkProgress progress("Truth Table Algorithm", "Building the truth table...", this);
    std::unique_ptr<StringData> labels;
    const QString case_variable = dialog.get_case_id();
    if (!case_variable.isEmpty()) {
        // One label per case that the column accessor returns: deselected
        // cases are skipped the same way. A row without a cell there gets an
        // empty label.
        labels = std::make_unique<StringData>();
        const int column = column_index(case_variable);
        labels->add(case_variable.toStdString());
        const QTableWidget* sheet = ui->tableWidget;
        for (int r = 0; r < sheet->rowCount(); ++r) {
            const QTableWidgetItem* item = column < 0 ? nullptr : sheet->item(r, column);
            if (item && !(item->flags() & Qt::ItemIsEnabled))
                continue;
            labels->lists[0].push_back(item ? item->text().toStdString() : std::string());
        }
    }

    TruthTable table;
    table.analytic_induction = false;
    for (const std::string& name : conditions)
        table.add_column(name, get_column(name));
    // A negated outcome is read raw; set_outcome negates it once.
    const std::string outcome = dialog.outcome_text.toStdString();
    const bool negated = !outcome.empty() && outcome[0] == '~';
    table.set_outcome(outcome, get_column(negated ? outcome.substr(1) : outcome));
    table.set_columns(conditions);
    table.clean_conditions(labels.get());
    const bool complete = table.calc(labels.get(), [&](unsigned long done, unsigned long cases) {
        return progress.step(done, cases);
    });
    if (!complete)
        return;
    table.sort(compare_nexist_and_combination_descending);
    progress.last_stage("Filling the truth table window...");

    truth_table = std::move(table);
    delete case_ids;
    case_ids = labels.release();
    truth_table_window.init(this, &truth_table, case_ids, false, {}, {});
    truth_table_window.show();
    truth_table_window.activateWindow();
    truth_table_window.raise();
    progress.finish();
}
