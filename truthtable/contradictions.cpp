/*
 * Finds the remainders that the parsimonious solutions of an outcome and of its negation both
 * cover, which are the contradictory simplifying assumptions. The negated table is built from the
 * same cases with each outcome value replaced by 1 - y and coded with the same thresholds. The
 * prime cubes common to both solutions are expanded into the configurations no row of either table
 * holds. User exclusions are parsed into cubes, checked against held rows and merged with those
 * assumptions into one sorted list without duplicates. ParsimoniousMemory keeps one earlier run
 * per outcome name so that a later run of the negation can be paired with it.
 */
#include "truthtable/contradictions.h"

#include "engine/chartcover.h"
#include "engine/qca.h"
#include "engine/solution.h"
#include "truthtable/truthtable.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace {

// "~A" gives "A" and "A" gives "~A"; an empty name gives "~", so the result is never empty.
std::string negated_name(const std::string& name) {
    return !name.empty() && name[0] == '~' ? name.substr(1) : "~" + name;
}

// Flattens the terms of every solution into one list of cubes, keeping duplicates.
std::vector<Cube> cubes_of_all(const std::vector<Solution>& solutions) {
    std::vector<Cube> cubes;
    for (const Solution& s : solutions)
        for (const Cube& c : cubes_of(s.terms))
            cubes.push_back(c);
    return cubes;
}

// The negated outcome's truth table: `tt`'s cases, coded with `thresholds`.
CodedTruthTable opposite_table(const TruthTable& tt, const CodingThresholds& thresholds,
                               TruthTable& opposite) {
    // The condition columns are copied unchanged and each outcome value becomes 1 - y, so a
    // membership of 0.8 becomes 0.2.
    opposite.analytic_induction = false;
    opposite.condition_names = tt.condition_names;
    opposite.conditions = tt.conditions;
    std::vector<float> values;
    values.reserve(tt.outcome.size());
    for (float y : tt.outcome)
        values.push_back(1 - y);
    // Already negated: stored under the plain name, then named as negated.
    const std::string name = negated_name(tt.outcome_name);
    // For outcome "Y" the name is "~Y": the column is stored as "Y" and then named "~Y". For
    // outcome "~Y" the name is "Y" and both steps use "Y".
    opposite.set_outcome(name[0] == '~' ? name.substr(1) : name, values);
    opposite.outcome_name = name;
    // Below frequency 1 rows without cases stay in the table, coded 0.
    if (thresholds.frequency >= 1)
        opposite.calc_observed(nullptr);
    else
        opposite.calc(nullptr);
    opposite.sort(compare_nexist_and_combination_descending);
    return code_truth_table(opposite, QString(), thresholds);
}

} // namespace

// The minimal chart policy is tried first and the all policy second. The first policy that finds
// solutions, or that records no refusal, gives the result, so an empty list without a refusal is
// returned as it is. The list is empty only when both policies refuse.
std::vector<Solution> standard_parsimonious(const CodedTable& coded, TruthTable& tt,
                                            bool* tied) {
    if (tied)
        *tied = false;
    for (ChartPolicy policy : {ChartPolicy::minimal, ChartPolicy::all}) {
        PolicyChoices choices(policy, {});
        QString scratch;
        // The QCA report is written into a scratch string that is dropped at the end of the
        // iteration.
        StringSink sink(&scratch);
        Writer writer(&sink);
        QCA qca(choices, writer, coded, tt, nullptr, 0, 0);
        std::vector<Solution> found = qca.parsimonious_solutions();
        if (!found.empty() || choices.refusal.empty()) {
            // Every minimal cover is a solution of its own; "all" (when the
            // covers were too many to list) takes every tied prime.
            if (tied)
                *tied = found.size() > 1 || policy == ChartPolicy::all;
            return found;
        }
    }
    return {};
}

