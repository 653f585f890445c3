// Analytic induction: the cases that pass the outcome test and their truth
// table.
#include "analyses/induction.h"

#include "data/sheet.h"
#include "output/writer.h"
#include "truthtable/batchtable.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The same 99 that marks a missing value in the value columns a truth table reads.
constexpr float missing = 99.0f;

// Only one leading "~" is removed, so "~~A" looks for a column named "~A".
std::string without_tilde(const std::string& name) {
    return !name.empty() && name[0] == '~' ? name.substr(1) : name;
}

// A cell's value as the analyses read it: empty or "-" is missing.
float cell_value(const QString& text) {
    if (text.isEmpty() || text == QLatin1String("-"))
        return missing;
    // Any other text goes through QString::toFloat, which gives 0 for text that is not a number,
    // so such a cell reads as 0 and not as missing.
    return text.toFloat();
}

} // namespace

// "=" compares exactly. An op outside the five listed returns false, so no case passes. For
// example, outcome 0.5 with ">=" and 0.5 passes, and with ">" it does not.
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

// Example: outcome Y, op ">", value text "0.5" and condition A coded 1 give "outcome filtering: Y
// > 0.5", a blank line, "condition coding:", "A present", and then a closing blank line.
QString induction_header(const InductionChoice& choice) {
    QString text = "outcome filtering: " + QString::fromStdString(choice.outcome) + " " +
                   QString::fromStdString(choice.op) + " " + choice.value_text +
                   "\n\ncondition coding:\n";
    for (std::size_t j = 0; j < choice.conditions.size(); ++j) {
        // A condition without a code of its own reads as 0, "either".
        const int code = j < choice.codes.size() ? choice.codes[j] : 0;
        text += QString::fromStdString(choice.conditions[j]) + " " +
                (code == 1 ? "present\n" : code == -1 ? "absent\n" : "either\n");
    }
    return text + "\n";
}

void induction_column(const Sheet& sheet, const std::string& condition,
                      const std::string& outcome, const std::string& op, double value,
                      std::vector<float>& column, std::vector<std::int32_t>& rows,
                      const std::vector<std::string>& conditions) {
    const bool negate = !condition.empty() && condition[0] == '~';
    const int own = sheet_column_index(sheet, QString::fromStdString(without_tilde(condition)));
    const int outcome_column = sheet_column_index(sheet, QString::fromStdString(outcome));
    // Without its own column or the outcome column, nothing is appended, so this condition's
    // column ends up shorter than the rows.
    if (own < 0 || outcome_column < 0)
        return;
    std::vector<int> condition_columns;
    for (const std::string& name : conditions) {
        const int c = sheet_column_index(sheet, QString::fromStdString(without_tilde(name)));
        // Conditions without a column are skipped here; induction_refusal rejects them before a
        // run.
        if (c >= 0)
            condition_columns.push_back(c);
    }

    for (int r = 0; r < sheet.row_count(); ++r) {
        if (!sheet.is_selected(r))
            continue; // left out by Select If
        // An empty cell in any chosen condition leaves the case out.
        const bool has_empty =
            std::any_of(condition_columns.begin(), condition_columns.end(),
                        [&](int c) { return sheet.cell(r, c).isEmpty(); });
        // Only truly empty cells count here; a "-" cell passes this test and is dropped later as
        // missing by select_induction_cases.
        if (has_empty)
            continue;
        if (!outcome_passes(sheet.cell(r, outcome_column).toDouble(), op, value))
            continue;
        const float v = cell_value(sheet.cell(r, own));
        // A negated value is flipped around 1 (0.3 becomes 0.7), and a missing 99 stays 99.
        column.push_back(negate && v != missing ? 1.0f - v : v);
        rows.push_back(r);
    }
}

