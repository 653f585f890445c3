// Analyze > Subset/Superset Analysis.
#include "analyses/subsuperwindow.h"
#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/placement.h"
#include "truthtable/selectvariablesdialog.h"

#include <QMessageBox>

namespace {

std::string plain(const std::string& name) {
    return !name.empty() && name[0] == '~' ? name.substr(1) : name;
}

} // namespace

void MainWindow::on_actionSubset_Superset_Analysis_triggered() {
    std::vector<std::string> variables;
    get_variables(variables, false);
    SelectVariablesDialog dialog(variables, nullptr, true, false, this);
    dialog.show_add_negated();
    dialog.restore(choices.subset_superset);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choices.subset_superset = dialog.choice();

    const std::vector<std::string>& conditions = dialog.selected_conditions;
    QStringList names{dialog.outcome_text};
    for (const std::string& name : conditions)
        names << QString::fromStdString(name);
    if (!check_names_unshared(this, *this, names) || !check_sets(this, *this, names))
        return;
    if (static_cast<int>(conditions.size()) > sub_super_max_conditions) {
        QMessageBox::critical(this, "Too Many Conditions",
                              QString("Subset/superset analysis can take at most %1 causal "
                                      "conditions; %2 were chosen.")
                                  .arg(sub_super_max_conditions)
                                  .arg(conditions.size()),
                              QMessageBox::Ok);
        return;
    }

    truth_table.clear();
    truth_table.analytic_induction = false;
    // Columns hold the variables' own values: a condition chosen negated is
    // negated once, when the conditions are set, whichever column of that
    // variable the lookup meets.
    for (const std::string& name : conditions)
        truth_table.add_column(name, get_column(plain(name)));
    const std::string outcome = dialog.outcome_text.toStdString();
    truth_table.set_outcome(outcome, get_column(plain(outcome)));
    truth_table.set_columns(conditions);
    truth_table.clean_conditions(nullptr);

    sub_super_window.init(&truth_table, this);
    place_over(&sub_super_window, this);
    sub_super_window.show();
    sub_super_window.activateWindow();
    sub_super_window.raise();
}
