#pragma once

#include "engine/term.h"
#include "truthtable/truthtable.h"

#include <cstddef>
#include <string>
#include <vector>

class StringData;
class Writer;

// A disjunction of terms with its fit measures against the truth table's
// cases: raw and unique coverage and consistency per term, and the
// solution's coverage and consistency.
class Solution {
public:
    void add_term(const std::vector<std::string>& literals, TruthTable& tt);
    // A solution line such as "A*~B+": split at "*", a trailing "+" dropped.
    void add_term(const std::string& line, TruthTable& tt);
    // The conjunction of the conditions at these positions of the table's
    // condition list, each taken as it stands there. Positions, not names,
    // keep a variable and its negation chosen together two conditions; the
    // condition column of a negated choice already holds 1 - x.
    void add_term(const std::vector<std::size_t>& positions, TruthTable& tt);
    // Copies every literal of term `index` into the target's values.
    void make_consistent(int index, Term& target) const;
    // Where the expectation is set, keeps term `index`'s literal if it agrees
    // and drops it otherwise; elsewhere keeps the term's literal.
    void make_intermediate(int index, const Term& expectation, Term& result) const;

    // The solution table; letters choose the columns: "r" raw coverage,
    // "u" unique coverage, "c" consistency, "p" PRI consistency (which also
    // adds the line "solution PRI:").
    void write(TruthTable& tt, const std::string& letters, bool summary, bool plain, Writer& w);
    void write_cases(TruthTable& tt, StringData* sd, bool plain, Writer& w);

    // The measures of one term within this solution.
    struct Fit {
        float raw_coverage = 0;
        float unique_coverage = 0;
        float consistency = 0;
    };
    // One term's measures case by case through calc_min and calc_max: the
    // plain arithmetic that the figures of fit_all() must equal bit for bit.
    // Unique coverage measures the solution without the term, which costs a
    // pass over every other term: callers that do not show it skip it.
    Fit fit(TruthTable& tt, int index, bool with_unique = true);
    // fit() of every term, the same figures from one column-wise pass
    // (TruthTable::calc_solution); unique coverage is 0 without with_unique.
    std::vector<Fit> fit_all(TruthTable& tt, bool with_unique = true);
    // The measures of every term from the sums of calc_solution(terms).
    std::vector<Fit> fits(const TruthTable& tt, const TruthTable::SolutionSums& sums,
                          bool with_unique) const;
    float coverage(TruthTable& tt);
    float consistency(TruthTable& tt);
    // PRI consistency of term `index` and of the solution, over the same
    // cases and sums as their consistency.
    float pri(TruthTable& tt, int index);
    float pri(TruthTable& tt);

    std::vector<Term> terms;
};

// Every conjunction of the conditions `names` (the table's condition list)
// that extends `current` by positions from `start` on, added to `solution` in
// depth-first order: for A, B, C from an empty start, A, A*B, A*B*C, A*C, B,
// B*C, C. `current` holds positions into `names` and is left as it came.
void sub_super(TruthTable& tt, Solution& solution, const std::vector<std::string>& names,
               std::size_t start, std::vector<std::size_t>& current);

// The combined score of a term from its consistency and raw coverage.
double combined_score(double consistency, double raw_coverage);

struct Solutions {
    Solution complex;
    Solution intermediate;
    Solution parsimonious;
};
