/*
 * Reproduces the truth table window's steps without it: build_truth_table fills and calculates a
 * TruthTable, table_rows turns its rows into TableRow grid rows, delete_and_code filters and codes
 * them, and coded_rows packs them into row strings with the report's cutoffs, the chain
 * code_truth_table runs. Script edits act on the same rows in between and throw TableRowError for
 * a bad row name. A SpecifiedAnalysis becomes the three code strings QCA::minimize takes, or the
 * script line that repeats it.
 */
#include "truthtable/batchtable.h"

#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <unordered_map>

bool build_truth_table(TruthTable& tt, const std::vector<std::string>& conditions,
                       const std::string& outcome, StringData* case_ids,
                       const ColumnReader& column,
                       const std::function<bool(unsigned long, unsigned long)>& progress,
                       bool observed_only) {
    tt.clear();
    // With analytic induction off, the table reads its condition vectors and the real outcome
    // rather than a fixed 1.
    tt.analytic_induction = false;
    for (const std::string& name : conditions)
        tt.add_column(name, column(name));
    // A negated outcome is read raw; set_outcome negates it once.
    const bool negated = !outcome.empty() && outcome[0] == '~';
    tt.set_outcome(outcome, column(negated ? outcome.substr(1) : outcome));
    tt.set_columns(conditions);
    // Drops every case missing the outcome or any condition, in the case labels too, before any
    // row is counted.
    tt.clean_conditions(case_ids);
    // Only the rows that cases occupy when no row without cases can take part
    // (frequency threshold of at least 1): the same rows, in the same order,
    // without building 2^k configurations.
    if (observed_only)
        tt.calc_observed(case_ids);
    else if (!tt.calc(case_ids, progress))
        return false;
    // Most cases first; rows with equal counts by rising configuration number.
    tt.sort(compare_nexist_and_combination_descending);
    return true;
}

namespace {

// A number as the window's grid holds it: shown with six significant digits
// and read back from that text.
double as_shown(double value) { return QString::number(value, 'g', 6).toDouble(); }

} // namespace

QStringList threshold_lines(const CodingThresholds& thresholds) {
    // Six significant digits: 0.8 prints as 0.8, 0.123456789 as 0.123457.
    const auto number = [](double v) { return QString::number(v, 'g', 6); };
    QStringList lines{"frequency threshold: " + number(thresholds.frequency),
                      "consistency threshold: " + number(thresholds.consistency)};
    if (thresholds.pri)
        lines << "PRI threshold: " + number(*thresholds.pri);
    return lines;
}

bool coded_positive(const std::optional<double>& raw, const std::optional<double>& pri,
                    const CodingThresholds& thresholds) {
    // With consistency 0.8 and PRI 0.7: raw 0.85 and PRI 0.75 give true, raw 0.85 with no PRI
    // gives false, and without a PRI threshold raw 0.85 alone gives true.
    if (!raw || *raw < thresholds.consistency)
        return false;
    return !thresholds.pri || (pri && *pri >= *thresholds.pri);
}

std::vector<TableRow> table_rows(const TruthTable& tt) {
    std::vector<TableRow> rows;
    rows.reserve(tt.rows.size());
    const std::size_t k = tt.condition_names.size();
    for (const CALC_DATA& row : tt.rows) {
        TableRow shown;
        shown.conditions.reserve(k);
        for (std::size_t j = 0; j < k; ++j)
            shown.conditions += (row.combination >> j) & 1 ? '1' : '0';
        // The name is a copy, so later edits of the condition cells leave it as built.
        shown.name = shown.conditions;
        shown.number = static_cast<double>(row.nexist);
        // Rows without cases show no consistency.
        const RowConsistency figures = row_consistency(row);
        // Rounded through the grid's text, e.g. 0.83333333 becomes 0.833333, so the figures match
        // what the window holds.
        if (figures.has_raw)
            shown.raw = as_shown(static_cast<double>(figures.raw));
        if (figures.has_pri)
            shown.pri = as_shown(static_cast<double>(figures.pri));
        rows.push_back(std::move(shown));
    }
    return rows;
}

