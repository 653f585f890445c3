// The analysis of necessary conditions.
#include "analyses/necessary.h"

#include "data/sheet.h"
#include "output/cformat.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"

#include <QString>
#include <algorithm>

namespace {

// Six decimals as C's "%f" writes them (a tie rounds to even); an undefined
// quotient (nothing to divide by) shows as "nan", whatever sign the division
// left on it.
QString figure(float value) { return c_format("%f", static_cast<double>(value)); }

} // namespace

std::vector<std::string> condition_terms(const std::string& condition) {
    std::vector<std::string> terms;
    std::string::size_type from = 0;
    for (;;) {
        const std::string::size_type plus = condition.find('+', from);
        terms.push_back(condition.substr(from, plus == std::string::npos ? plus : plus - from));
        if (plus == std::string::npos)
            return terms;
        from = plus + 1;
    }
}

// The outcome column is looked up by its full name, "~" included; a name the table does not know
// gives an empty outcome rather than a null dereference.
void necessary_conditions(TruthTable& tt, const std::string& outcome,
                          const std::vector<std::string>& conditions, Writer& w, bool extended) {
    const std::vector<float>* outcome_data = tt.get_data(outcome);
    tt.set_outcome(outcome, outcome_data ? *outcome_data : std::vector<float>());

    // Every variable that any condition names, once: a case missing in one
    // of them is left out of every condition's figures.
    std::vector<unsigned long> used;
    // Each term counts once, so "A+~A" and a later "A+B" still put the index of A into `used` a
    // single time. A term whose index_of_name is negative adds nothing to `used`.
    for (const std::string& condition : conditions)
        for (const std::string& term : condition_terms(condition)) {
            const int i = tt.index_of_name(term);
            if (i >= 0 && std::find(used.begin(), used.end(), i) == used.end())
                used.push_back(static_cast<unsigned long>(i));
        }
    // clean_data runs after set_outcome and before any condition column is built, so the
    // memberships below are computed on the cases that remain.
    tt.clean_data(used);

    // Condition columns are read back at first_column + i in the report, which counts on
    // set_column adding one column per condition after the existing ones, in list order.
    const std::size_t first_column = tt.conditions.size();
    for (const std::string& condition : conditions) {
        std::vector<const std::vector<float>*> columns;
        std::vector<bool> negated;
        for (const std::string& term : condition_terms(condition)) {
            // get_data may give null for a term the table has no column for; such a term is
            // skipped for every case below.
            const std::vector<float>* data = tt.get_data(term);
            columns.push_back(data);
            negated.push_back(!term.empty() && term[0] == '~');
        }
        // The first term's column sets the case count: a null first column gives zero cases and an
        // empty membership column.
        const std::size_t cases = columns.empty() || !columns[0] ? 0 : columns[0]->size();
        std::vector<float> membership(cases, 0.0f);
        for (std::size_t c = 0; c < cases; ++c) {
            float x = 0.0f;
            for (std::size_t t = 0; t < columns.size(); ++t) {
                // A missing column, or one shorter than the first, leaves that term out of case c
                // instead of reading past its end.
                if (!columns[t] || c >= columns[t]->size())
                    continue;
                const float v = (*columns[t])[c];
                const float m = negated[t] ? 1.0f - v : v;
                // Terms joined by "+" form a union, so the membership is the largest term
                // membership. For example, A = 0.2 and ~B with B = 0.4 give max(0.2, 0.6) = 0.6.
                x = columns.size() == 1 ? m : std::max(x, m);
            }
            membership[c] = x;
        }
        tt.set_column(condition, std::move(membership));
    }

    // The first column is as wide as the longest condition text plus two spaces. For example, "A"
    // and "A+~B" give 4 + 2 = 6.
    int width = 0;
    for (const std::string& condition : conditions)
        width = std::max(width, static_cast<int>(QString::fromStdString(condition).length()));
    width += 2;

    w.write("\n\nAnalysis of Necessary Conditions\n\n");
    w.write("Outcome variable: ").write(QString::fromStdString(outcome)).write("\n\n");
    w.write("Conditions tested:\n");
    w.spaces(static_cast<unsigned long>(width))
        .write(extended ? "Consistency    Coverage       Relevance\n" : "Consistency    Coverage\n");
    for (std::size_t i = 0; i < conditions.size(); ++i) {
        const std::vector<float>& x = tt.conditions[first_column + i];
        float sum_xy = 0.0f, sum_x = 0.0f, sum_nx = 0.0f, sum_nxy = 0.0f;
        // The loop stops at the shorter of the condition column and the outcome, so a length
        // mismatch drops the extra cases.
        for (std::size_t c = 0; c < x.size() && c < tt.outcome.size(); ++c) {
            sum_xy += std::min(x[c], tt.outcome[c]);
            sum_x += x[c];
            sum_nx += 1 - x[c];
            sum_nxy += 1 - std::min(x[c], tt.outcome[c]);
        }
        // A zero denominator gives an infinite or undefined quotient, which figure prints as "inf"
        // or "nan". Example: x = {1, 0.5} and y = {0.8, 1} give sum_xy = 1.3 and sum_x = 1.5, so
        // coverage is 0.866667.
        const float consistency = sum_xy / tt.outcome_sum;
        const float coverage = sum_xy / sum_x;
        const QString text = QString::fromStdString(conditions[i]);
        const QString first = figure(consistency);
        w.write(text).spaces(static_cast<unsigned long>(std::max(0, width - int(text.length()))));
        // Figures sit in 15-character columns; "0.500000" is followed by 7 spaces. std::max keeps
        // the count from going negative when a figure is longer than 15 characters.
        w.write(first).spaces(static_cast<unsigned long>(std::max(0, 15 - int(first.length()))));
        if (!extended) {
            w.write(figure(coverage)).nl();
            continue;
        }
        const QString second = figure(coverage);
        w.write(second).spaces(static_cast<unsigned long>(std::max(0, 15 - int(second.length()))));
        // Relevance for the same example is sum_nx = 0 + 0.5 = 0.5 over sum_nxy = 0.2 + 0.5 = 0.7,
        // which prints as 0.714286.
        w.write(figure(sum_nx / sum_nxy)).nl();
    }
    if (extended)
        w.write(QString("cases used: %1, left out for missing values: %2\n")
                    .arg(tt.outcome.size())
                    .arg(tt.cases_left_out));
}

// Only numeric sheet columns become table columns. A non-numeric variable named in a condition
// therefore has no data, and get_data gives null for it.
void necessary_columns(const Sheet& sheet, TruthTable& tt) {
    tt.clear();
    tt.analytic_induction = false;
    for (int c = 0; c < sheet.column_count(); ++c)
        if (sheet_column_numeric(sheet, c)) {
            const std::string name = sheet.column_name(c).toStdString();
            tt.add_column(name, sheet_column(sheet, name));
        }
}

void run_necessary_conditions(const Sheet& sheet, TruthTable& tt, const QString& outcome,
                              const QStringList& conditions, bool extended, ResultsSink& sink) {
    // The table is rebuilt from the sheet on every run, so whatever the table held before,
    // including the previous run's condition columns, is replaced.
    necessary_columns(sheet, tt);
    std::vector<std::string> tested;
    for (const QString& condition : conditions)
        tested.push_back(condition.toStdString());
    Writer w(&sink);
    necessary_conditions(tt, outcome.toStdString(), tested, w, extended);
}
