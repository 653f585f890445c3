#pragma once

#include "engine/qca.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct PrimeChart;

// Ways to complete a solution from the open part of a prime implicant chart
// without asking anyone.
enum class ChartPolicy {
    // Walk the primes in chart order; take one when it covers a column that
    // no prime taken before covers; stop once every column is covered.
    first,
    // Every prime of the chart (what Select All gives).
    all,
    // Every cover with the fewest primes, and of those the fewest literals.
    minimal,
};

std::vector<int> first_cover(const PrimeChart& chart);
std::vector<int> all_primes(const PrimeChart& chart);

// The search for minimal covers is exact; where it would grow past these
// limits it refuses rather than answer with a part of the covers.
struct CoverLimits {
    // Search steps (branches tried) for all sizes together.
    std::uint64_t steps = 20000000;
    // Minimal covers reported (or counted).
    std::size_t covers = 1000;
    // Seconds the search may take (0: no limit but the steps): a minute,
    // about as long as the steps took the search used before.
    double seconds = 60;
};

struct MinimalCovers {
    // Each cover lists prime positions in ascending (chart) order; the covers
    // are in lexicographic order of those lists.
    std::vector<std::vector<int>> covers;
    bool refused = false;
    std::string reason;
    std::uint64_t steps = 0;
    // Whether the fewest primes and literals of a cover are known, and then
    // how many minimal covers were counted: all of them unless refused, at
    // least this many when the search stopped early; past the limit on
    // covers, the limit + 1 (and over_cap is set).
    bool optimum = false;
    std::uint64_t counted = 0;
    bool over_cap = false;
};
MinimalCovers minimal_covers(const PrimeChart& chart, const CoverLimits& limits = CoverLimits());
// The same search, counting the minimal covers without keeping them.
MinimalCovers count_minimal_covers(const PrimeChart& chart,
                                   const CoverLimits& limits = CoverLimits());

// The covers "minimal" reports: every minimal cover, or false with the
// reason the search refused (a sentence fragment, lower case, no stop).
bool every_minimal_cover(const PrimeChart& chart, const CoverLimits& limits,
                         std::vector<std::vector<int>>& covers, std::string& refusal);

// The answers of a run without a user: the chart by the policy, the
// expectations by condition name (conditions not named: present or absent).
class PolicyChoices : public AnalysisChoices {
public:
    PolicyChoices(ChartPolicy policy, std::map<std::string, int> expectations,
                  CoverLimits limits = CoverLimits())
        : policy(policy), expected(std::move(expectations)), limits(limits) {}

    bool complete_solution(const PrimeChart& chart,
                           std::vector<std::vector<int>>& covers) override;
    bool expectations(const std::vector<std::string>& conditions, const std::string& outcome,
                      std::vector<int>& values) override;

    // Why a chart was refused; empty when none was.
    std::string refusal;

private:
    ChartPolicy policy;
    std::map<std::string, int> expected;
    CoverLimits limits;
};