// A row whose number equals the threshold stays: with frequency 2, a row of 2 cases is kept.
void delete_rare_rows(std::vector<TableRow>& rows, double frequency) {
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const TableRow& row) { return frequency > row.number; }),
               rows.end());
}

// An empty condition string also counts as only dashes.
bool only_dashes(const TableRow& row) {
    return std::all_of(row.conditions.begin(), row.conditions.end(),
                       [](char c) { return c == '-'; });
}

void minimize_induction(QCA& qca, bool write_cases) { qca.minimize("1", "L", "", write_cases, true); }

void delete_and_code(std::vector<TableRow>& rows, const CodingThresholds& thresholds) {
    // The codes are shared texts, so that a large table holds no copy per row.
    static const QString one = QStringLiteral("1"), zero = QStringLiteral("0");
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const TableRow& row) { return thresholds.frequency > row.number; }),
               rows.end());
    for (TableRow& row : rows)
        row.outcome = coded_positive(row.raw, row.pri, thresholds) ? one : zero;
    // The window then sorts its grid by raw consistency, highest first, in a
    // stable sort that leaves the rows without one at the end: the rows are
    // in the order a user sees (and prints) them.
    std::stable_sort(rows.begin(), rows.end(), [](const TableRow& a, const TableRow& b) {
        // Rows without a raw consistency never precede others and tie among themselves.
        return a.raw && (!b.raw || *a.raw > *b.raw);
    });
}

// Example: "1.0" gives '1', "-" gives '-'; a first character beyond Latin-1 or a NUL also gives
// '?'.
char outcome_code(const QString& text) {
    if (text.isEmpty() || text[0].unicode() > 255 || text[0].unicode() == 0)
        return '?';
    return static_cast<char>(text[0].unicode());
}

void set_cell(TableRow& row, TableCell cell, int condition, const QString& text) {
    switch (cell) {
    case TableCell::condition:
        // condition must index a character of row.conditions; it is not checked here.
        row.conditions[static_cast<std::size_t>(condition)] = condition_code(text);
        break;
    case TableCell::number:
        row.number = text.toDouble();
        break;
    case TableCell::outcome:
        row.outcome = text;
        break;
    case TableCell::raw:
        // The raw consistency has always been read as the grid's number, an
        // emptied cell as 0.
        row.raw = text.toDouble();
        break;
    case TableCell::pri: {
        bool ok = false;
        const double value = text.toDouble(&ok);
        // An empty or non-numeric text leaves PRI unset rather than 0, unlike the raw consistency.
        row.pri = ok ? std::optional<double>(value) : std::nullopt;
        break;
    }
    }
}

char condition_code(const QString& text) {
    // One character is kept as it is: "5" gives '5', whereas "5.0" reaches the numbers and gives
    // '.'.
    if (text.size() == 1)
        return outcome_code(text);
    const double v = text.toDouble(); // not a number, the empty text included: 0
    if (v == 0)
        return '0';
    if (v == 1)
        return '1';
    if (v == 2)
        return '2';
    return '.';
}

void check_row_name(const QString& name, int conditions, const QString& command) {
    // With three conditions, "101" passes and "10" or "1-1" throw.
    bool binary = name.size() == conditions;
    for (QChar c : name)
        binary = binary && (c == '0' || c == '1');
    if (!binary)
        throw TableRowError{QString("%1 names a row by a 0/1 string of the %2 conditions, not \"%3\".")
                                .arg(command)
                                .arg(conditions)
                                .arg(name)};
}

// A linear search; the first row with the name wins.
std::size_t find_row(const std::vector<TableRow>& rows, const QString& name) {
    const std::string key = name.toStdString();
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].name == key)
            return i;
    throw TableRowError{"the truth table has no row " + name + " left."};
}

