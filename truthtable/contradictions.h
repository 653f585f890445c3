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

// The remainders the parsimonious solution of the negated outcome uses, to
// be excluded from the simplifying assumptions of `tt`'s outcome. The
// negation's table is built from `tt`'s cases and coded with `thresholds`;
// a tied chart there counts the primes of every minimal cover (of every
// tied prime when the search for them is refused). `held` are the
// configurations `tt`'s coded table holds, which are not remainders. False
// (with the number found) when more than `limit` would be excluded.
bool opposite_simplifying_assumptions(const TruthTable& tt, const CodingThresholds& thresholds,
                                      const Configurations& held, std::vector<Configuration>& found,
                                      std::size_t limit = 1u << 20);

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

// What a minimisation of `tt`'s coded table (holding `held`) excludes: the
// remainders the cubes name and, when `contradictory`, every remainder the
// parsimonious solution of the negated outcome uses (coded with
// `thresholds`), sorted and once each. Throws ExclusionError when a cube
// names a row of the table alone or the exclusions grow past what can be
// listed.
std::vector<Configuration> analysis_exclusions(const TruthTable& tt,
                                               const std::vector<Cube>& cubes,
                                               const Configurations& held,
                                               const std::vector<std::string>& names,
                                               bool contradictory,
                                               const CodingThresholds& thresholds,
                                               const QString& label);

// The parsimonious solutions a session has found, to tell the contradictory
// simplifying assumptions once an outcome and its negation have both been
// minimised on the same conditions and cases.
class ParsimoniousMemory {
public:
    // Remembers the parsimonious solutions of `tt`'s outcome (replacing an
    // earlier run for the same outcome) and, when the negated outcome was
    // minimised before on the same conditions and cases, returns true with
    // the remainders both use.
    bool remember(const TruthTable& tt, const std::vector<Solution>& solutions,
                  const Configurations& held, std::vector<Cube>& both_cubes,
                  Configurations& both_held);

    static ParsimoniousMemory& session();
    // Forgets every run (a test starting a fresh session).
    void forget() { runs.clear(); }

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