// The remainders are listed up to limit. The complete flag tells whether the count stayed within
// limit, and the tied flags feed notes().
ContradictoryAssumptions contradictory_simplifying_assumptions(
    TruthTable& tt, const CodedTable& coded, const CodingThresholds& thresholds,
    const Configurations& held, std::size_t limit) {
    ContradictoryAssumptions result;
    const std::vector<Solution> own = standard_parsimonious(coded, tt, &result.own_tied);
    TruthTable opposite;
    const CodedTruthTable opposite_coded = opposite_table(tt, thresholds, opposite);
    const std::vector<Solution> other =
        standard_parsimonious(opposite_coded.table, opposite, &result.opposite_tied);
    // A configuration either table holds has cases: it is no assumption.
    Configurations both_held = held;
    const int k = static_cast<int>(tt.condition_names.size());
    // The configurations of the negation's coded rows join held, so a configuration that either
    // table holds is never counted as an assumption.
    for (Configuration c : coded_configurations(opposite_coded.table.rows, k))
        both_held.insert(c);
    const CoveredRemainders r =
        covered_remainders(common_cubes(cubes_of_all(own), cubes_of_all(other)), k, both_held,
                           limit);
    result.found = r.listed;
    result.complete = r.count <= limit;
    return result;
}

// Gives one note for each side whose parsimonious solution was tied, and no lines when neither
// was.
QStringList ContradictoryAssumptions::notes(const std::string& outcome) const {
    QStringList lines;
    const auto note = [&lines](const std::string& name) {
        lines << QString::fromStdString("note: the parsimonious solution of " + name +
                                        " is not unique; the remainders any of its minimal "
                                        "solutions uses count as its simplifying assumptions");
    };
    if (own_tied)
        note(outcome);
    if (opposite_tied)
        note(negated_name(outcome));
    return lines;
}

// An entry of exactly k characters, each 0, 1 or -, is read position by position: with conditions
// A, B, C, "1-0" gives care 0b101 and value 0b001. Any other entry is read as a product split on
// '*', where "A*~C" gives the same cube. Unknown names and self-contradicting products throw
// ExclusionError naming label.
std::vector<Cube> parse_exclusions(const QStringList& entries, const QStringList& conditions,
                                   const QString& label) {
    std::vector<Cube> cubes;
    const int k = conditions.size();
    for (const QString& entry : entries) {
        Cube cube;
        static const QRegularExpression code_string("^[01-]+$");
        if (entry.size() == k && code_string.match(entry).hasMatch()) {
            for (int j = 0; j < k; ++j) {
                if (entry[j] == '-')
                    continue;
                cube.care |= Configuration{1} << j;
                if (entry[j] == '1')
                    cube.value |= Configuration{1} << j;
            }
            cubes.push_back(cube);
            continue;
        }
        for (QString literal : entry.split('*')) {
            const bool negated = literal.startsWith('~');
            if (negated)
                literal.remove(0, 1);
            const int j = conditions.indexOf(literal);
            if (j < 0)
                throw ExclusionError{label + " names \"" + entry +
                                     "\", which is neither a product of the chosen conditions (" +
                                     conditions.join(", ") + ") nor a string of " +
                                     QString::number(k) + " 0, 1 or -."};
            const Configuration bit = Configuration{1} << j;
            // A bit already set contradicts the new literal when its stored value equals the
            // negation flag: "A*~A" throws, while a repeated "A*A" is accepted.
            if ((cube.care & bit) && (((cube.value & bit) != 0) == negated))
                throw ExclusionError{label + " names \"" + entry + "\", which holds " + literal +
                                     " both present and absent."};
            cube.care |= bit;
            if (!negated)
                cube.value |= bit;
        }
        cubes.push_back(cube);
    }
    return cubes;
}

namespace {

// Past this many configurations an exclusion is refused rather than listed.
constexpr std::uint64_t max_excluded = 1u << 20;

} // namespace

