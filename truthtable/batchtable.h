#pragma once

#include "engine/qca.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class StringData;
class TruthTable;

// The steps of Analyze > Truth Table Algorithm and Delete and code without
// their dialogs and grid, for a run from the command line. They give what the
// truth table window would hand to the minimisation.

// The values of a named variable ("~" in front: negated), one per case.
using ColumnReader = std::function<std::vector<float>(const std::string&)>;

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

// What the user types into Delete and code: rows with fewer cases than
// `frequency` go; the others are coded 1 when their raw consistency reaches
// `consistency` and, when a PRI threshold is given, their PRI reaches it too.
struct CodingThresholds {
    double frequency = 1;
    double consistency = 0.8;
    std::optional<double> pri;
};

// The thresholds as an extended report prints them under the cutoff lines:
// "frequency threshold: 1", "consistency threshold: 0.8" and, when given,
// "PRI threshold: 0.7".
QStringList threshold_lines(const CodingThresholds& thresholds);

// The code Delete and code gives a kept row from the figures it shows; a
// figure the row does not show (no cases, undefined PRI) counts as below any
// threshold.
bool coded_positive(const std::optional<double>& raw, const std::optional<double>& pri,
                    const CodingThresholds& thresholds);

// The truth table after Delete and code: rows with fewer cases than the
// frequency threshold deleted, the others coded by coded_positive() from
// their figures as the window shows them. Also the cutoffs the
// window then reports: the smallest number of cases left (10000 when no row
// is left) and the smallest raw consistency of a row coded 1 (1 when none).
struct CodedTruthTable {
    CodedTable table;
    double frequency_cutoff = 10000;
    double consistency_cutoff = 1;
};
CodedTruthTable code_truth_table(const TruthTable& tt, const QString& file_name,
                                 const CodingThresholds& thresholds);
