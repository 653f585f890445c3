// The prime search behind crQM_hsPrimes. This file is compiled twice, into
// the namespace LUMBO_HITTING_SETS names: once for any processor and once
// with the processor's population count instruction, which the search uses
// in its innermost loop (see engine/hittingsets.h).

#include "engine/crqm.h"
#include "engine/crsetlib.h"
#include "engine/popcount.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace LUMBO_HITTING_SETS {

namespace {

crQM_Cube cube_of(std::uint64_t values, std::uint64_t free, unsigned n) {
    crQM_Cube c;
    c.present = values & ~free;
    c.absent = crSetLib_crMaxTerms(n) & ~values & ~free;
    return c;
}

// The targets already searched, for telling whether a prime found around the
// current target was found before: it was exactly when it contains an
// earlier target, since each target's search finds every prime containing it
// (and no prime contains a target meeting the off-set). Per word of 64
// targets and per position and value, the targets fixed at that position to
// that value: a cube fixing the positions S at the current target's values
// contains the targets found under every position of S. This takes a few
// word operations per prime where a set of the primes found would grow to
// millions of keys spread over memory.
class EarlierTargets {
public:
    void add(const crQM_Cube& target) {
        if (count % 64 == 0)
            holders.resize(holders.size() + 128, 0);
        std::uint64_t* block = holders.data() + (count / 64) * 128;
        const std::uint64_t bit = std::uint64_t{1} << (count % 64);
        for (std::uint64_t rest = target.present | target.absent; rest; rest &= rest - 1) {
            const unsigned e = static_cast<unsigned>(__builtin_ctzll(rest));
            block[2 * e + ((target.present >> e) & 1)] |= bit;
        }
        ++count;
    }

