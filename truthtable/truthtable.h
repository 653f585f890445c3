#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class StringData;
class Term;

// One configuration of the conditions (a row of the truth table) with the
// number of cases in it and the sums the consistency figures derive from.
struct CALC_DATA {
    // Labels of the cases with membership above 0.5, e.g. "Ghana (0.83,0.60)".
    std::vector<std::string> cases;
    // Bit j set: condition j is present in the configuration.
    int32_t combination = 0;
    // Number of cases whose membership is above 0.5.
    int32_t nexist = 0;
    float sum_x = 0;    // sum of X, the membership in the configuration
    float sum_xy = 0;   // sum of min(X, Y)
    float sum_xny = 0;  // sum of min(X, 1 - Y)
    float sum_xyny = 0; // sum of min(X, Y, 1 - Y)
};

// A case of a term's case list: its index and its membership in the term.
struct CoveredCase {
    unsigned long c;
    float x;
};

// The consistency figures of a row as the truth table window shows them, all
// in single precision. A row without cases shows none; PRI and SYM are
// undefined (the window shows a blank PRI cell and no SYM cell) when the
// cases lie wholly in both the outcome and its negation.
struct RowConsistency {
    bool has_raw = false;
    float raw = 0;
    bool has_pri = false;
    float pri = 0;
    bool has_sym = false;
    float sym = 0;
};
RowConsistency row_consistency(const CALC_DATA& row);

// Orders rows by number of cases, most first, then by configuration index.
bool compare_nexist_and_combination_descending(const CALC_DATA& a, const CALC_DATA& b);

// The analysis model: membership values of the chosen conditions and of the
// outcome, case by case, and once calculated one row per configuration.
// Membership values are floats; 99 marks a missing value; a leading "~" on a
// name stands for the negated set.
class TruthTable {
public:
    // The truth table window shows one grid row per configuration. With 16
    // conditions (65,536 rows) filling it takes about 1.5 s and 270 MB, and
    // both double with every further condition (measured by
    // bench_truthtable_window), so commands refuse more conditions than this.
    static constexpr int max_conditions = 16;

    // Data operations.
    void add_column(std::string name, std::vector<float> data);
    void set_column(std::string name);
    void set_column(std::string name, std::vector<float> data);
    void set_columns(std::vector<std::string> names);
    void set_outcome(std::string name, std::vector<float> data);
    std::vector<float>* get_data(std::string name);
    int index_of_name(std::string name) const;
    int index_of_conditions_name(std::string name) const;
    void clear();

    // Calculation.
    void clean_conditions(StringData* sd);
    void clean_data(std::vector<unsigned long>& idx);
    void calc(StringData* sd);
    // As calc(sd), calling `progress(cases done, cases)` as it goes; when that
    // returns false the calculation stops, leaves the rows incomplete and
    // returns false.
    using Progress = std::function<bool(unsigned long, unsigned long)>;
    bool calc(StringData* sd, const Progress& progress);
    // The rows of calc() that cases occupy (membership above 0.5), with the
    // same figures; unoccupied configurations are left out, so the work grows
    // with the cases, the occupied rows and the conditions rather than with
    // 2^k. Sorted like calc()'s rows, they are calc()'s rows after deleting
    // those below frequency 1.
    void calc_observed(StringData* sd);
    void calc_min(Term& term, StringData* sd, CALC_DATA& row);
    void calc_min(Term& term, int* n, float* sum_x, float* sum_xy, float* sum_xny, float* sum_xyny);
    void calc_max(std::vector<Term>& terms, Term* excluded, int* n, float* sum_xy, float* sum_xyny,
                  float* sum_x);
    float calc_max(unsigned long c, std::vector<Term>& terms, Term* excluded);
    // The sums that calc_min and calc_max give for every term of a solution
    // at once, bit for bit the same: per term sum_x and sum_xy (and
    // sum_xyny when asked), sum_xy of the union without that term (and
    // without any term equal to it) when asked, and the union's sum_x,
    // sum_xy (and sum_xyny). Each term's membership is computed once, a
    // block of cases at a time over contiguous columns, and every figure
    // is summed from it in case order. A further per-term sum goes into
    // accumulate_terms() in solutionsums.cpp.
    struct SolutionSums {
        std::vector<float> sum_x, sum_xy, sum_xyny, without_xy;
        float all_x = 0, all_xy = 0, all_xyny = 0;
    };
    SolutionSums calc_solution(const std::vector<Term>& terms, bool with_unique = true,
                               bool with_xyny = false) const;
    // Per term, the cases with membership above 0.5 in it, in case order,
    // with the membership calc_max gives. Cases are grouped by the literals
    // they are above 0.5 in, so a term is tested against each group once
    // rather than against every case.
    std::vector<std::vector<CoveredCase>> covered_cases(const std::vector<Term>& terms) const;
    void sort(bool (*less)(const CALC_DATA&, const CALC_DATA&));
    // How far the condition columns coincide: the sum over the cases of the
    // smallest membership divided by the sum of the largest, with column i
    // taken as 1 - x where negated[i] is set. Cases with a missing value in
    // any condition column are first dropped from them.
    float set_coincidence(std::vector<bool> negated);

    bool analytic_induction = false;
    std::vector<CALC_DATA> rows;
    std::vector<std::vector<float>> conditions;
    std::vector<std::string> condition_names;
    std::vector<std::vector<float>> columns;
    std::vector<std::string> column_names;
    int64_t nrows = 0;
    // Cases removed for a missing value since clear() (by clean_conditions()
    // or clean_data()), so that the truth table window can say how many
    // cases the table leaves out.
    unsigned long cases_left_out = 0;
    // For each variable with a missing value (the outcome first, then the
    // conditions), how many of the cases clean_conditions() left out lack it.
    std::vector<std::pair<std::string, unsigned long>> missing_counts;
    // What the table leaves out without a row to show it, for the window's
    // status line and the command line's warnings; empty when nothing is:
    // "11 of 17 cases left out for missing values (EBA 11)", and
    // "1 case at exactly 0.5 in GREENP belongs to no row" (a case at 0.5 in
    // a condition has membership 0.5 at most in every configuration).
    std::string missing_text() const;
    std::string half_membership_text() const;
    float outcome_sum = 0;
    std::vector<float> outcome;
    std::string outcome_name;

    // Number of cases the sums run over, and a case's outcome membership
    // (1 for every case in analytic induction mode).
    unsigned long case_count() const;
    float outcome_of(unsigned long c) const;

private:
    // Value of condition j for case c.
    float value(unsigned long j, unsigned long c) const;
    // The fuzzy intersection: membership of case c in a term.
    float membership(const Term& term, unsigned long c) const;
    // Appends the label of case c with its memberships to a row.
    void add_label(const StringData& sd, unsigned long c, float x, float y,
                   std::vector<std::string>& cases) const;
};
