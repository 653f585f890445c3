// The search behind cheapest_covers. This file is compiled twice, into the
// namespace LUMBO_COVER_SEARCH names: once for any processor and once with
// the processor's population count instruction (see engine/coversearch.h).
//
// The chart falls apart into parts that share no class: a cover of the whole
// is a cover of each part, so each part is searched on its own and the
// cheapest covers of the whole are every combination of the parts' cheapest
// covers. Each part is searched twice by branch and bound: first for the
// cheapest cost, starting from a greedy cover, then for every cover of that
// cost. Both branch on the open column with the fewest classes left: the
// k-th branch takes the k-th class covering it and leaves out the ones
// before it, so every cover is reached once. A branch ends when what it has
// taken, plus a lower bound on what the open columns still cost, exceeds the
// cheapest cost (or reaches it, while looking for a cheaper one). The bound
// is a set of open columns no two of which share a class: each needs a class
// of its own, at least the cheapest one covering it.

#include "engine/coversearch.h"
#include "engine/popcount.h"

#include <algorithm>
#include <time.h>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <vector>

namespace LUMBO_COVER_SEARCH {

namespace {

std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b, std::uint64_t limit) {
    if (a == 0 || b == 0)
        return 0;
    if (a > limit / b)
        return limit + 1;
    return std::min(a * b, limit + 1);
}

// Step and time budget of one call, shared by its parts. Time is the
// processor time of the thread, so that a busy machine does not cut the
// search short (it took at least as long on the clock).
struct Budget {
    const CoverBudget& limits;
    double deadline = 0;
    std::uint64_t steps = 0;
    bool out_of_steps = false;
    bool out_of_time = false;

    static double thread_seconds() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
    }

    explicit Budget(const CoverBudget& limits) : limits(limits) {
        if (limits.seconds > 0)
            deadline = thread_seconds() + limits.seconds;
    }
    bool stopped() const { return out_of_steps || out_of_time; }
    // One more branch; false once the budget is spent.
    bool step() {
        if (stopped())
            return false;
        if (++steps > limits.steps) {
            out_of_steps = true;
            return false;
        }
        if (limits.seconds > 0 && steps % 256 == 0 && thread_seconds() > deadline) {
            out_of_time = true;
            return false;
        }
        return true;
    }
};

// One part of the chart, its columns and classes numbered from 0.
class Part {
public:
    Part(const CoverProblem& problem, const std::vector<std::uint32_t>& classes,
         const std::vector<std::uint32_t>& columns, Budget& budget)
        : global(classes), budget(budget) {
        ncolumns = columns.size();
        words = (ncolumns + 63) / 64;
        std::vector<std::uint32_t> local(problem.columns, 0);
        for (std::size_t j = 0; j < columns.size(); ++j)
            local[columns[j]] = static_cast<std::uint32_t>(j);
        sets.assign(classes.size() * words, 0);
        covering.resize(ncolumns);
        for (std::size_t k = 0; k < classes.size(); ++k) {
            const std::uint64_t* s = &problem.sets[classes[k] * problem.words];
            for (std::size_t w = 0; w < problem.words; ++w)
                for (std::uint64_t bits = s[w]; bits; bits &= bits - 1) {
                    const std::uint32_t j = local[w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))];
                    sets[k * words + j / 64] |= std::uint64_t{1} << (j % 64);
                    covering[j].push_back(static_cast<std::uint32_t>(k));
                }
            weights.push_back(problem.weights[classes[k]]);
            multiplicity.push_back(problem.multiplicity[classes[k]]);
        }
        banned.assign(classes.size(), 0);
        stamp.assign(classes.size(), 0);
        size_stamp.assign(classes.size(), 0);
        share.assign(classes.size(), 0);
        load.assign(classes.size(), 0);
        column_share.assign(ncolumns, 0);
        opens.assign((ncolumns + 1) * words, 0);
        for (std::size_t j = 0; j < ncolumns; ++j)
            opens[j / 64] |= std::uint64_t{1} << (j % 64);
        alive.resize(ncolumns);
        cheapest.resize(ncolumns);
    }

    // The cheapest cost, proven; false when the budget ran out first.
    bool find_cheapest() {
        best = greedy();
        enumerating = false;
        node(0);
        return !budget.stopped();
    }

    // Every cover of the cheapest cost, counted (and kept when `keep`) up to
    // `cap`; false when the budget ran out first.
    bool count_cheapest(std::uint64_t cap, bool keep) {
        enumerating = true;
        count_cap = cap;
        keeping = keep;
        count = 0;
        covers.clear();
        node(0);
        return !budget.stopped();
    }

    std::uint64_t best = 0;
    std::uint64_t count = 0;
    std::vector<std::vector<std::uint32_t>> covers; // global class numbers, ascending

