/*
 * Builds solutions term by term and computes their fit against the truth table's cases: raw and
 * unique coverage, consistency and PRI per term and for the whole solution. write() and pri() take
 * every figure from one calc_solution pass, which fits() turns into per-term measures, while fit()
 * recomputes one term through calc_min and calc_max as the case-by-case reference. Coverage
 * divides by the outcome total, the case count in analytic induction mode. The file also derives
 * intermediate terms from expectations and scores a term from its consistency and coverage.
 */
#include "engine/solution.h"

#include "data/datafile.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <utility>
#include <cmath>
#include <limits>

namespace {

// The outcome total that coverage divides by: every case counts 1 in
// analytic induction mode.
float outcome_total(const TruthTable& tt) {
    return tt.analytic_induction ? static_cast<float>(tt.case_count()) : tt.outcome_sum;
}

} // namespace

void Solution::add_term(const std::vector<std::string>& literals, TruthTable& tt) {
    terms.emplace_back(literals, tt);
}

void Solution::add_term(const std::string& line, TruthTable& tt) {
    std::vector<std::string> pieces;
    // The '+' between terms stays on the last piece after the split at '*', so it is stripped
    // before Term sees it: "A*~B+" gives A and ~B.
    parse_line(line.c_str(), pieces, '*');
    if (!pieces.empty() && !pieces.back().empty() && pieces.back().back() == '+')
        pieces.back().pop_back();
    add_term(pieces, tt);
}

void Solution::add_term(const std::vector<std::size_t>& positions, TruthTable& tt) {
    // Every condition starts out of the term (-1); only the chosen positions become present, and
    // literals follow the order of `positions`, each of which must be below the condition count.
    Term term(std::vector<int>(tt.condition_names.size(), -1));
    for (std::size_t p : positions) {
        term.values[p] = 1;
        term.literals.push_back(tt.condition_names[p]);
    }
    terms.push_back(std::move(term));
}

void sub_super(TruthTable& tt, Solution& solution, const std::vector<std::string>& names,
               std::size_t start, std::vector<std::size_t>& current) {
    for (std::size_t i = start; i < names.size(); ++i) {
        // Each extension is added before its own extensions, and the pop restores `current` for
        // the next i; n names from an empty start add 2^n - 1 terms.
        current.push_back(i);
        solution.add_term(current, tt);
        sub_super(tt, solution, names, i + 1, current);
        current.pop_back();
    }
}

void Solution::make_consistent(int index, Term& target) const {
    const Term& term = terms[index];
    // Only the overlap of the two value lists is visited; the target keeps its own value wherever
    // the term has -1.
    for (size_t j = 0; j < term.values.size() && j < target.values.size(); ++j)
        if (term.values[j] != -1)
            target.values[j] = term.values[j];
}

void Solution::make_intermediate(int index, const Term& expectation, Term& result) const {
    const Term& term = terms[index];
    result.values.assign(term.values.size(), -1);
    for (size_t j = 0; j < term.values.size(); ++j) {
        // Conditions past the expectation's length count as unset, so term (1, 0, -1) with
        // expectation (1, 1) gives (1, -1, -1).
        const int e = j < expectation.values.size() ? expectation.values[j] : -1;
        const int t = term.values[j];
        result.values[j] = e != -1 ? (t == e ? e : -1) : t;
    }
}

namespace {

// PRI from a membership's sums, the way the truth table window computes a
// row's: (raw - c) / (1 - c) with c the share of the membership that lies in
// both the outcome and its negation.
float pri_of(float sum_x, float sum_xy, float sum_xyny) {
    const float raw = sum_xy / sum_x;
    const float c = sum_xyny / sum_x;
    // Equal to (sum_xy - sum_xyny) / (sum_x - sum_xyny): sums 10, 8 and 2 give raw 0.8, c 0.2 and
    // PRI 0.75.
    return (raw - c) / (1 - c);
}

} // namespace

float Solution::coverage(TruthTable& tt) {
    return tt.calc_solution(terms, false).all_xy / outcome_total(tt);
}

float Solution::consistency(TruthTable& tt) {
    const TruthTable::SolutionSums s = tt.calc_solution(terms, false);
    return s.all_xy / s.all_x;
}

Solution::Fit Solution::fit(TruthTable& tt, int index, bool with_unique) {
    Fit f;
    int n = 0;
    float sum_x = 0, sum_xy = 0, sum_xny = 0, sum_xyny = 0;
    tt.calc_min(terms[index], &n, &sum_x, &sum_xy, &sum_xny, &sum_xyny);
    f.consistency = sum_xy / sum_x;
    f.raw_coverage = sum_xy / outcome_total(tt);
    if (!with_unique)
        return f;

    float all_xy = 0, all_xyny = 0, all_x = 0;
    tt.calc_max(terms, nullptr, &n, &all_xy, &all_xyny, &all_x);
    float without_xy = 0, without_xyny = 0, without_x = 0;
    tt.calc_max(terms, &terms[index], &n, &without_xy, &without_xyny, &without_x);
    // Each coverage is divided by the outcome total on its own, in the same order as fits(), so
    // the two paths agree bit for bit; 0.8 with every term and 0.6 without this one give 0.2.
    f.unique_coverage = all_xy / outcome_total(tt) - without_xy / outcome_total(tt);
    return f;
}

