#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The exact search behind minimal_covers (engine/chartcover.h), over a chart
// whose primes are grouped by the columns they cover: one entry per group
// ("class"), weighed by its primes' count and literals.
//
// Like the prime search (engine/hittingsets.h) it is built twice from one
// source (engine/coversearch_impl.h): its innermost loops count and scan the
// bits of sets, and on x86-64 the processor's population count instruction
// is not part of the baseline a distribution builds for.
struct CoverProblem {
    std::size_t columns = 0;
    std::size_t words = 0; // 64-bit words per set of columns
    // Per class, `words` words: the columns its primes cover.
    std::vector<std::uint64_t> sets;
    // Per class: what one of its primes costs in a cover. Every class weighs
    // `unit` plus its primes' literals, and `unit` exceeds the literals of
    // any cover, so the cheapest covers have the fewest primes and, of those,
    // the fewest literals.
    std::vector<std::uint64_t> weights;
    // Per class: the number of its primes that a cheapest cover may take.
    std::vector<std::uint64_t> multiplicity;
};

struct CoverBudget {
    std::uint64_t steps = 0;  // branches tried, for both passes together
    std::uint64_t count = 0;  // covers counted beyond this: stop
    double seconds = 0;       // 0: no time budget
    bool collect = true;      // keep the cheapest covers, not only count them
};

struct CoverSearchResult {
    // Whether the cheapest cost is proven; only then are the covers and the
    // count below the cheapest ones.
    bool optimum = false;
    // Whether every cheapest cover was counted (count <= budget.count).
    bool complete = false;
    // The search stopped on its step or time budget (not on the count).
    bool out_of_steps = false;
    bool out_of_time = false;
    std::uint64_t cost = 0;
    // Cheapest covers counted, each class cover standing for the product of
    // its classes' multiplicities; at least this many exist. Past
    // budget.count the count stops at budget.count + 1.
    std::uint64_t count = 0;
    // With collect and complete: each cheapest class cover, classes ascending.
    std::vector<std::vector<std::uint32_t>> covers;
    std::uint64_t steps = 0;
};

namespace cover_search_plain {
CoverSearchResult cheapest_covers(const CoverProblem& problem, const CoverBudget& budget);
}
namespace cover_search_popcnt {
CoverSearchResult cheapest_covers(const CoverProblem& problem, const CoverBudget& budget);
}

// The copy for this processor.
CoverSearchResult cheapest_covers(const CoverProblem& problem, const CoverBudget& budget);
