/*
 * Completes a solution from the open chart: first_cover and all_primes give quick covers, and
 * search finds every cover with the fewest primes and, of those, the fewest literals. search turns
 * each prime into a bitset of its columns, groups primes with equal sets into weighted classes,
 * hands them to cheapest_covers, then expands each class cover back into lists of primes.
 * minimal_covers and count_minimal_covers differ only in whether the covers are kept.
 * PolicyChoices answers the analysis questions without a user, from a fixed policy and a map of
 * expectations by condition name.
 */
#include "engine/chartcover.h"

#include "engine/coversearch.h"
#include "engine/crpitbl.h"

#include <algorithm>
#include <cstdio>

// Greedy in chart order, so the result covers the chart but need not be minimal. Primes covering
// {0,1}, {1}, {2} give [0, 2]: prime 1 adds nothing and is skipped. If some column has no covering
// prime, open never reaches 0, the loop runs through every prime and that column stays open.
std::vector<int> first_cover(const PrimeChart& chart) {
    std::vector<int> cover;
    std::vector<bool> covered(chart.columns().size(), false);
    std::size_t open = chart.columns().size();
    for (std::size_t p = 0; p < chart.primes().size() && open > 0; ++p) {
        bool takes = false;
        for (std::size_t c = 0; c < chart.columns().size(); ++c)
            if (!covered[c] && chart.covers(p, c))
                takes = true;
        if (!takes)
            continue;
        cover.push_back(static_cast<int>(p));
        for (std::size_t c = 0; c < chart.columns().size(); ++c)
            if (!covered[c] && chart.covers(p, c)) {
                covered[c] = true;
                --open;
            }
    }
    return cover;
}

std::vector<int> all_primes(const PrimeChart& chart) {
    std::vector<int> cover;
    for (std::size_t p = 0; p < chart.primes().size(); ++p)
        cover.push_back(static_cast<int>(p));
    return cover;
}

