#include "engine/chartcover.h"

#include "engine/crpitbl.h"

#include <algorithm>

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

using Bits = std::vector<std::uint64_t>;

bool test(const Bits& b, std::size_t i) { return (b[i / 64] >> (i % 64)) & 1; }
void set(Bits& b, std::size_t i) { b[i / 64] |= std::uint64_t{1} << (i % 64); }

std::size_t count(const Bits& b) {
    std::size_t n = 0;
    for (std::uint64_t w : b)
        n += static_cast<std::size_t>(__builtin_popcountll(w));
    return n;
}

std::size_t count_and(const Bits& a, const Bits& b) {
    std::size_t n = 0;
    for (std::size_t w = 0; w < a.size(); ++w)
        n += static_cast<std::size_t>(__builtin_popcountll(a[w] & b[w]));
    return n;
}

// Enumerates every cover of exactly `size` primes. Branching on one open
// column, the k-th branch takes the k-th prime covering it and bans the ones
// before it, so every cover is reached once. A cover of fewer primes cannot
// turn up, since the sizes are tried from the smallest up.
struct Search {
    const PrimeChart& chart;
    const CoverLimits& limits;
    std::vector<Bits> cover;                    // per prime: the columns it covers
    std::vector<std::vector<int>> column_primes; // per column: the primes covering it
    std::vector<std::vector<int>> found;
    std::vector<int> chosen;
    std::uint64_t steps = 0;
    bool stopped = false;

    Search(const PrimeChart& chart, const CoverLimits& limits) : chart(chart), limits(limits) {
        const std::size_t words = (chart.columns().size() + 63) / 64;
        cover.assign(chart.primes().size(), Bits(words, 0));
        column_primes.resize(chart.columns().size());
        for (std::size_t p = 0; p < chart.primes().size(); ++p)
            for (std::size_t c = 0; c < chart.columns().size(); ++c)
                if (chart.covers(p, c)) {
                    set(cover[p], c);
                    column_primes[c].push_back(static_cast<int>(p));
                }
    }

    void run(const Bits& open, std::vector<bool>& banned, std::size_t slots) {
        if (stopped)
            return;
        if (++steps > limits.steps) {
            stopped = true;
            return;
        }
        const std::size_t left = count(open);
        if (left == 0) {
            found.push_back(chosen);
            std::sort(found.back().begin(), found.back().end());
            if (found.size() > limits.covers)
                stopped = true;
            return;
        }
        if (slots == 0)
            return;
        // The open column with the fewest primes left to cover it.
        std::size_t column = 0, fewest = SIZE_MAX;
        for (std::size_t c = 0; c < chart.columns().size() && fewest > 0; ++c) {
            if (!test(open, c))
                continue;
            std::size_t n = 0;
            for (int p : column_primes[c])
                n += banned[static_cast<std::size_t>(p)] ? 0 : 1;
            if (n < fewest) {
                fewest = n;
                column = c;
            }
        }
        if (fewest == 0)
            return;
        // No prime covers more open columns than the best one: too few slots
        // left for what is open.
        std::size_t best = 0;
        for (std::size_t p = 0; p < cover.size(); ++p)
            if (!banned[p])
                best = std::max(best, count_and(cover[p], open));
        if (best * slots < left)
            return;

        std::vector<int> banned_here;
        for (int p : column_primes[column]) {
            const std::size_t q = static_cast<std::size_t>(p);
            if (banned[q])
                continue;
            Bits rest = open;
            for (std::size_t w = 0; w < rest.size(); ++w)
                rest[w] &= ~cover[q][w];
            chosen.push_back(p);
            run(rest, banned, slots - 1);
            chosen.pop_back();
            if (stopped)
                break;
            banned[q] = true;
            banned_here.push_back(p);
        }
        for (int p : banned_here)
            banned[static_cast<std::size_t>(p)] = false;
    }
};

std::size_t literals(const std::string& prime) {
    return static_cast<std::size_t>(std::count_if(prime.begin(), prime.end(),
                                                  [](char c) { return c == '0' || c == '1'; }));
}

} // namespace

MinimalCovers minimal_covers(const PrimeChart& chart, const CoverLimits& limits) {
    MinimalCovers result;
    Search search(chart, limits);
    Bits open((chart.columns().size() + 63) / 64, 0);
    for (std::size_t c = 0; c < chart.columns().size(); ++c)
        set(open, c);
    for (std::size_t size = 0; size <= chart.primes().size(); ++size) {
        std::vector<bool> banned(chart.primes().size(), false);
        search.run(open, banned, size);
        if (search.stopped || !search.found.empty())
            break;
    }
    result.steps = search.steps;
    if (search.stopped) {
        result.refused = true;
        result.reason = search.steps > limits.steps
                            ? "the search for minimal covers of the prime implicant chart (" +
                                  std::to_string(chart.primes().size()) + " tied primes, " +
                                  std::to_string(chart.columns().size()) +
                                  " columns) took more than " + std::to_string(limits.steps) +
                                  " steps"
                            : "the prime implicant chart has more than " +
                                  std::to_string(limits.covers) + " covers with the fewest primes";
        return result;
    }
    if (search.found.empty()) {
        result.refused = true;
        result.reason = "the prime implicant chart has a column that no prime covers";
        return result;
    }
    std::size_t fewest = SIZE_MAX;
    std::vector<std::size_t> counts;
    for (const std::vector<int>& c : search.found) {
        std::size_t n = 0;
        for (int p : c)
            n += literals(chart.primes()[static_cast<std::size_t>(p)]);
        counts.push_back(n);
        fewest = std::min(fewest, n);
    }
    for (std::size_t i = 0; i < search.found.size(); ++i)
        if (counts[i] == fewest)
            result.covers.push_back(search.found[i]);
    std::sort(result.covers.begin(), result.covers.end());
    return result;
}

bool PolicyChoices::complete_solution(const PrimeChart& chart,
                                      std::vector<std::vector<int>>& covers) {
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
        values.push_back(e == expected.end() ? -1 : e->second);
    }
    return true;
}
