/*
 * Builds the subset/superset analysis. sub_super_columns loads the outcome and condition columns
 * from the sheet, and sub_super_terms lists the terms and orders them with gt_term.
 * solution_table_texts turns each term's fit into six-decimal text, one row per term.
 * run_sub_super chains these steps, drops deleted rows, applies the sorts in order and, when
 * asked, appends the text report from sub_super_report. The file's `letters`, "crz", fixes the
 * figure columns as consistency, coverage and combined score.
 */
#include "analyses/subsuperterms.h"

#include "data/sheet.h"
#include "engine/solution.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"

#include <algorithm>

namespace {

// The columns after the term: consistency, coverage and the combined score.
const char* const letters = "crz";

QString padded(QString text, int width) {
    // Text already at or beyond `width` is returned unchanged, never cut.
    if (text.length() < width)
        text += QString(width - text.length(), QLatin1Char(' '));
    return text;
}

std::string plain(const QString& name) {
    return (name.startsWith(QLatin1Char('~')) ? name.mid(1) : name).toStdString();
}

// Whether cell `a` goes before cell `b` in ascending order, as the table's
// items compare: the term as text, a figure as a number with "-" last.
bool cell_less(const QString& a, const QString& b, int column) {
    if (column == 0)
        return a.localeAwareCompare(b) < 0;
    // "-" sorts after every number in ascending order, and two "-" cells compare equal. For
    // example, {"0.5", "-", "0.2"} ascends as 0.2, 0.5, -.
    if (a == QLatin1String("-"))
        return false;
    if (b == QLatin1String("-"))
        return true;
    // A cell that is not a number converts to 0 here.
    return a.toDouble() < b.toDouble();
}

} // namespace

void sub_super_terms(TruthTable& tt, Solution& solution) {
    solution.terms.clear();
    std::vector<std::size_t> current;
    // The search starts at condition 0 with an empty current term. The stable sort keeps the
    // generation order among terms that gt_term ranks equal.
    sub_super(tt, solution, tt.condition_names, 0, current);
    std::stable_sort(solution.terms.begin(), solution.terms.end(), gt_term);
}

QString too_many_sub_super_conditions(int count) {
    // An empty string means the count is allowed.
    if (count <= sub_super_max_conditions)
        return QString();
    return QString("Subset/superset analysis can take at most %1 causal conditions; %2 were "
                   "chosen.")
        .arg(sub_super_max_conditions)
        .arg(count);
}

