#pragma once

// Contradictory simplifying assumptions: remainders that the parsimonious
// solutions of an outcome and of its negation both use, each claiming the
// configuration would show its own outcome.

#include "engine/remainders.h"
#include "truthtable/batchtable.h"

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class TruthTable;
class Solution;

struct CodedTable;

// The standard parsimonious solutions of a coded table (of `tt`'s outcome):
// every minimal cover of a tied chart, or one solution of every tied prime
// when the covers are too many to list. `tied` tells whether the chart was
// tied.
std::vector<Solution> standard_parsimonious(const CodedTable& coded, TruthTable& tt,
                                            bool* tied = nullptr);

// The contradictory simplifying assumptions of `tt`'s outcome: the
// remainders that its standard parsimonious solutions (of `coded`, its coded
// table, which holds `held`) and those of the negated outcome (its table
// built from `tt`'s cases and coded with `thresholds`) both use. Where a
// chart is tied, the remainders of any of its minimal solutions count.
struct ContradictoryAssumptions {
    std::vector<Configuration> found; // ascending
    bool complete = true;             // false: more than the limit, `found` cut short
    bool own_tied = false;
    bool opposite_tied = false;
    // The report's notes on tied charts, for an outcome named `outcome`.
    QStringList notes(const std::string& outcome) const;
};
ContradictoryAssumptions contradictory_simplifying_assumptions(
    TruthTable& tt, const CodedTable& coded, const CodingThresholds& thresholds,
    const Configurations& held, std::size_t limit = 1u << 20);

// An exclusion a run was asked for that cannot be made; the message names
// the option or script word (`label`) that asked for it.
struct ExclusionError {
    QString message;
};

// The configurations an exclusion list names, as cubes over the conditions:
// each entry a 0/1/- string in condition order or a product of (negated)
// condition names. Throws ExclusionError on an entry that is neither.
std::vector<Cube> parse_exclusions(const QStringList& entries, const QStringList& conditions,
                                   const QString& label);

// What a minimisation of `tt`'s coded table `coded` (holding `held`)
// excludes: the remainders the cubes name and, when `contradictory`, the
// contradictory simplifying assumptions (the negated outcome coded with
// `thresholds`), sorted and once each, with the report's notes on tied
// charts. Throws ExclusionError when a cube names a row of the table alone or
// the exclusions grow past what can be listed.
struct AnalysisExclusions {
    std::vector<Configuration> excluded;
    QStringList notes;
};
AnalysisExclusions analysis_exclusions(TruthTable& tt, const CodedTable& coded,
                                       const std::vector<Cube>& cubes, const Configurations& held,
                                       bool contradictory, const CodingThresholds& thresholds,
                                       const QString& label);

// The parsimonious solutions a session has found, to tell the contradictory
// simplifying assumptions once an outcome and its negation have both been
// minimised on the same conditions and cases. Each session keeps its own (the
// desktop's truth table window, a script's run, one lumbo analyze), so that a
// script run in the desktop writes what lumbo run writes.
class ParsimoniousMemory {
public:
    // Remembers the parsimonious solutions of `tt`'s outcome (replacing an
    // earlier run for the same outcome) and, when the negated outcome was
    // minimised before on the same conditions and cases, returns true with
    // the remainders both use.
    bool remember(const TruthTable& tt, const std::vector<Solution>& solutions,
                  const Configurations& held, std::vector<Cube>& both_cubes,
                  Configurations& both_held);

private:
    struct Run {
        std::vector<std::string> names;
        std::vector<std::vector<float>> conditions;
        std::string outcome_name;
        std::vector<float> outcome;
        std::vector<Cube> cubes;
        Configurations held;
    };
    std::vector<Run> runs;
};
