#pragma once

#include "engine/term.h"

#include <string>
#include <vector>

class QTableWidget;
class StringData;
class TruthTable;
class Writer;

// A disjunction of terms with its fit measures against the truth table's
// cases: raw and unique coverage and consistency per term, and the
// solution's coverage and consistency.
class Solution {
public:
    void add_term(const std::vector<std::string>& literals, TruthTable& tt);
    // A solution line such as "A*~B+": split at "*", a trailing "+" dropped.
    void add_term(const std::string& line, TruthTable& tt);
    // Copies every literal of term `index` into the target's values.
    void make_consistent(int index, Term& target) const;
    // Where the expectation is set, keeps term `index`'s literal if it agrees
    // and drops it otherwise; elsewhere keeps the term's literal.
    void make_intermediate(int index, const Term& expectation, Term& result) const;

    // The solution table; letters choose the columns: "r" raw coverage,
    // "u" unique coverage, "c" consistency.
    void write(TruthTable& tt, const std::string& letters, bool summary, bool plain, Writer& w);
    // The same measures into a table widget, one row per term; any other
    // letter gives the combined score.
    void write(QTableWidget* table, TruthTable& tt, const std::string& letters);
    void write_cases(TruthTable& tt, StringData* sd, bool plain, Writer& w);

    // The measures of one term within this solution.
    struct Fit {
        float raw_coverage = 0;
        float unique_coverage = 0;
        float consistency = 0;
    };
    Fit fit(TruthTable& tt, int index);
    float coverage(TruthTable& tt);
    float consistency(TruthTable& tt);

    std::vector<Term> terms;
};

// The combined score of a term from its consistency and raw coverage.
double combined_score(double consistency, double raw_coverage);

struct Solutions {
    Solution complex;
    Solution intermediate;
    Solution parsimonious;
};
