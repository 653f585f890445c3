#pragma once

// The subset/superset analysis apart from its window, so that a study script
// runs it as the window shows and sends it: the conjunctions, their figures'
// texts, the window's sorts and the report.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class ResultsSink;
class Sheet;
class Solution;
class TruthTable;

// Every conjunction of the table's conditions, longest text first (terms of
// equal length in the order of enumeration).
void sub_super_terms(TruthTable& tt, Solution& solution);

// The enumerating analyses (subset/superset, set coincidence) handle 2^n - 1
// conjunctions of n conditions; beyond this many conditions time and memory
// run out before the table or the report is usable.
constexpr int sub_super_max_conditions = 16;

// The refusal of more conditions than the enumeration handles; empty when
// there are not too many.
QString too_many_sub_super_conditions(int count);

// The texts of a table of a solution's terms, one row per term: the term,
// then one figure per letter, "c" consistency, "r" raw coverage, "u" unique
// coverage and any other letter the combined score, in fixed notation.
std::vector<QStringList> solution_table_texts(Solution& solution, TruthTable& tt,
                                              const std::string& letters);

// Empties `tt` and fills it as the analysis reads the sheet: the conditions
// as chosen ("~" in front of a negated one) and the outcome, over the
// selected cases without a missing value.
void sub_super_columns(const Sheet& sheet, TruthTable& tt, const QString& outcome,
                       const QStringList& conditions);

// The columns of the window's table, by the names its header shows.
const QStringList& sub_super_column_names();

// A click on a header of the window's table: the rows sorted by that column.
struct SubSuperSort {
    int column = 0;
    bool descending = false;
};

// Sorts rows as the window's table sorts them: stably, the term by its text
// in the user's locale, a figure by its number.
void sort_sub_super_rows(std::vector<QStringList>& rows, const SubSuperSort& sort);

// The report Send to output writes for the rows, under the outcome's name.
QString sub_super_report(const std::vector<QStringList>& rows, const QString& outcome);

// Subset/superset analysis as a study script runs it: the table of every
// conjunction, the rows at the positions in `deleted` (from 1, in the order
// the table first shows them) taken out, each sort in turn, and with `send`
// the report into `sink`. Leaves `tt` as the analysis filled it. Writes
// nothing and gives the refusal when a position lies beyond the table.
QString run_sub_super(const Sheet& sheet, TruthTable& tt, const QString& outcome,
                   const QStringList& conditions, const std::vector<int>& deleted,
                   const std::vector<SubSuperSort>& sorts, bool send, ResultsSink& sink);