private:
    // Takes the class covering most open columns for its weight until all
    // are covered: the first cheapest cost to beat.
    std::uint64_t greedy() {
        std::vector<std::uint64_t> open(opens.begin(), opens.begin() + static_cast<long>(words));
        std::uint64_t cost = 0;
        for (;;) {
            bool any = false;
            for (std::uint64_t w : open)
                any = any || w != 0;
            if (!any)
                return cost;
            std::size_t pick = 0;
            std::uint64_t pick_n = 0, pick_w = 1;
            for (std::size_t k = 0; k < weights.size(); ++k) {
                std::uint64_t n = 0;
                for (std::size_t w = 0; w < words; ++w)
                    n += static_cast<std::uint64_t>(popcount(sets[k * words + w] & open[w]));
                // n / weight largest, compared without division.
                if (n > 0 && (pick_n == 0 || static_cast<unsigned __int128>(n) * pick_w >
                                                 static_cast<unsigned __int128>(pick_n) * weights[k])) {
                    pick = k;
                    pick_n = n;
                    pick_w = weights[k];
                }
            }
            for (std::size_t w = 0; w < words; ++w)
                open[w] &= ~sets[pick * words + w];
            cost += weights[pick];
        }
    }

    // A cover of the open columns is complete: with the cheapest cost known,
    // counted once per choice of a class from each group taken.
    void record() {
        if (!enumerating) {
            best = std::min(best, cost);
            return;
        }
        if (cost != best)
            return;
        std::uint64_t n = 1;
        for (const std::vector<std::uint32_t>* group : chosen) {
            std::uint64_t ways = 0;
            for (std::uint32_t k : *group)
                ways = std::min(ways + multiplicity[k], count_cap + 1);
            n = saturating_product(n, ways, count_cap);
        }
        count = std::min(count + n, count_cap + 1);
        if (!keeping || count > count_cap)
            return;
        std::vector<std::vector<std::uint32_t>> grown(1);
        for (const std::vector<std::uint32_t>* group : chosen) {
            std::vector<std::vector<std::uint32_t>> next;
            for (const std::vector<std::uint32_t>& head : grown)
                for (std::uint32_t k : *group) {
                    next.push_back(head);
                    next.back().push_back(global[k]);
                }
            grown = std::move(next);
        }
        for (std::vector<std::uint32_t>& cover : grown) {
            std::sort(cover.begin(), cover.end());
            covers.push_back(std::move(cover));
        }
    }

    // The open columns' share of what any cover of them costs: each column
    // takes, of every class allowed that covers it, that class's weight
    // divided among the open columns the class covers, and the least of
    // those. No class is charged more than its weight, so the shares add up
    // to at most the cost of any cover.
    double shared_bound(const std::uint64_t* open) {
        ++now;
        double total = 0;
        for (std::uint32_t j : order) {
            double least = 0;
            bool first = true;
            for (std::uint32_t k : covering[j]) {
                if (banned[k])
                    continue;
                if (size_stamp[k] != now) {
                    size_stamp[k] = now;
                    std::uint64_t n = 0;
                    for (std::size_t w = 0; w < words; ++w)
                        n += static_cast<std::uint64_t>(popcount(sets[k * words + w] & open[w]));
                    share[k] = static_cast<double>(weights[k]) / static_cast<double>(n);
                }
                if (first || share[k] < least)
                    least = share[k];
                first = false;
            }
            column_share[j] = least;
            total += least;
        }
        // Then each column, the most constrained first, takes what every
        // class covering it has left to give.
        for (std::uint32_t j : order)
            for (std::uint32_t k : covering[j])
                if (!banned[k])
                    load[k] = 0;
        for (std::uint32_t j : order)
            for (std::uint32_t k : covering[j])
                if (!banned[k])
                    load[k] += column_share[j];
        for (std::uint32_t j : order) {
            double room = 0;
            bool first = true;
            for (std::uint32_t k : covering[j])
                if (!banned[k]) {
                    const double left = static_cast<double>(weights[k]) - load[k];
                    if (first || left < room)
                        room = left;
                    first = false;
                }
            if (room <= 0)
                continue;
            total += room;
            for (std::uint32_t k : covering[j])
                if (!banned[k])
                    load[k] += room;
        }
        return total;
    }

    void node(std::size_t depth) {
        if (!budget.step() || count > count_cap)
            return;
        const std::uint64_t* open = &opens[depth * words];
        // The open columns, with the classes still allowed for each and the
        // cheapest of them.
        order.clear();
        std::size_t column = SIZE_MAX, fewest = SIZE_MAX;
        for (std::size_t w = 0; w < words; ++w)
            for (std::uint64_t bits = open[w]; bits; bits &= bits - 1) {
                const std::size_t j = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                std::size_t n = 0;
                std::uint64_t least = UINT64_MAX;
                for (std::uint32_t k : covering[j])
                    if (!banned[k]) {
                        ++n;
                        least = std::min(least, weights[k]);
                    }
                if (n == 0)
                    return;
                alive[j] = static_cast<std::uint32_t>(n);
                cheapest[j] = least;
                order.push_back(static_cast<std::uint32_t>(j));
                if (n < fewest) {
                    fewest = n;
                    column = j;
                }
            }
        if (column == SIZE_MAX) {
            record();
            return;
        }
        // The bounds: open columns sharing no class, the most constrained
        // first, each needing a class of its own; and the columns' shares.
        std::sort(order.begin(), order.end(), [this](std::uint32_t a, std::uint32_t b) {
            return alive[a] != alive[b] ? alive[a] < alive[b] : a < b;
        });
        ++now;
        std::uint64_t bound = 0;
        for (std::uint32_t j : order) {
            bool shared = false;
            for (std::uint32_t k : covering[j])
                if (!banned[k] && stamp[k] == now) {
                    shared = true;
                    break;
                }
            if (shared)
                continue;
            bound += cheapest[j];
            for (std::uint32_t k : covering[j])
                stamp[k] = now;
        }
        if (enumerating ? cost + bound > best : cost + bound >= best)
            return;
        if (order.size() > 1) {
            const double shares = shared_bound(open);
            // Costs are whole numbers: a share just above one is the next.
            const double rounded = std::ceil(shares - 1e-9 * shares);
            if (rounded > static_cast<double>(bound))
                bound = static_cast<std::uint64_t>(rounded);
        }
        if (enumerating ? cost + bound > best : cost + bound >= best)
            return;

        // The branches: the classes covering the column, as far as they
        // cover open columns. A class whose open columns another one covers
        // too, at a lower weight, is in no cheapest cover (the other one in
        // its place costs less): it is left out below this node. While the
        // cheapest cost is sought, so is one that another covers at the same
        // weight, and of classes alike on the open columns all but one: one
        // cheapest cover is enough then. While covers are counted, classes
        // alike on the open columns and in weight form one branch, standing
        // for each of them.
        std::vector<std::uint32_t> candidates;
        for (std::uint32_t k : covering[column])
            if (!banned[k])
                candidates.push_back(k);
        const std::size_t nc = candidates.size();
        std::vector<std::uint64_t> open_sets(nc * words);
        std::vector<std::uint64_t> reach(nc, 0);
        for (std::size_t i = 0; i < nc; ++i)
            for (std::size_t w = 0; w < words; ++w) {
                open_sets[i * words + w] = sets[candidates[i] * words + w] & open[w];
                reach[i] += static_cast<std::uint64_t>(popcount(open_sets[i * words + w]));
            }
        // Candidates by open columns covered, most first, then by weight.
        std::vector<std::size_t> by_reach(nc);
        std::iota(by_reach.begin(), by_reach.end(), std::size_t{0});
        std::sort(by_reach.begin(), by_reach.end(), [&](std::size_t a, std::size_t b) {
            if (reach[a] != reach[b])
                return reach[a] > reach[b];
            if (weights[candidates[a]] != weights[candidates[b]])
                return weights[candidates[a]] < weights[candidates[b]];
            return candidates[a] < candidates[b];
        });
        auto within = [&](std::size_t a, std::size_t b) { // a's open columns all in b's
            for (std::size_t w = 0; w < words; ++w)
                if (open_sets[a * words + w] & ~open_sets[b * words + w])
                    return false;
            return true;
        };
        std::vector<char> dropped(nc, 0);
        for (std::size_t x = 0; x < nc; ++x) {
            const std::size_t a = by_reach[x];
            // Only a candidate reaching as far can hold a's columns; among
            // equals, only one before a in this order drops it when weights
            // tie, so that one of each kind stays.
            for (std::size_t y = 0; y < nc && reach[by_reach[y]] >= reach[a]; ++y) {
                const std::size_t b = by_reach[y];
                if (b == a || dropped[b])
                    continue;
                const std::uint64_t wa = weights[candidates[a]], wb = weights[candidates[b]];
                if (wb > wa || !within(a, b))
                    continue;
                const bool strictly = wb < wa;
                const bool tie_dropped = !enumerating && (reach[b] > reach[a] || y < x);
                if (strictly || tie_dropped) {
                    dropped[a] = 1;
                    break;
                }
            }
        }
        std::vector<std::uint32_t> left_out;
        for (std::size_t i = 0; i < nc; ++i)
            if (dropped[i]) {
                banned[candidates[i]] = 1;
                left_out.push_back(candidates[i]);
            }
        // The branches, each a group of classes alike below this node.
        std::vector<std::vector<std::uint32_t>> groups;
        if (!enumerating) {
            for (std::size_t i : by_reach)
                if (!dropped[i])
                    groups.push_back({candidates[i]});
        } else {
            std::vector<std::size_t> alike;
            for (std::size_t i = 0; i < nc; ++i)
                if (!dropped[i])
                    alike.push_back(i);
            std::sort(alike.begin(), alike.end(), [&](std::size_t a, std::size_t b) {
                if (weights[candidates[a]] != weights[candidates[b]])
                    return weights[candidates[a]] < weights[candidates[b]];
                for (std::size_t w = 0; w < words; ++w)
                    if (open_sets[a * words + w] != open_sets[b * words + w])
                        return open_sets[a * words + w] < open_sets[b * words + w];
                return candidates[a] < candidates[b];
            });
            for (std::size_t i = 0; i < alike.size(); ++i) {
                const std::size_t a = alike[i];
                const bool same = i > 0 && weights[candidates[a]] == weights[candidates[alike[i - 1]]] &&
                                  std::equal(&open_sets[a * words], &open_sets[a * words] + words,
                                             &open_sets[alike[i - 1] * words]);
                if (!same)
                    groups.emplace_back();
                groups.back().push_back(candidates[a]);
            }
        }
        std::uint64_t* next = &opens[(depth + 1) * words];
        std::size_t done = 0;
        for (const std::vector<std::uint32_t>& group : groups) {
            const std::uint32_t k = group.front();
            for (std::size_t w = 0; w < words; ++w)
                next[w] = open[w] & ~sets[k * words + w];
            chosen.push_back(&group);
            cost += weights[k];
            node(depth + 1);
            cost -= weights[k];
            chosen.pop_back();
            for (std::uint32_t g : group)
                banned[g] = 1;
            ++done;
            if (budget.stopped() || count > count_cap)
                break;
        }
        for (std::size_t i = 0; i < done; ++i)
            for (std::uint32_t g : groups[i])
                banned[g] = 0;
        for (std::uint32_t k : left_out)
            banned[k] = 0;
    }

    std::vector<std::uint32_t> global;
    Budget& budget;
    std::size_t ncolumns = 0;
    std::size_t words = 0;
    std::vector<std::uint64_t> sets;
    std::vector<std::vector<std::uint32_t>> covering;
    std::vector<std::uint64_t> weights;
    std::vector<std::uint64_t> multiplicity;
    std::vector<char> banned;
    std::vector<std::uint32_t> stamp;
    std::uint32_t now = 0;
    std::vector<std::uint64_t> opens; // one set of open columns per depth
    std::vector<std::uint32_t> alive;
    std::vector<std::uint64_t> cheapest;
    std::vector<std::uint32_t> order;
    std::vector<std::uint32_t> size_stamp;
    std::vector<double> share;
    std::vector<double> load;
    std::vector<double> column_share;
    std::vector<const std::vector<std::uint32_t>*> chosen;
    std::uint64_t cost = 0;
    bool enumerating = false;
    bool keeping = false;
    std::uint64_t count_cap = UINT64_MAX - 1;
};

