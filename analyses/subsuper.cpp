// Analyze > Subset/Superset Analysis: the window records its line when it
// sends the table to the results.
#include "analyses/subsuperwindow.h"
#include "app/checks.h"
#include "app/mainwindow.h"
#include "app/placement.h"
#include "truthtable/selectvariablesdialog.h"

#include <QMessageBox>

// Lists the variables and restores the last choice in a variable dialog that also offers negated
// forms. The chosen names are then checked for shared names, for being sets and for their count
// before the table is built and the window shown.
void MainWindow::on_actionSubset_Superset_Analysis_triggered() {
    std::vector<std::string> variables;
    get_variables(variables, false);
    SelectVariablesDialog dialog(variables, nullptr, true, false, this);
    dialog.show_add_negated();
    dialog.restore(choices.subset_superset);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The choice is stored before the checks, so a refused run still comes back next time.
    choices.subset_superset = dialog.choice();

    const std::vector<std::string>& conditions = dialog.selected_conditions;
    QStringList names{dialog.outcome_text};
    for (const std::string& name : conditions)
        names << QString::fromStdString(name);
    if (!check_names_unshared(this, *this, names) || !check_sets(this, *this, names))
        return;
    const QString too_many = too_many_sub_super_conditions(static_cast<int>(conditions.size()));
    if (!too_many.isEmpty()) {
        QMessageBox::critical(this, "Too Many Conditions", too_many, QMessageBox::Ok);
        return;
    }

    QStringList chosen;
    for (const std::string& name : conditions)
        chosen << QString::fromStdString(name);
    // The table columns are filled before init, so the window starts from the chosen outcome and
    // conditions.
    sub_super_columns(table_sheet, truth_table, dialog.outcome_text, chosen);

    sub_super_window.init(&truth_table, this);
    place_over(&sub_super_window, this);
    sub_super_window.show();
    sub_super_window.activateWindow();
    sub_super_window.raise();
}