std::vector<QStringList> solution_table_texts(Solution& solution, TruthTable& tt,
                                              const std::string& letters) {
    const std::vector<Solution::Fit> fits =
        solution.fit_all(tt, letters.find('u') != std::string::npos);
    std::vector<QStringList> rows;
    rows.reserve(solution.terms.size());
    for (std::size_t i = 0; i < solution.terms.size(); ++i) {
        QStringList row{QString::fromStdString(solution.terms[i].to_string())};
        const Solution::Fit& f = fits[i];
        for (const char l : letters) {
            // Any letter other than c, r or u gives the combined score, so "crz" yields
            // consistency, raw coverage and combined score.
            const double v = l == 'c'   ? f.consistency
                             : l == 'r' ? f.raw_coverage
                             : l == 'u' ? f.unique_coverage
                                        : combined_score(f.consistency, f.raw_coverage);
            // Six fixed decimals: 0.5 becomes "0.500000".
            row << QString::number(v, 'f', 6);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void sub_super_columns(const Sheet& sheet, TruthTable& tt, const QString& outcome,
                       const QStringList& conditions) {
    tt.clear();
    tt.analytic_induction = false;
    // Columns hold the variables' own values: a condition chosen negated is
    // negated once, when the conditions are set, whichever column of that
    // variable the lookup meets.
    std::vector<std::string> names;
    for (const QString& name : conditions) {
        names.push_back(name.toStdString());
        tt.add_column(names.back(), sheet_column(sheet, plain(name)));
    }
    tt.set_outcome(outcome.toStdString(), sheet_column(sheet, plain(outcome)));
    tt.set_columns(names);
    // set_columns and clean_conditions run only after the outcome is set, so the cleaning sees the
    // outcome column too.
    tt.clean_conditions(nullptr);
}

const QStringList& sub_super_column_names() {
    // The order matches the row cells 0 to 3, so the index the script finds here is used directly
    // as a row column.
    static const QStringList names{"terms", "consistency", "coverage", "combined"};
    return names;
}

void sort_sub_super_rows(std::vector<QStringList>& rows, const SubSuperSort& sort) {
    const int c = sort.column;
    if (sort.descending)
        std::stable_sort(rows.begin(), rows.end(), [c](const QStringList& a, const QStringList& b) {
            return cell_less(b.value(c), a.value(c), c);
        });
    else
        std::stable_sort(rows.begin(), rows.end(), [c](const QStringList& a, const QStringList& b) {
            return cell_less(a.value(c), b.value(c), c);
        });
}

QString sub_super_report(const std::vector<QStringList>& rows, const QString& outcome) {
    // The report is put together first and handed over in one piece: a pane
    // insertion per cell takes minutes for the largest tables.
    QString text =
        "************************\nSUBSET/SUPERSET ANALYSIS\n************************\n\n";
    text += "Outcome: " + outcome + "\n\n";

    int longest = 0;
    for (const QStringList& row : rows)
        longest = std::max(longest, static_cast<int>(row.value(0).length()));
    // The term column is the longest term plus five; a longest term "A*~B" gives 9.
    const int width = 5 + longest;
    const QString margin(width, QLatin1Char(' '));

    text += margin;
    for (const char* l = letters; *l; ++l)
        text += *l == 'r' ? "   raw     " : *l == 'u' ? "  unique   " : "           ";
    text += "\n" + margin;
    for (const char* l = letters; *l; ++l)
        text += *l == 'c'                 ? "consistency "
                : *l == 'r' || *l == 'u' ? " coverage   "
                                         : "  combined  ";
    text += "\n" + margin;
    for (const char* l = letters; *l; ++l)
        text += "----------  ";
    text += "\n";

    // Each row is laid out as the term followed by three figures in 12-character columns. A
    // missing cell prints as empty.
    for (const QStringList& row : rows) {
        text += padded(row.value(0), width);
        text += padded(row.value(1), 12);
        text += padded(row.value(2), 12);
        text += row.value(3) + "\n";
    }
    return text;
}

QString run_sub_super(const Sheet& sheet, TruthTable& tt, const QString& outcome,
                      const QStringList& conditions, const std::vector<int>& deleted,
                      const std::vector<SubSuperSort>& sorts, bool send, ResultsSink& sink) {
    sub_super_columns(sheet, tt, outcome, conditions);
    Solution solution;
    sub_super_terms(tt, solution);
    const std::vector<QStringList> all = solution_table_texts(solution, tt, letters);
    std::vector<char> gone(all.size(), 0);
    // Positions are 1-based and refer to the rows before sorting. Marking the same row twice
    // removes it once, and any position out of range returns a message before anything is written.
    // For example, "delete 4" on a table of 3 rows is refused.
    for (int position : deleted) {
        if (position < 1 || position > static_cast<int>(all.size()))
            return QString("delete names row %1, but the table has %2 rows.")
                .arg(position)
                .arg(all.size());
        gone[static_cast<std::size_t>(position - 1)] = 1;
    }
    std::vector<QStringList> rows;
    rows.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (!gone[i])
            rows.push_back(all[i]);
    for (const SubSuperSort& sort : sorts)
        sort_sub_super_rows(rows, sort);
    // Without send, the analysis still runs and refills `tt`, but nothing reaches the sink.
    if (send)
        sink.append(sub_super_report(rows, outcome));
    return QString();
}