AnalysisExclusions analysis_exclusions(TruthTable& tt, const CodedTable& coded,
                                       const std::vector<Cube>& cubes, const Configurations& held,
                                       bool contradictory, const CodingThresholds& thresholds,
                                       const QString& label) {
    const std::vector<std::string>& names = coded.condition_names;
    // A configuration cases occupy (a row of the coded table) is not a
    // remainder and is refused when named alone.
    const int k = static_cast<int>(names.size());
    // The mask of all k condition bits, for example 0b111 for k = 3. Only a cube caring about
    // every bit names a single configuration.
    const Configuration all = k >= 32 ? ~Configuration{0} : (Configuration{1} << k) - 1;
    // Only fully specified cubes are refused here. A broader cube that also covers held rows is
    // passed on to covered_remainders together with held.
    for (const Cube& c : cubes)
        if (c.care == all && held.count(c.value))
            throw ExclusionError{label + " names " +
                                 QString::fromStdString(configuration_text(c.value, names)) +
                                 ", a row of the truth table; only remainders can be excluded."};
    const CoveredRemainders found = covered_remainders(cubes, k, held, max_excluded);
    // The listing stops at max_excluded, so a larger count is refused instead of being excluded in
    // part.
    if (found.count > max_excluded)
        throw ExclusionError{QString("%1 names %2 remainders; at most %3 can be excluded.")
                                 .arg(label)
                                 .arg(found.count)
                                 .arg(max_excluded)};
    AnalysisExclusions result;
    std::vector<Configuration>& excluded = result.excluded;
    excluded = found.listed;
    // The contradictory assumptions are added to the user's list, and a listing cut off at
    // max_excluded is refused outright.
    if (contradictory) {
        const ContradictoryAssumptions both =
            contradictory_simplifying_assumptions(tt, coded, thresholds, held, max_excluded);
        if (!both.complete)
            throw ExclusionError{QString("the parsimonious solutions of the outcome and of its "
                                         "negation both use more than %1 remainders; they cannot "
                                         "be excluded.")
                                     .arg(max_excluded)};
        excluded.insert(excluded.end(), both.found.begin(), both.found.end());
        result.notes = both.notes(tt.outcome_name);
    }
    // Sorting and removing duplicates makes a remainder named both by the user and as an
    // assumption appear once.
    std::sort(excluded.begin(), excluded.end());
    excluded.erase(std::unique(excluded.begin(), excluded.end()), excluded.end());
    return result;
}

bool ParsimoniousMemory::remember(const TruthTable& tt, const std::vector<Solution>& solutions,
                                  const Configurations& held, std::vector<Cube>& both_cubes,
                                  Configurations& both_held) {
    // The new run records the conditions, the outcome values, the cubes of the solutions and the
    // held configurations.
    Run run{tt.condition_names, tt.conditions, tt.outcome_name, tt.outcome,
            cubes_of_all(solutions), held};
    const std::string opposite = negated_name(tt.outcome_name);
    bool found = false;
    for (const Run& r : runs) {
        // A run can pair with this one only if it is for the opposite outcome name and has the
        // same condition names, the same condition columns and the same number of cases.
        if (r.outcome_name != opposite || r.names != run.names || r.conditions != run.conditions ||
            r.outcome.size() != run.outcome.size())
            continue;
        // The negation is taken in single precision, so 1 - (1 - y) may
        // differ from y in the last place.
        bool same_cases = true;
        for (std::size_t c = 0; c < run.outcome.size() && same_cases; ++c)
            same_cases = std::fabs(r.outcome[c] + run.outcome[c] - 1) <= 1e-6f;
        if (!same_cases)
            continue;
        // If several stored runs match, the last one fills both_cubes and both_held.
        both_cubes = common_cubes(r.cubes, run.cubes);
        both_held = r.held;
        both_held.insert(held.begin(), held.end());
        found = true;
    }
    // Earlier runs of the same outcome are dropped before this run is added, so this run becomes
    // the only one kept under its outcome name.
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const Run& r) { return r.outcome_name == run.outcome_name; }),
               runs.end());
    runs.push_back(std::move(run));
    return found;
}
