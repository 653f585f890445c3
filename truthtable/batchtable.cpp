#include "truthtable/batchtable.h"

#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>

bool build_truth_table(TruthTable& tt, const std::vector<std::string>& conditions,
                       const std::string& outcome, StringData* case_ids,
                       const ColumnReader& column,
                       const std::function<bool(unsigned long, unsigned long)>& progress,
                       bool observed_only) {
    tt.clear();
    tt.analytic_induction = false;
    for (const std::string& name : conditions)
        tt.add_column(name, column(name));
    // A negated outcome is read raw; set_outcome negates it once.
    const bool negated = !outcome.empty() && outcome[0] == '~';
    tt.set_outcome(outcome, column(negated ? outcome.substr(1) : outcome));
    tt.set_columns(conditions);
    tt.clean_conditions(case_ids);
    // Only the rows that cases occupy when no row without cases can take part
    // (frequency threshold of at least 1): the same rows, in the same order,
    // without building 2^k configurations.
    if (observed_only)
        tt.calc_observed(case_ids);
    else if (!tt.calc(case_ids, progress))
        return false;
    tt.sort(compare_nexist_and_combination_descending);
    return true;
}

namespace {

// A number as the window's grid holds it: shown with six significant digits
// and read back from that text.
double as_shown(double value) { return QString::number(value, 'g', 6).toDouble(); }

} // namespace

QStringList threshold_lines(const CodingThresholds& thresholds) {
    const auto number = [](double v) { return QString::number(v, 'g', 6); };
    QStringList lines{"frequency threshold: " + number(thresholds.frequency),
                      "consistency threshold: " + number(thresholds.consistency)};
    if (thresholds.pri)
        lines << "PRI threshold: " + number(*thresholds.pri);
    return lines;
}

bool coded_positive(const std::optional<double>& raw, const std::optional<double>& pri,
                    const CodingThresholds& thresholds) {
    if (!raw || *raw < thresholds.consistency)
        return false;
    return !thresholds.pri || (pri && *pri >= *thresholds.pri);
}

CodedTruthTable code_truth_table(const TruthTable& tt, const QString& file_name,
                                 const CodingThresholds& thresholds) {
    CodedTruthTable coded;
    coded.table.file_name = file_name.toStdString();
    coded.table.outcome_name = tt.outcome_name;
    coded.table.condition_names = tt.condition_names;
    const std::size_t k = tt.condition_names.size();
    for (const CALC_DATA& row : tt.rows) {
        if (thresholds.frequency > row.nexist)
            continue;
        coded.frequency_cutoff = std::min(coded.frequency_cutoff, static_cast<double>(row.nexist));
        // Rows without cases show no consistency and are coded 0.
        const RowConsistency figures = row_consistency(row);
        std::optional<double> raw, pri;
        if (figures.has_raw)
            raw = as_shown(static_cast<double>(figures.raw));
        if (figures.has_pri)
            pri = as_shown(static_cast<double>(figures.pri));
        const bool positive = coded_positive(raw, pri, thresholds);
        if (positive)
            coded.consistency_cutoff = std::min(coded.consistency_cutoff, *raw);
        std::string text;
        for (std::size_t j = 0; j < k; ++j)
            text += (row.combination >> j) & 1 ? '1' : '0';
        text += positive ? '1' : '0';
        coded.table.rows.push_back(text);
    }
    return coded;
}