    std::size_t words() const { return holders.size() / 128; }
    // Every target added, word w.
    std::uint64_t every(std::size_t w) const {
        return w + 1 < words() || count % 64 == 0 ? ~std::uint64_t{0}
                                                  : (std::uint64_t{1} << (count % 64)) - 1;
    }
    // The targets fixed at position e to the value of `present` there, word w.
    std::uint64_t holding(std::size_t w, unsigned e, std::uint64_t present) const {
        return holders[w * 128 + 2 * e + ((present >> e) & 1)];
    }

private:
    std::vector<std::uint64_t> holders;
    std::size_t count = 0;
};

// Minimal hitting sets. The family is a list of position sets (bit masks);
// a hitting set meets every member, and a minimal one has, for each of its
// positions, a member that it meets in that position alone (a critical
// member). The search is the one of Murakami and Uno: take a member not yet
// hit, try each of its positions still allowed, and allow a position for the
// later siblings only once its own branch is done, so that every minimal set
// is reached once. The members are numbered and each position keeps the bit
// vector of the members holding it, so that the members not yet hit and each
// chosen position's critical members are bit vectors updated by a few word
// operations per step instead of a sweep of the family.
//
// The sets are the primes around one target (the chosen positions fixed at
// its values, `present`); those containing an earlier target are not
// reported, and a branch is left early when every set it can reach (the
// chosen positions with some of the allowed ones) contains one.
// W is the number of words of the members' bit vectors, or 0 for a number
// known only when the search runs.
template <std::size_t W> class HittingSets {
public:
    HittingSets(const std::vector<std::uint64_t>& family, std::uint64_t positions,
                const EarlierTargets& earlier, std::uint64_t present)
        : family(family), positions(positions), words(W ? W : (family.size() + 63) / 64),
          earlier(earlier), present(present), target_words(earlier.words()) {
        unsigned depth_limit = 0;
        for (std::uint64_t rest = positions; rest; rest &= rest - 1)
            ++depth_limit;
        holders.assign(64 * words, 0);
        for (std::size_t i = 0; i < family.size(); ++i)
            for (std::uint64_t rest = family[i]; rest; rest &= rest - 1)
                holders[static_cast<std::size_t>(__builtin_ctzll(rest)) * words + i / 64] |=
                    std::uint64_t{1} << (i % 64);
        // Per depth: the members not yet hit, then the critical members of
        // each position chosen so far, in the order they were chosen; the
        // earlier targets that the chosen positions contain; and, while the
        // children of a node are tried, those that may still leave a child
        // out (see search()).
        level_size = words * (depth_limit + 2);
        state.assign(level_size * (depth_limit + 2), 0);
        contained.assign(target_words * (depth_limit + 2), 0);
        reach.assign(target_words * (depth_limit + 2), 0);
        // The earlier targets fixed at each position to this target's value
        // there, position by position, so that the words of one position lie
        // side by side.
        agreeing.assign(64 * target_words, 0);
        for (std::uint64_t rest = positions; rest; rest &= rest - 1) {
            const unsigned e = static_cast<unsigned>(__builtin_ctzll(rest));
            for (std::size_t w = 0; w < target_words; ++w)
                agreeing[e * target_words + w] = earlier.holding(w, e, present);
        }
    }

    // Calls found(set) for every minimal hitting set whose prime contains no
    // earlier target; stops when it returns false.
    template <typename Found> bool each(Found&& found) {
        std::uint64_t* uncovered = state.data();
        for (std::size_t i = 0; i < family.size(); ++i)
            uncovered[i / 64] |= std::uint64_t{1} << (i % 64);
        for (std::size_t w = 0; w < target_words; ++w)
            contained[w] = earlier.every(w);
        return search(0, 0, positions, found);
    }

private:
    template <typename Found>
    bool search(unsigned depth, std::uint64_t chosen, std::uint64_t allowed, Found& found) {
        const std::uint64_t* inside = contained.data() + depth * target_words;
        const std::uint64_t* here = state.data() + depth * level_size;
        const std::uint64_t* uncovered = here;
        // The member not yet hit that leaves the fewest positions to try.
        std::uint64_t branch = 0;
        int fewest = 65;
        bool any = false;
        for (std::size_t w = 0; w < word_count() && fewest > 1; ++w)
            for (std::uint64_t bits = uncovered[w]; bits; bits &= bits - 1) {
                any = true;
                const std::uint64_t m = family[w * 64 + __builtin_ctzll(bits)] & allowed;
                const int k = popcount(m);
                if (k < fewest) {
                    fewest = k;
                    branch = m;
                    if (k <= 1)
                        break;
                }
            }
        if (!any) {
            // A prime that contains an earlier target was found before.
            for (std::size_t w = 0; w < target_words; ++w)
                if (inside[w])
                    return true;
            return found(chosen);
        }
        if (fewest == 0)
            return true; // cannot be hit any more on this branch
        allowed &= ~branch;
        // A child is left out when every set below it contains an earlier
        // target, that is when some earlier target agrees with this one at
        // the chosen positions, at the child's and at all the child's
        // allowed ones. Those allowed positions are this node's, less the
        // branch, with the siblings tried before the child; so the earlier
        // targets agreeing at all of them are kept here and narrowed sibling
        // by sibling, a few words a child, and a child left out is never
        // built.
        std::uint64_t* common = reach.data() + depth * target_words;
        bool may_leave = false;
        for (std::size_t w = 0; w < target_words; ++w) {
            std::uint64_t c = inside[w];
            for (std::uint64_t rest = allowed; rest && c; rest &= rest - 1)
                c &= agreeing[__builtin_ctzll(rest) * target_words + w];
            common[w] = c;
            may_leave |= c != 0;
        }
        std::uint64_t* next = state.data() + (depth + 1) * level_size;
        std::uint64_t* next_inside = contained.data() + (depth + 1) * target_words;
        for (std::uint64_t rest = branch; rest; rest &= rest - 1) {
            const unsigned e = static_cast<unsigned>(__builtin_ctzll(rest));
            const std::uint64_t* at_e = agreeing.data() + e * target_words;
            if (may_leave) {
                std::uint64_t left = 0;
                for (std::size_t w = 0; w < target_words; ++w) {
                    common[w] &= at_e[w];
                    left |= common[w];
                }
                may_leave = left != 0;
                if (may_leave) {
                    allowed |= std::uint64_t{1} << e;
                    continue;
                }
            }
            // A child that hits every member left is a leaf; when it also
            // contains an earlier target, its prime was found before, and
            // the child is not built.
            std::uint64_t again = 0;
            for (std::size_t w = 0; w < target_words; ++w) {
                next_inside[w] = inside[w] & at_e[w];
                again |= next_inside[w];
            }
            if (!(again && hits_all(here, e)) && extend(depth, here, next, e) &&
                !search(depth + 1, chosen | (std::uint64_t{1} << e), allowed, found))
                return false;
            allowed |= std::uint64_t{1} << e;
        }
        return true;
    }

    std::size_t word_count() const { return W ? W : words; }

    // Whether position e hits every member not yet hit.
    bool hits_all(const std::uint64_t* uncovered, unsigned e) const {
        const std::uint64_t* holding = holders.data() + static_cast<std::size_t>(e) * word_count();
        std::uint64_t missed = 0;
        for (std::size_t w = 0; w < word_count(); ++w)
            missed |= uncovered[w] & ~holding[w];
        return missed == 0;
    }

    // The state after position e joins the chosen ones, into `next`; false
    // when a chosen position would lose its last critical member (the set
    // would not be minimal). e keeps at least the member it was picked from.
    bool extend(unsigned depth, const std::uint64_t* here, std::uint64_t* next, unsigned e) const {
        // The rows a step reads and the rows it writes never overlap; told
        // so, the compiler keeps them in registers across the stores.
        const std::size_t n = word_count();
        const std::uint64_t* __restrict holding = holders.data() + static_cast<std::size_t>(e) * n;
        for (unsigned f = 0; f < depth; ++f) {
            const std::uint64_t* __restrict critical = here + (f + 1) * n;
            std::uint64_t* __restrict kept = next + (f + 1) * n;
            std::uint64_t left = 0;
            for (std::size_t w = 0; w < n; ++w) {
                kept[w] = critical[w] & ~holding[w];
                left |= kept[w];
            }
            if (left == 0)
                return false;
        }
        const std::uint64_t* __restrict open = here;
        std::uint64_t* __restrict critical = next + (depth + 1) * n;
        std::uint64_t* __restrict open_next = next;
        for (std::size_t w = 0; w < n; ++w) {
            critical[w] = open[w] & holding[w];
            open_next[w] = open[w] & ~holding[w];
        }
        return true;
    }

    const std::vector<std::uint64_t>& family;
    const std::uint64_t positions;
    const std::size_t words;
    const EarlierTargets& earlier;
    const std::uint64_t present;
    const std::size_t target_words;
    std::size_t level_size = 0;
    std::vector<std::uint64_t> holders;
    std::vector<std::uint64_t> state;
    std::vector<std::uint64_t> contained;
    std::vector<std::uint64_t> reach;
    std::vector<std::uint64_t> agreeing;
};

// The search with the members' word count fixed when the program is built,
// for up to eight words: the loops over the words of a step are then
// unrolled and kept in registers, about a tenth of a wide search. Above that
// the count is read as the search goes.
template <std::size_t W, typename Found>
bool search_in_words(const std::vector<std::uint64_t>& family, std::uint64_t positions,
                     const EarlierTargets& earlier, std::uint64_t present, Found& found) {
    if constexpr (W > 8) {
        return HittingSets<0>(family, positions, earlier, present).each(found);
    } else {
        if ((family.size() + 63) / 64 == W)
            return HittingSets<W>(family, positions, earlier, present).each(found);
        return search_in_words<W + 1>(family, positions, earlier, present, found);
    }
}

} // namespace

