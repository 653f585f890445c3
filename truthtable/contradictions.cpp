#include "truthtable/contradictions.h"

#include "engine/chartcover.h"
#include "engine/qca.h"
#include "engine/solution.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <cmath>

namespace {

std::string negated_name(const std::string& name) {
    return !name.empty() && name[0] == '~' ? name.substr(1) : "~" + name;
}

std::vector<Cube> cubes_of_all(const std::vector<Solution>& solutions) {
    std::vector<Cube> cubes;
    for (const Solution& s : solutions)
        for (const Cube& c : cubes_of(s.terms))
            cubes.push_back(c);
    return cubes;
}

// The negated outcome's parsimonious solutions, every minimal cover of a tie.
std::vector<Solution> opposite_parsimonious(const TruthTable& tt,
                                            const CodingThresholds& thresholds) {
    TruthTable opposite;
    opposite.analytic_induction = false;
    opposite.condition_names = tt.condition_names;
    opposite.conditions = tt.conditions;
    std::vector<float> values;
    values.reserve(tt.outcome.size());
    for (float y : tt.outcome)
        values.push_back(1 - y);
    // Already negated: stored under the plain name, then named as negated.
    const std::string name = negated_name(tt.outcome_name);
    opposite.set_outcome(name[0] == '~' ? name.substr(1) : name, values);
    opposite.outcome_name = name;
    // Below frequency 1 rows without cases stay in the table, coded 0.
    if (thresholds.frequency >= 1)
        opposite.calc_observed(nullptr);
    else
        opposite.calc(nullptr);
    opposite.sort(compare_nexist_and_combination_descending);
    const CodedTruthTable coded = code_truth_table(opposite, QString(), thresholds);
    for (ChartPolicy policy : {ChartPolicy::minimal, ChartPolicy::all}) {
        PolicyChoices choices(policy, {});
        QString scratch;
        StringSink sink(&scratch);
        Writer writer(&sink);
        QCA qca(choices, writer, coded.table, opposite, nullptr, 0, 0);
        std::vector<Solution> found = qca.parsimonious_solutions();
        if (!found.empty() || choices.refusal.empty())
            return found;
    }
    return {};
}

} // namespace

bool opposite_simplifying_assumptions(const TruthTable& tt, const CodingThresholds& thresholds,
                                      const Configurations& held, std::vector<Configuration>& found,
                                      std::size_t limit) {
    const std::vector<Solution> solutions = opposite_parsimonious(tt, thresholds);
    const CoveredRemainders r = covered_remainders(
        cubes_of_all(solutions), static_cast<int>(tt.condition_names.size()), held, limit);
    found = r.listed;
    return r.count <= limit;
}

ParsimoniousMemory& ParsimoniousMemory::session() {
    static ParsimoniousMemory memory;
    return memory;
}

bool ParsimoniousMemory::remember(const TruthTable& tt, const std::vector<Solution>& solutions,
                                  const Configurations& held, std::vector<Cube>& both_cubes,
                                  Configurations& both_held) {
    Run run{tt.condition_names, tt.conditions, tt.outcome_name, tt.outcome,
            cubes_of_all(solutions), held};
    const std::string opposite = negated_name(tt.outcome_name);
    bool found = false;
    for (const Run& r : runs) {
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
        both_cubes = common_cubes(r.cubes, run.cubes);
        both_held = r.held;
        both_held.insert(held.begin(), held.end());
        found = true;
    }
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [&](const Run& r) { return r.outcome_name == run.outcome_name; }),
               runs.end());
    runs.push_back(std::move(run));
    return found;
}