InductionCases select_induction_cases(const Sheet& sheet, const InductionChoice& choice) {
    // A value text that is not a number reads as 0.
    const double value = choice.value_text.trimmed().toDouble();
    std::vector<std::string> conditions = choice.conditions;
    InductionCases cases;
    for (const std::string& condition : choice.conditions) {
        std::vector<float> column;
        std::vector<std::int32_t> rows;
        induction_column(sheet, condition, choice.outcome, choice.op, value, column, rows,
                         conditions);
        cases.columns.push_back(std::move(column));
        // Every condition selects the same cases.
        cases.rows = std::move(rows);
    }
    const int outcome = sheet_column_index(sheet, QString::fromStdString(choice.outcome));
    for (std::int32_t row : cases.rows)
        cases.outcome.push_back(outcome < 0 ? missing : cell_value(sheet.cell(row, outcome)));

    // The calculation in analysis mode reads the condition columns as they
    // are registered, so a case with a missing value goes here, from every
    // vector at once, rather than from the cleaned copies only.
    std::size_t kept = 0;
    // This compacts in place. Because kept never exceeds c, each write lands on an entry that has
    // already been read. Example: rows {3,5,8} with outcomes {1,99,1} keep rows {3,8}. A column
    // shorter than the rows makes every case past its end missing.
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
    // emplace keeps the first position when a row appears twice among label_rows, and labels with
    // no row, or rows with no label, are left unpaired.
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
        // The new empty label's position is stored for its row, so a repeated case row reuses that
        // label.
        labels.emplace_back();
        index.push_back(static_cast<int>(labels.size()) - 1);
        position.emplace(row, index.back());
    }
    return index;
}

void fill_induction_table(TruthTable& table, StringData* sd, const InductionChoice& choice,
                          const InductionCases& cases) {
    // Clearing first drops every column and row left over from an earlier table. The steps then
    // run in order: columns and outcome are in place before cleaning, calc counts the cleaned
    // values, and sort orders the rows it produced.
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

QString induction_refusal(const Sheet& sheet, const InductionChoice& choice) {
    // Names are checked before anything is changed: a name no column carries
    // would select no case at all without saying why.
    std::vector<std::string> names{choice.outcome};
    names.insert(names.end(), choice.conditions.begin(), choice.conditions.end());
    for (const std::string& name : names)
        if (sheet_column_index(sheet, QString::fromStdString(without_tilde(name))) < 0)
            return "There is no variable named \"" + QString::fromStdString(name) + "\".";
    return QString();
}

QString too_many_induction_conditions(int count) {
    // A count equal to the maximum is accepted.
    if (count <= TruthTable::max_conditions)
        return QString();
    return QString("A truth table can have at most %1 causal conditions; %2 were chosen.")
        .arg(TruthTable::max_conditions)
        .arg(count);
}

StringData* analytic_induction(const Sheet& sheet, const InductionChoice& choice,
                               const QString& case_variable, TruthTable& table,
                               std::vector<std::int32_t>& rows, ResultsSink& sink) {
    StringData* case_ids = nullptr;
    std::vector<int> label_rows;
    if (!case_variable.isEmpty()) {
        // One label per case left in by the selection, in row order, as the
        // truth table command gathers them.
        case_ids = new StringData;
        case_ids->add(case_variable.toStdString());
        const int column = sheet_column_index(sheet, case_variable);
        for (int r = 0; r < sheet.row_count() && column >= 0; ++r)
            if (sheet.is_selected(r)) {
                label_rows.push_back(r);
                case_ids->lists[0].push_back(sheet.cell(r, column).toStdString());
            }
    }

    // The header is written before the selection, so it appears even when no case passes.
    sink.append(induction_header(choice));

    const InductionCases cases = select_induction_cases(sheet, choice);
    if (case_ids)
        case_ids->index = label_index(cases.rows, label_rows, case_ids->lists[0]);
    fill_induction_table(table, case_ids, choice, cases);
    rows = cases.rows;
    return case_ids;
}

// Rows without cases are skipped. Bit j of the combination is condition j. Example with two
// conditions: combination 1 gives name "10"; with codes {-1,1}, condition 0 is present against
// "absent" and condition 1 is absent against "present", so the conditions read "--".
std::vector<TableRow> induction_rows(const TruthTable& table, const std::vector<int>& codes) {
    std::vector<TableRow> rows;
    const std::size_t k = table.condition_names.size();
    for (const CALC_DATA& row : table.rows) {
        if (row.nexist == 0)
            continue;
        TableRow shown;
        for (std::size_t j = 0; j < k; ++j) {
            const bool present = (row.combination >> j) & 1;
            const int code = j < codes.size() ? codes[j] : 0;
            shown.name += present ? '1' : '0';
            shown.conditions += (code == 1 && !present) || (code == -1 && present) ? '-'
                                : present                                        ? '1'
                                                                                 : '0';
        }
        // The row's number is its case count.
        shown.number = static_cast<double>(row.nexist);
        shown.outcome = QStringLiteral("1");
        rows.push_back(std::move(shown));
    }
    return rows;
}