// A cube around a target t avoids an off-set configuration o exactly when it
// fixes a position where the two differ, and grows as it fixes fewer
// positions; so the primes containing t are the cubes that fix, at t's
// values, a minimal set of t's fixed positions meeting each "differs from o"
// set. The on-set is never walked: the work grows with the targets, the
// off-set and the primes.
std::vector<crQM_Cube> hitting_set_primes(const std::vector<std::uint64_t>& off, unsigned n,
                                          const std::vector<crQM_Cube>& targets, std::size_t cap,
                                          bool* capped) {
    const std::uint64_t all = crSetLib_crMaxTerms(n);
    std::vector<crQM_Cube> primes;
    // Room for the primes up to the cap (a bound, for a cap set very high):
    // a wide search finds millions, and growing the list would copy them
    // again and again. Room never written costs no memory.
    primes.reserve(std::min<std::size_t>(cap, std::size_t{1} << 21));
    EarlierTargets earlier;
    std::vector<std::uint64_t> family;
    *capped = false;
    for (const crQM_Cube& target : targets) {
        const std::uint64_t fixed = target.present | target.absent;
        family.clear();
        bool reachable = true;
        for (std::uint64_t o : off) {
            const std::uint64_t differ = (o ^ target.present) & fixed;
            if (differ == 0) {
                reachable = false; // the target itself meets the off-set
                break;
            }
            family.push_back(differ);
        }
        if (!reachable)
            continue;
        // Smaller sets first: they are the likely picks and the likely
        // witnesses of minimality.
        std::sort(family.begin(), family.end(), [](std::uint64_t a, std::uint64_t b) {
            const int pa = popcount(a), pb = popcount(b);
            return pa != pb ? pa < pb : a < b;
        });
        family.erase(std::unique(family.begin(), family.end()), family.end());
        // Only the minimal sets matter (a set hit by a subset of it is hit
        // too, and the minimal hitting sets of the two families are the
        // same); going through the sets by size, a set is kept unless a kept
        // one lies inside it. This leaves few sets for the search to sweep.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < family.size(); ++i) {
            const std::uint64_t f = family[i];
            bool dominated = false;
            for (std::size_t q = 0; q < kept && !dominated; ++q)
                dominated = (family[q] & ~f) == 0;
            if (!dominated)
                family[kept++] = f;
        }
        family.resize(kept);
        auto found = [&](std::uint64_t chosen) {
            if (primes.size() == cap)
                return false;
            primes.push_back(cube_of(target.present, all & ~chosen, n));
            return true;
        };
        const bool complete = search_in_words<1>(family, fixed, earlier, target.present, found);
        if (!complete) {
            *capped = true;
            return primes;
        }
        earlier.add(target);
    }
    return primes;
}

} // namespace LUMBO_HITTING_SETS