std::vector<Solution::Fit> Solution::fit_all(TruthTable& tt, bool with_unique) {
    return fits(tt, tt.calc_solution(terms, with_unique), with_unique);
}

std::vector<Solution::Fit> Solution::fits(const TruthTable& tt, const TruthTable::SolutionSums& s,
                                          bool with_unique) const {
    // Measures start at 0, so unique coverage stays 0 when with_unique is false.
    std::vector<Fit> result(terms.size());
    const float all_coverage = s.all_xy / outcome_total(tt);
    for (size_t i = 0; i < terms.size(); ++i) {
        result[i].consistency = s.sum_xy[i] / s.sum_x[i];
        result[i].raw_coverage = s.sum_xy[i] / outcome_total(tt);
        if (with_unique)
            result[i].unique_coverage = all_coverage - s.without_xy[i] / outcome_total(tt);
    }
    return result;
}

void Solution::write(TruthTable& tt, const std::string& letters, bool summary, bool plain,
                     Writer& w) {
    int longest = 0;
    for (const Term& t : terms)
        longest = std::max(longest, t.text_length());
    // The five spaces past the longest term keep the pad width - text_length below positive for
    // every term.
    const unsigned long width = static_cast<unsigned long>(longest) + 5;

    w.spaces(width);
    for (char l : letters)
        w.write(l == 'r'   ? "   raw     "
                : l == 'u' ? "  unique   "
                : l == 'p' ? "    PRI    "
                           : "           ");
    w.nl();
    w.spaces(width);
    for (char l : letters)
        w.write(l == 'r' || l == 'u'   ? " coverage   "
                : l == 'c' || l == 'p' ? "consistency "
                                       : "            ");
    w.nl();
    w.spaces(width);
    for (size_t i = 0; i < letters.size(); ++i)
        w.write("----------  ");
    w.nl();

    // One pass gives every figure of the table and of the summary, PRI
    // included.
    const bool with_unique = letters.find('u') != std::string::npos;
    const bool with_pri = letters.find('p') != std::string::npos;
    const TruthTable::SolutionSums sums = tt.calc_solution(terms, with_unique, with_pri);
    const std::vector<Fit> term_fits = fits(tt, sums, with_unique);
    for (size_t i = 0; i < terms.size(); ++i) {
        const Fit& f = term_fits[i];
        w.write(terms[i].to_string()).spaces(width - terms[i].text_length());
        for (char l : letters) {
            // Any letter other than r, u or p prints consistency.
            const float v = l == 'r'   ? f.raw_coverage
                            : l == 'u' ? f.unique_coverage
                            : l == 'p' ? pri_of(sums.sum_x[i], sums.sum_xy[i], sums.sum_xyny[i])
                                       : f.consistency;
            w.write(static_cast<double>(v), 12);
        }
        w.nl();
    }

    // Without a summary the table ends with a blank line only.
    if (!summary) {
        w.nl();
        return;
    }
    w.write("solution coverage: ").write(sums.all_xy / outcome_total(tt)).nl();
    // A plain report drops the solution consistency line.
    if (!plain)
        w.write("solution consistency: ").write(sums.all_xy / sums.all_x).nl();
    if (with_pri)
        w.write("solution PRI: ").write(pri_of(sums.all_x, sums.all_xy, sums.all_xyny)).nl();
    w.nl();
}

// From the same one pass as the report's figures, so that what is checked
// here is what the report prints.
float Solution::pri(TruthTable& tt, int index) {
    const TruthTable::SolutionSums s = tt.calc_solution(terms, false, true);
    const std::size_t i = static_cast<std::size_t>(index);
    return pri_of(s.sum_x[i], s.sum_xy[i], s.sum_xyny[i]);
}

float Solution::pri(TruthTable& tt) {
    const TruthTable::SolutionSums s = tt.calc_solution(terms, false, true);
    return pri_of(s.all_x, s.all_xy, s.all_xyny);
}

double combined_score(double consistency, double raw_coverage) {
    const double q = consistency * consistency * consistency;
    // q is consistency cubed; z is its distance from 0.34 with one slope at or above it and
    // another below, and p is the logistic of z, 0.5 at q = 0.34.
    const double z = (q - 0.34) * (q >= 0.34 ? 7.894736842105265 : 13.953488372093021);
    const double p = std::exp(z) / (std::exp(z) + 1);
    // A term that covers no case has no consistency (0/0): its score is not
    // a number either, and NaN must not reach the integer rounding below.
    if (std::isnan(p))
        return std::numeric_limits<double>::quiet_NaN();
    // p is rounded to two decimals before it weighs the raw coverage: consistency 1 gives z about
    // 5.21 and p about 0.9946, rounded to 0.99, so raw coverage 0.5 scores sqrt(0.495), about
    // 0.704.
    return std::sqrt(static_cast<long>(100 * p + 0.5) / 100.0 * raw_coverage);
}

void Solution::write_cases(TruthTable& tt, StringData* sd, bool plain, Writer& w) {
    w.nl();
    // One list per term in term order, each moved into its term's writer.
    std::vector<std::vector<CoveredCase>> covered = tt.covered_cases(terms);
    for (size_t i = 0; i < terms.size(); ++i)
        terms[i].write_cases(std::move(covered[i]), tt, sd, plain, w);
}
