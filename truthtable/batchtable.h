#pragma once

#include "engine/qca.h"

#include <QString>
#include <functional>
#include <string>
#include <vector>

class QTableWidget;
class StringData;
class TruthTable;

// The steps of Analyze > Truth Table Algorithm and Delete and code without
// their dialogs and grid, for a run from the command line. They give what the
// truth table window would hand to the minimisation.

// The values of a named variable ("~" in front: negated), one per case.
using ColumnReader = std::function<std::vector<float>(const std::string&)>;

// The case labels of a sheet column, one per case that the column accessor
// returns (deselected cases are skipped); a row without a cell there gets an
// empty label. The caller owns the result.
StringData* sheet_case_labels(const QTableWidget* sheet, const QString& variable);

// Fills the truth table as the Truth Table Algorithm command does: the
// conditions' columns, the outcome (a leading "~" negates it), cases with a
// missing value dropped, the rows calculated and sorted. `progress` is called
// as the calculation goes (see TruthTable::calc); false when it stopped it,
// which leaves the rows incomplete.
bool build_truth_table(TruthTable& tt, const std::vector<std::string>& conditions,
                       const std::string& outcome, StringData* case_ids,
                       const ColumnReader& column,
                       const std::function<bool(unsigned long, unsigned long)>& progress = {},
                       bool observed_only = false);

// The truth table after Delete and code: rows with fewer cases than
// `frequency` deleted, the others coded 1 when their raw consistency, as the
// window shows it, is at least `consistency`, else 0. Also the cutoffs the
// window then reports: the smallest number of cases left (10000 when no row
// is left) and the smallest raw consistency of a row coded 1 (1 when none).
struct CodedTruthTable {
    CodedTable table;
    double frequency_cutoff = 10000;
    double consistency_cutoff = 1;
};
CodedTruthTable code_truth_table(const TruthTable& tt, const QString& file_name, double frequency,
                                 double consistency);
