// Analyze > Truth Table Algorithm.
#include "app/mainwindow.h"

#include "truthtable/selectvariablesdialog.h"
#include "truthtable/stringdata.h"
#include "ui_mainwindow.h"

#include <QMessageBox>

void MainWindow::on_actionTruth_Table_Algorithm_triggered() {
    // The minimisation started later from the truth table window appends its
    // reports here.
    start_output();

    std::vector<std::string> variables;
    std::vector<std::string> all_variables;
    get_variables(variables, false);
    get_variables(all_variables, true);
    SelectVariablesDialog dialog(variables, &all_variables, false, false, this);
    if (dialog.exec() != QDialog::Accepted)
        return;

    const std::vector<std::string>& conditions = dialog.selected_conditions;
    if (static_cast<int>(conditions.size()) > TruthTable::max_conditions) {
        QMessageBox::critical(this, "Too Many Conditions",
                              QString("A truth table can have at most %1 causal conditions; "
                                      "%2 were chosen.")
                                  .arg(TruthTable::max_conditions)
                                  .arg(conditions.size()),
                              QMessageBox::Ok);
        return;
    }

    delete case_ids;
    case_ids = nullptr;
    const QString case_variable = dialog.get_case_id();
    if (!case_variable.isEmpty()) {
        // One label per case that the column accessor returns: deselected
        // cases are skipped the same way. A row without a cell there gets an
        // empty label.
        case_ids = new StringData;
        const int column = column_index(case_variable);
        case_ids->add(case_variable.toStdString());
        const QTableWidget* sheet = ui->tableWidget;
        for (int r = 0; r < sheet->rowCount(); ++r) {
            const QTableWidgetItem* item = column < 0 ? nullptr : sheet->item(r, column);
            if (item && !(item->flags() & Qt::ItemIsEnabled))
                continue;
            case_ids->lists[0].push_back(item ? item->text().toStdString() : std::string());
        }
    }

    truth_table.clear();
    truth_table.analytic_induction = false;
    for (const std::string& name : conditions)
        truth_table.add_column(name, get_column(name));
    // A negated outcome is read raw; set_outcome negates it once.
    const std::string outcome = dialog.outcome_text.toStdString();
    const bool negated = !outcome.empty() && outcome[0] == '~';
    truth_table.set_outcome(outcome, get_column(negated ? outcome.substr(1) : outcome));
    truth_table.set_columns(conditions);
    truth_table.clean_conditions(case_ids);
    truth_table.calc(case_ids);
    truth_table.sort(compare_nexist_and_combination_descending);

    truth_table_window.init(this, &truth_table, case_ids, false, {}, {});
    truth_table_window.show();
    truth_table_window.activateWindow();
    truth_table_window.raise();
}
