// Analyze > Set Coincidence.
#include "analyses/coincidence.h"

#include "app/busy.h"
#include "app/checks.h"
#include "analyses/coincidencedialog.h"
#include "analyses/subsuperwindow.h"
#include "app/mainwindow.h"
#include "engine/solution.h"
#include "truthtable/truthtable.h"

#include <QMessageBox>

QStringList coincidence_lines(const std::vector<std::string>& names,
                              const std::vector<std::vector<float>>& values) {
    // A table of its own, so that the analysis model of the main window
    // stays as the last truth table run left it.
    TruthTable tt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tt.add_column(names[i], values[i]);
        tt.set_column(names[i], values[i]);
    }
    Solution groups;
    sub_super_terms(tt, groups);

    QStringList lines;
    for (const Term& group : groups.terms) {
        if (group.literals.size() < 2)
            continue;
        // Each set by its position, not its name: a variable chosen both as
        // it is and negated stays two sets, each negated at most once.
        tt.condition_names.clear();
        tt.conditions.clear();
        std::vector<bool> negated;
        for (std::size_t j = 0; j < group.values.size(); ++j) {
            if (group.values[j] != 1)
                continue;
            tt.condition_names.push_back(names[j]);
            tt.conditions.push_back(tt.columns[j]);
            negated.push_back(!names[j].empty() && names[j][0] == '~');
        }
        const float value = tt.set_coincidence(negated);
        QStringList members;
        for (const std::string& name : group.literals)
            members << QString::fromStdString(name);
        lines << "coincidence(" + members.join(',') + ") = " +
                     QString::number(static_cast<double>(value), 'g', 6);
    }
    return lines;
}

void MainWindow::on_actionSet_Coincidence_triggered() {
    start_output();
    std::vector<std::string> variables;
    get_variables(variables, false);
    CoincidenceDialog dialog(variables, this, this);
    if (choices.coincidence_made)
        dialog.restore(choices.coincidence);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choices.coincidence_made = true;
    choices.coincidence.clear();
    for (const std::string& name : dialog.chosen)
        choices.coincidence << QString::fromStdString(name);
    const std::vector<std::string>& names = dialog.chosen;
    QStringList sets;
    for (const std::string& name : names)
        sets << QString::fromStdString(name);
    if (!check_sets(this, *this, sets))
        return;
    if (static_cast<int>(names.size()) > sub_super_max_conditions) {
        QMessageBox::critical(this, "Too Many Sets",
                              QString("Set coincidence can take at most %1 sets; %2 were chosen.")
                                  .arg(sub_super_max_conditions)
                                  .arg(names.size()),
                              QMessageBox::Ok);
        return;
    }

    output_filename();
    BusyCursor busy;
    std::vector<std::vector<float>> values;
    for (const std::string& name : names)
        values.push_back(get_column(!name.empty() && name[0] == '~' ? name.substr(1) : name));
    // One insertion for all lines: one per line takes minutes for many sets.
    QString text;
    for (const QString& line : coincidence_lines(names, values))
        text += line + "\n";
    output(text);
}
