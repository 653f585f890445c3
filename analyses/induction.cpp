// Analyze > Analytic Induction.
#include "analyses/induction.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "truthtable/selectvariablesdialog.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"
#include "ui_mainwindow.h"

#include <QMessageBox>
#include <algorithm>
#include <unordered_map>

namespace {

constexpr float missing = 99.0f;

std::string without_tilde(const std::string& name) {
    return !name.empty() && name[0] == '~' ? name.substr(1) : name;
}

// A cell's value as the analyses read it: empty or "-" is missing.
float cell_value(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("-"))
        return missing;
    return text.toFloat();
}

} // namespace

bool outcome_passes(double outcome, const std::string& op, double value) {
    if (op == "=")
        return outcome == value;
    if (op == ">")
        return outcome > value;
    if (op == "<")
        return outcome < value;
    if (op == ">=")
        return outcome >= value;
    if (op == "<=")
        return outcome <= value;
    return false;
}

QString induction_header(const InductionChoice& choice) {
    QString text = "outcome filtering: " + QString::fromStdString(choice.outcome) + " " +
                   QString::fromStdString(choice.op) + " " + choice.value_text +
                   "\n\ncondition coding:\n";
    for (std::size_t j = 0; j < choice.conditions.size(); ++j) {
        const int code = j < choice.codes.size() ? choice.codes[j] : 0;
        text += QString::fromStdString(choice.conditions[j]) + " " +
                (code == 1 ? "present\n" : code == -1 ? "absent\n" : "either\n");
    }
    return text + "\n";
}

void MainWindow::get_column_ai(const std::string& condition, const std::string& outcome,
                               const std::string& op, double value, std::vector<float>& column,
                               std::vector<std::int32_t>& rows,
                               std::vector<std::string>& conditions) const {
    const bool negate = !condition.empty() && condition[0] == '~';
    const int own = column_index(QString::fromStdString(without_tilde(condition)));
    const int outcome_column = column_index(QString::fromStdString(outcome));
    if (own < 0 || outcome_column < 0)
        return;
    std::vector<int> condition_columns;
    for (const std::string& name : conditions) {
        const int c = column_index(QString::fromStdString(without_tilde(name)));
        if (c >= 0)
            condition_columns.push_back(c);
    }

    const QTableWidget* t = ui->tableWidget;
    for (int r = 0; r < t->rowCount(); ++r) {
        if (!sheet_case_selected(t, r))
            continue; // left out by Select If
        // An empty cell in any chosen condition leaves the case out; a
        // position without a cell counts as empty.
        const bool has_empty = std::any_of(
            condition_columns.begin(), condition_columns.end(), [&](int c) {
                const QTableWidgetItem* item = t->item(r, c);
                return !item || item->text().isEmpty();
            });
        if (has_empty)
            continue;
        const QTableWidgetItem* item = t->item(r, own);
        if (!item)
            continue;
        if (!outcome_passes(get_cell(r, outcome_column).toDouble(), op, value))
            continue;
        const float v = cell_value(item->text());
        column.push_back(negate && v != missing ? 1.0f - v : v);
        rows.push_back(r);
    }
}

InductionCases select_induction_cases(const MainWindow& main_window, const InductionChoice& choice) {
    const double value = choice.value_text.trimmed().toDouble();
    std::vector<std::string> conditions = choice.conditions;
    InductionCases cases;
    for (const std::string& condition : choice.conditions) {
        std::vector<float> column;
        std::vector<std::int32_t> rows;
        main_window.get_column_ai(condition, choice.outcome, choice.op, value, column, rows,
                                  conditions);
        cases.columns.push_back(std::move(column));
        // Every condition selects the same cases.
        cases.rows = std::move(rows);
    }
    const QString outcome = QString::fromStdString(choice.outcome);
    for (std::int32_t row : cases.rows)
        cases.outcome.push_back(cell_value(main_window.get_cell(row, outcome)));

    // The calculation in analysis mode reads the condition columns as they
    // are registered, so a case with a missing value goes here, from every
    // vector at once, rather than from the cleaned copies only.
    std::size_t kept = 0;
    for (std::size_t c = 0; c < cases.rows.size(); ++c) {
        bool is_missing = cases.outcome[c] == missing;
        for (const std::vector<float>& column : cases.columns)
            is_missing = is_missing || c >= column.size() || column[c] == missing;
        if (is_missing)
            continue;
        for (std::vector<float>& column : cases.columns)
            column[kept] = column[c];
        cases.rows[kept] = cases.rows[c];
        cases.outcome[kept] = cases.outcome[c];
        ++kept;
    }
    for (std::vector<float>& column : cases.columns)
        column.resize(kept);
    cases.rows.resize(kept);
    cases.outcome.resize(kept);
    return cases;
}