namespace {

// Counts the fixed positions, '0' or '1'; a '-' is not a literal.
std::size_t literals(const std::string& prime) {
    return static_cast<std::size_t>(std::count_if(prime.begin(), prime.end(),
                                                  [](char c) { return c == '0' || c == '1'; }));
}

std::string seconds_text(double seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", seconds);
    return text;
}

// The search behind minimal_covers and count_minimal_covers. Primes that
// cover the same columns are interchangeable in a cover: the search runs
// over one class per set of columns, weighed by the fewest literals of its
// primes, and each cheapest class cover stands for every choice of one
// prime of that fewest count from each of its classes. A prime with more
// literals than another of its class is in no minimal cover (the other one
// in its place has fewer), nor is a prime that covers no column.
MinimalCovers search(const PrimeChart& chart, const CoverLimits& limits, bool collect) {
    MinimalCovers result;
    const std::size_t ncolumns = chart.columns().size();
    const std::size_t nprimes = chart.primes().size();
    // Rounds up, so 65 columns take 2 words; column c is bit c % 64 of word c / 64.
    const std::size_t words = (ncolumns + 63) / 64;
    std::vector<std::uint64_t> prime_sets(nprimes * words, 0);
    std::vector<bool> covered(ncolumns, false);
    for (std::size_t p = 0; p < nprimes; ++p)
        for (std::size_t c = 0; c < ncolumns; ++c)
            if (chart.covers(p, c)) {
                prime_sets[p * words + c / 64] |= std::uint64_t{1} << (c % 64);
                covered[c] = true;
            }
    // No cover exists, so the chart is refused before any search.
    if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
        result.refused = true;
        result.reason = "the prime implicant chart has a column that no prime covers";
        return result;
    }
    auto set_of = [&](std::size_t p) { return prime_sets.begin() + static_cast<long>(p * words); };
    std::vector<std::size_t> order;
    std::size_t most_literals = 0;
    for (std::size_t p = 0; p < nprimes; ++p) {
        most_literals = std::max(most_literals, literals(chart.primes()[p]));
        // Primes covering no column are left out of order and so of every class.
        if (std::any_of(set_of(p), set_of(p) + static_cast<long>(words),
                        [](std::uint64_t w) { return w != 0; }))
            order.push_back(p);
    }
    // Sorting by set makes primes with equal sets adjacent, so each class is one run; stable_sort
    // keeps chart order within a run.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return std::lexicographical_compare(set_of(a), set_of(a) + static_cast<long>(words),
                                            set_of(b), set_of(b) + static_cast<long>(words));
    });
    CoverProblem problem;
    problem.columns = ncolumns;
    problem.words = words;
    // A minimal cover has at most one prime per column.
    const std::uint64_t unit = static_cast<std::uint64_t>(most_literals) * ncolumns + 1;
    std::vector<std::vector<int>> members; // per class: its primes of the fewest literals
    for (std::size_t i = 0; i < order.size();) {
        std::size_t end = i + 1;
        while (end < order.size() && std::equal(set_of(order[i]), set_of(order[i]) + static_cast<long>(words),
                                                set_of(order[end])))
            ++end;
        // Only a class's primes with the fewest literals can be in a minimal cover; their number
        // becomes the class's multiplicity.
        std::size_t fewest = SIZE_MAX;
        for (std::size_t e = i; e < end; ++e)
            fewest = std::min(fewest, literals(chart.primes()[order[e]]));
        std::vector<int> primes;
        for (std::size_t e = i; e < end; ++e)
            if (literals(chart.primes()[order[e]]) == fewest)
                primes.push_back(static_cast<int>(order[e]));
        std::sort(primes.begin(), primes.end());
        problem.sets.insert(problem.sets.end(), set_of(order[i]), set_of(order[i]) + static_cast<long>(words));
        problem.weights.push_back(unit + fewest);
        problem.multiplicity.push_back(primes.size());
        members.push_back(std::move(primes));
        i = end;
    }

    CoverBudget budget;
    budget.steps = limits.steps;
    budget.count = limits.covers;
    budget.seconds = limits.seconds;
    budget.collect = collect;
    const CoverSearchResult found = cheapest_covers(problem, budget);
    result.steps = found.steps;
    result.optimum = found.optimum;
    // A count is reported only once the cheapest cost is proven.
    result.counted = found.optimum ? found.count : 0;
    if (found.complete) {
        if (collect) {
            for (const std::vector<std::uint32_t>& classes : found.covers) {
                // Every choice of one prime per class.
                std::vector<std::vector<int>> grown(1);
                for (std::uint32_t k : classes) {
                    std::vector<std::vector<int>> next;
                    for (const std::vector<int>& head : grown)
                        for (int p : members[k]) {
                            next.push_back(head);
                            next.back().push_back(p);
                        }
                    grown = std::move(next);
                }
                for (std::vector<int>& cover : grown) {
                    std::sort(cover.begin(), cover.end());
                    result.covers.push_back(std::move(cover));
                }
            }
            // Sorting the lists gives the lexicographic order that MinimalCovers promises.
            std::sort(result.covers.begin(), result.covers.end());
        }
        return result;
    }
    // Not complete: the step budget is checked first, then time; otherwise the count passed the
    // cap, and over_cap is set.
    result.refused = true;
    const std::string search_text = "the search for minimal covers of the prime implicant chart (" +
                                    std::to_string(nprimes) + " tied primes, " +
                                    std::to_string(ncolumns) + " columns) took more than ";
    if (found.out_of_steps)
        result.reason = search_text + std::to_string(limits.steps) + " steps";
    else if (found.out_of_time)
        result.reason = search_text + seconds_text(limits.seconds) + " seconds";
    else {
        result.over_cap = true;
        result.reason = "the prime implicant chart has more than " + std::to_string(limits.covers) +
                        " covers with the fewest primes";
    }
    return result;
}

} // namespace

MinimalCovers minimal_covers(const PrimeChart& chart, const CoverLimits& limits) {
    return search(chart, limits, true);
}

MinimalCovers count_minimal_covers(const PrimeChart& chart, const CoverLimits& limits) {
    return search(chart, limits, false);
}

bool PolicyChoices::complete_solution(const PrimeChart& chart,
                                      std::vector<std::vector<int>>& covers) {
    // first and all never refuse; minimal may, and leaves the reason in refusal.
    switch (policy) {
    case ChartPolicy::first:
        covers.push_back(first_cover(chart));
        return true;
    case ChartPolicy::all:
        covers.push_back(all_primes(chart));
        return true;
    case ChartPolicy::minimal:
        break;
    }
    return every_minimal_cover(chart, limits, covers, refusal);
}

bool every_minimal_cover(const PrimeChart& chart, const CoverLimits& limits,
                         std::vector<std::vector<int>>& covers, std::string& refusal) {
    MinimalCovers found = minimal_covers(chart, limits);
    if (found.refused) {
        refusal = found.reason;
        return false;
    }
    covers = std::move(found.covers);
    return true;
}

bool PolicyChoices::expectations(const std::vector<std::string>& conditions, const std::string&,
                                 std::vector<int>& values) {
    values.clear();
    for (const std::string& name : conditions) {
        const auto e = expected.find(name);
        // -1, present or absent, for each condition the map does not name; the call never fails.
        values.push_back(e == expected.end() ? -1 : e->second);
    }
    return true;
}