std::size_t find_root(std::vector<std::size_t>& parent, std::size_t x) {
    while (parent[x] != x)
        x = parent[x] = parent[parent[x]];
    return x;
}

} // namespace

CoverSearchResult cheapest_covers(const CoverProblem& problem, const CoverBudget& limits) {
    CoverSearchResult result;
    Budget budget(limits);
    const std::size_t nclasses = problem.weights.size();
    // The parts: columns joined by the classes covering them.
    std::vector<std::size_t> parent(problem.columns);
    std::iota(parent.begin(), parent.end(), std::size_t{0});
    for (std::size_t k = 0; k < nclasses; ++k) {
        std::size_t first = SIZE_MAX;
        for (std::size_t w = 0; w < problem.words; ++w)
            for (std::uint64_t bits = problem.sets[k * problem.words + w]; bits; bits &= bits - 1) {
                const std::size_t j = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                if (first == SIZE_MAX)
                    first = find_root(parent, j);
                else
                    parent[find_root(parent, j)] = first = find_root(parent, first);
            }
    }
    std::vector<std::size_t> part_of(problem.columns, SIZE_MAX);
    std::vector<std::vector<std::uint32_t>> part_columns, part_classes;
    for (std::size_t j = 0; j < problem.columns; ++j) {
        const std::size_t root = find_root(parent, j);
        if (part_of[root] == SIZE_MAX) {
            part_of[root] = part_columns.size();
            part_columns.emplace_back();
            part_classes.emplace_back();
        }
        part_of[j] = part_of[root];
        part_columns[part_of[j]].push_back(static_cast<std::uint32_t>(j));
    }
    for (std::size_t k = 0; k < nclasses; ++k)
        for (std::size_t w = 0; w < problem.words; ++w)
            if (const std::uint64_t bits = problem.sets[k * problem.words + w]) {
                const std::size_t j = w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits));
                part_classes[part_of[j]].push_back(static_cast<std::uint32_t>(k));
                break;
            }

    std::vector<Part> parts;
    parts.reserve(part_columns.size());
    for (std::size_t i = 0; i < part_columns.size(); ++i)
        parts.emplace_back(problem, part_classes[i], part_columns[i], budget);
    // The cheapest cost of every part first: then the count is of covers
    // known to be the cheapest, whenever it stops.
    result.optimum = true;
    for (Part& part : parts) {
        if (!part.find_cheapest()) {
            result.optimum = false;
            break;
        }
        result.cost += part.best;
    }
    if (result.optimum) {
        result.complete = true;
        std::vector<std::uint64_t> counts(parts.size(), 1);
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const bool finished = parts[i].count_cheapest(limits.count, limits.collect);
            counts[i] = std::max<std::uint64_t>(parts[i].count, 1);
            if (!finished || parts[i].count > limits.count) {
                result.complete = false;
                break;
            }
            std::uint64_t total = 1;
            for (std::uint64_t n : counts)
                total = saturating_product(total, n, limits.count);
            if (total > limits.count) {
                result.complete = false;
                break;
            }
        }
        result.count = 1;
        for (std::uint64_t n : counts)
            result.count = saturating_product(result.count, n, limits.count);
        if (result.complete && limits.collect) {
            // Every combination of the parts' covers.
            result.covers.emplace_back();
            for (const Part& part : parts) {
                std::vector<std::vector<std::uint32_t>> grown;
                for (const std::vector<std::uint32_t>& head : result.covers)
                    for (const std::vector<std::uint32_t>& tail : part.covers) {
                        grown.push_back(head);
                        grown.back().insert(grown.back().end(), tail.begin(), tail.end());
                    }
                result.covers = std::move(grown);
            }
            for (std::vector<std::uint32_t>& cover : result.covers)
                std::sort(cover.begin(), cover.end());
        }
    }
    result.out_of_steps = budget.out_of_steps;
    result.out_of_time = budget.out_of_time;
    result.steps = budget.steps;
    return result;
}

} // namespace LUMBO_COVER_SEARCH