std::vector<int> label_index(const std::vector<std::int32_t>& case_rows,
                             const std::vector<int>& label_rows, std::vector<std::string>& labels) {
    std::unordered_map<int, int> position;
    for (std::size_t i = 0; i < label_rows.size() && i < labels.size(); ++i)
        position.emplace(label_rows[i], static_cast<int>(i));
    std::vector<int> index;
    index.reserve(case_rows.size());
    for (std::int32_t row : case_rows) {
        const auto found = position.find(row);
        if (found != position.end()) {
            index.push_back(found->second);
            continue;
        }
        labels.emplace_back();
        index.push_back(static_cast<int>(labels.size()) - 1);
        position.emplace(row, index.back());
    }
    return index;
}

void fill_induction_table(TruthTable& table, StringData* sd, const InductionChoice& choice,
                          const InductionCases& cases) {
    table.clear();
    table.analytic_induction = true;
    for (std::size_t j = 0; j < choice.conditions.size(); ++j)
        table.add_column(choice.conditions[j], j < cases.columns.size() ? cases.columns[j]
                                                                        : std::vector<float>());
    table.set_outcome(choice.outcome, cases.outcome);
    table.set_columns(choice.conditions);
    table.clean_conditions(sd);
    table.calc(sd);
    table.sort(compare_nexist_and_combination_descending);
}

void MainWindow::on_actionAnalytic_Induction_triggered() {
    // The minimisation started later from the truth table window appends its
    // reports here.
    start_output();

    std::vector<std::string> variables;
    std::vector<std::string> all_variables;
    get_variables(variables, false);
    get_variables(all_variables, true);
    SelectVariablesDialog dialog(variables, &all_variables, false, true, this);
    dialog.restore(choices.induction);
    if (dialog.exec() != QDialog::Accepted)
        return;
    choices.induction = dialog.choice();

    InductionChoice choice;
    choice.outcome = dialog.outcome_text.toStdString();
    choice.op = dialog.outcome_op_text.toStdString();
    choice.value_text = dialog.outcome_value_text;
    choice.conditions = dialog.selected_conditions;
    choice.codes = dialog.condition_codes;
    const QString case_variable = dialog.get_case_id();

    // Names are checked before anything is changed: a name no column carries
    // would select no case at all without saying why.
    QStringList names;
    names << dialog.outcome_text;
    for (const std::string& name : choice.conditions)
        names << QString::fromStdString(name);
    for (const QString& name : names) {
        if (column_index(QString::fromStdString(without_tilde(name.toStdString()))) >= 0)
            continue;
        QMessageBox::warning(this, "Invalid Variable",
                             "There is no variable named \"" + name + "\".");
        return;
    }
    if (!case_variable.isEmpty())
        names << case_variable;
    if (!check_names_unshared(this, *this, names))
        return;
    // The conditions are memberships; the outcome only passes its test.
    QStringList sets;
    for (const std::string& name : choice.conditions)
        sets << QString::fromStdString(name);
    if (!check_sets(this, *this, sets))
        return;
    if (static_cast<int>(choice.conditions.size()) > TruthTable::max_conditions) {
        QMessageBox::critical(this, "Too Many Conditions",
                              QString("A truth table can have at most %1 causal conditions; "
                                      "%2 were chosen.")
                                  .arg(TruthTable::max_conditions)
                                  .arg(choice.conditions.size()),
                              QMessageBox::Ok);
        return;
    }

    delete case_ids;
    case_ids = nullptr;
    std::vector<int> label_rows;
    if (!case_variable.isEmpty()) {
        // One label per case left in by the selection, in row order, as the
        // truth table command gathers them.
        case_ids = new StringData;
        case_ids->add(case_variable.toStdString());
        label_rows = get_case_rows(case_variable.toStdString());
        for (int row : label_rows)
            case_ids->lists[0].push_back(get_cell(row, case_variable).toStdString());
    }

    output(induction_header(choice));

    const InductionCases cases = select_induction_cases(*this, choice);
    if (case_ids)
        case_ids->index = label_index(cases.rows, label_rows, case_ids->lists[0]);
    fill_induction_table(truth_table, case_ids, choice, cases);

    truth_table_window.init(this, &truth_table, case_ids, true, choice.codes,
                            std::vector<int>(cases.rows.begin(), cases.rows.end()));
    truth_table_window.show();
    truth_table_window.activateWindow();
    truth_table_window.raise();
}
