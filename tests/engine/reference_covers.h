/*
 * Search holds the chart as a column bitset per prime and a prime list per column, both built once
 * in its constructor, and run explores covers depth first, always branching on the open column
 * with the fewest usable primes. minimal_covers calls run on one Search with room 0, 1, 2, ..., so
 * steps, found and stopped carry over between sizes and step_limit bounds the whole search. The
 * covers found at the first size that has any are then reduced to those with the fewest literals.
 * count and count_and do the bit counting both steps need.
 */
#pragma once

// The search for minimal covers that "--chart minimal" used before the
// branch and bound, kept as the tests' reference: it tries cover sizes from
// the smallest up, keeps every cover of the first size that has one and
// applies the literal count afterwards. Exact wherever it finishes; it
// stops after `steps` branches, or past `covers` covers of the fewest
// primes, and then answers nothing (an empty list and false).

#include "engine/crpitbl.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

using Bits = std::vector<std::uint64_t>;

// Set bits over all words; __builtin_popcountll is a GCC and Clang builtin.
inline std::size_t count(const Bits& b) {
    std::size_t n = 0;
    for (std::uint64_t w : b)
        n += static_cast<std::size_t>(__builtin_popcountll(w));
    return n;
}

// Set bits common to a and b; b must have at least as many words as a, as rows of one chart do.
inline std::size_t count_and(const Bits& a, const Bits& b) {
    std::size_t n = 0;
    for (std::size_t w = 0; w < a.size(); ++w)
        n += static_cast<std::size_t>(__builtin_popcountll(a[w] & b[w]));
    return n;
}

struct Search {
    const PrimeChart& chart;
    std::uint64_t step_limit;
    std::size_t cover_limit;
    // One row per prime: bit c % 64 of word c / 64 is set when the prime covers column c.
    std::vector<Bits> cover;
    // Per column, the covering prime indices in ascending order, the order its branches are tried
    // in.
    std::vector<std::vector<int>> column_primes;
    // Each cover found, as sorted prime indices.
    std::vector<std::vector<int>> found;
    // The primes on the current branch, in the order chosen.
    std::vector<int> chosen;
    // Counts every call to run, across all cover sizes.
    std::uint64_t steps = 0;
    bool stopped = false;

    Search(const PrimeChart& chart, std::uint64_t step_limit, std::size_t cover_limit)
        : chart(chart), step_limit(step_limit), cover_limit(cover_limit) {
        // Words rounded up: 65 columns need 2 words, 64 need 1.
        const std::size_t words = (chart.columns().size() + 63) / 64;
        cover.assign(chart.primes().size(), Bits(words, 0));
        column_primes.resize(chart.columns().size());
        for (std::size_t p = 0; p < chart.primes().size(); ++p)
            for (std::size_t c = 0; c < chart.columns().size(); ++c)
                if (chart.covers(p, c)) {
                    cover[p][c / 64] |= std::uint64_t{1} << (c % 64);
                    column_primes[c].push_back(static_cast<int>(p));
                }
    }

    // open holds the columns still uncovered, banned the primes this branch may not use, room how
    // many more primes it may add; banned is shared through the recursion and restored before each
    // call returns.
    void run(const Bits& open, std::vector<bool>& banned, std::size_t room) {
        if (stopped)
            return;
        // The call that exceeds the limit stops the whole search, not only this branch.
        if (++steps > step_limit) {
            stopped = true;
            return;
        }
        const std::size_t left = count(open);
        if (left == 0) {
            found.push_back(chosen);
            // Sorting lets covers compare as sets in the final sort.
            std::sort(found.back().begin(), found.back().end());
            // One cover past the limit sets stopped, which makes minimal_covers answer false.
            if (found.size() > cover_limit)
                stopped = true;
            return;
        }
        if (room == 0)
            return;
        // Ties keep the lowest column index, and the scan ends early on a column with no usable
        // prime.
        std::size_t column = 0, fewest = SIZE_MAX;
        for (std::size_t c = 0; c < chart.columns().size() && fewest > 0; ++c) {
            if (!((open[c / 64] >> (c % 64)) & 1))
                continue;
            std::size_t n = 0;
            for (int p : column_primes[c])
                n += banned[static_cast<std::size_t>(p)] ? 0 : 1;
            if (n < fewest) {
                fewest = n;
                column = c;
            }
        }
        // An open column no usable prime covers cannot be completed on this branch.
        if (fewest == 0)
            return;
        std::size_t best = 0;
        for (std::size_t p = 0; p < cover.size(); ++p)
            if (!banned[p])
                best = std::max(best, count_and(cover[p], open));
        // room primes cover at most best * room open columns: with 7 left, best 3 and room 2, 6 <
        // 7 and the branch is dropped.
        if (best * room < left)
            return;
        std::vector<int> banned_here;
        // Every cover contains some prime of the chosen column, so branching on these primes
        // reaches all covers.
        for (int p : column_primes[column]) {
            const std::size_t q = static_cast<std::size_t>(p);
            if (banned[q])
                continue;
            Bits rest = open;
            for (std::size_t w = 0; w < rest.size(); ++w)
                rest[w] &= ~cover[q][w];
            chosen.push_back(p);
            run(rest, banned, room - 1);
            chosen.pop_back();
            if (stopped)
                break;
            // Banning a prime after its branch keeps later siblings from finding the same covers
            // again, so each cover is found once.
            banned[q] = true;
            banned_here.push_back(p);
        }
        // Restores the caller's banned state; a prime whose branch hit the stop was never banned
        // here.
        for (int p : banned_here)
            banned[static_cast<std::size_t>(p)] = false;
    }
};

// Counts the fixed positions of a prime string: "1-0" has 2.
inline std::size_t literals(const std::string& prime) {
    return static_cast<std::size_t>(
        std::count_if(prime.begin(), prime.end(), [](char c) { return c == '0' || c == '1'; }));
}

// The minimal covers, or false when the search stopped at a limit or a
// column has no prime.
inline bool minimal_covers(const PrimeChart& chart, std::uint64_t step_limit,
                           std::size_t cover_limit, std::vector<std::vector<int>>& covers) {
    // Cleared first, so a false answer leaves covers empty.
    covers.clear();
    Search search(chart, step_limit, cover_limit);
    Bits open((chart.columns().size() + 63) / 64, 0);
    for (std::size_t c = 0; c < chart.columns().size(); ++c)
        open[c / 64] |= std::uint64_t{1} << (c % 64);
    // Fresh bans for each size; with no columns, size 0 already finds the empty cover and the
    // answer is true with one empty cover.
    for (std::size_t size = 0; size <= chart.primes().size(); ++size) {
        std::vector<bool> banned(chart.primes().size(), false);
        search.run(open, banned, size);
        if (search.stopped || !search.found.empty())
            break;
    }
    // Also false when no size, up to all primes, yields a cover.
    if (search.stopped || search.found.empty())
        return false;
    // Total literal count per cover; every cover tied at the fewest is kept.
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
            covers.push_back(search.found[i]);
    // Sorted so the order of the result does not depend on the search order.
    std::sort(covers.begin(), covers.end());
    return true;
}

} // namespace reference