void delete_rows(std::vector<TableRow>& rows, const QStringList& names, int conditions,
                 const QString& command) {
    std::unordered_map<std::string, std::size_t> where;
    // On duplicate names emplace keeps the first row's index.
    for (std::size_t i = 0; i < rows.size(); ++i)
        where.emplace(rows[i].name, i);
    std::vector<bool> doomed(rows.size(), false);
    // Every name is checked before any row goes, so a refusal leaves the rows untouched; a name
    // given twice is refused the second time as already doomed.
    for (const QString& name : names) {
        check_row_name(name, conditions, command);
        const auto found = where.find(name.toStdString());
        if (found == where.end() || doomed[found->second])
            throw TableRowError{"the truth table has no row " + name + " left."};
        doomed[found->second] = true;
    }
    // Compacts the kept rows to the front in their order, then cuts the tail.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!doomed[i]) {
            if (kept != i)
                rows[kept] = std::move(rows[i]);
            ++kept;
        }
    rows.resize(kept);
}

CodedTruthTable coded_rows(const std::vector<TableRow>& rows,
                           const std::vector<std::string>& condition_names,
                           const std::string& outcome_name, const QString& file_name) {
    CodedTruthTable coded;
    coded.table.file_name = file_name.toStdString();
    coded.table.outcome_name = outcome_name;
    coded.table.condition_names = condition_names;
    coded.table.rows.reserve(rows.size());
    for (const TableRow& row : rows) {
        coded.frequency_cutoff = std::min(coded.frequency_cutoff, row.number);
        bool is_integer = false;
        // Outcome "1" or "2" counts toward the consistency cutoff; "0", "-" and empty text do not,
        // nor a row without raw consistency.
        const int code = row.outcome.toInt(&is_integer);
        if (is_integer && code != 0 && row.raw)
            coded.consistency_cutoff = std::min(coded.consistency_cutoff, *row.raw);
        // Example: conditions "011" with outcome "1" give the row string "0111".
        coded.table.rows.push_back(row.conditions + outcome_code(row.outcome));
    }
    return coded;
}

MatrixCodes matrix_codes(const SpecifiedAnalysis& analysis) {
    MatrixCodes codes;
    // The fixed order 1, 0, -, L orders each string: the defaults give minimise "1", constrain
    // "0-L" and no don't cares.
    const std::pair<char, RowRole> kinds[] = {{'1', analysis.positive},
                                              {'0', analysis.negative},
                                              {'-', analysis.dont_care},
                                              {'L', analysis.remainders}};
    for (const auto& kind : kinds) {
        if (kind.second == RowRole::minimise)
            codes.minimise += kind.first;
        else if (kind.second == RowRole::constrain)
            codes.constrain += kind.first;
        else
            codes.dont_care += kind.first;
    }
    return codes;
}

QString specify_analysis_line(const SpecifiedAnalysis& analysis) {
    const auto word = [](RowRole role) {
        return role == RowRole::minimise ? "true" : role == RowRole::constrain ? "false" : "dontcare";
    };
    return QString("specify analysis positive %1 negative %2 dontcare %3 remainders %4")
        .arg(word(analysis.positive), word(analysis.negative), word(analysis.dont_care),
             word(analysis.remainders));
}

void minimize_specified(QCA& qca, const SpecifiedAnalysis& analysis, bool write_cases) {
    const MatrixCodes codes = matrix_codes(analysis);
    qca.minimize(codes.minimise, codes.constrain, codes.dont_care, write_cases, false);
}

CodedTruthTable code_truth_table(const TruthTable& tt, const QString& file_name,
                                 const CodingThresholds& thresholds) {
    std::vector<TableRow> rows = table_rows(tt);
    delete_and_code(rows, thresholds);
    return coded_rows(rows, tt.condition_names, tt.outcome_name, file_name);
}
