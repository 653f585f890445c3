#include "engine/unionprimes.h"

#include "engine/minfun.h"
#include "engine/ttable.h"
#include "output/writer.h"

#include <algorithm>

namespace {

using Cube = crQM_Cube;

int literal_count(const Cube& c) {
    return __builtin_popcountll(c.present | c.absent);
}

// Whether every configuration of b lies in a.
bool holds(const Cube& a, const Cube& b) {
    return (a.present & ~b.present) == 0 && (a.absent & ~b.absent) == 0;
}

// A set of distinct cubes by open addressing, emptied by resetting the
// slots it used, so that one table serves every step of a search. No cube
// holds a condition both plain and negated, so such a pair marks an empty
// slot.
class CubeSet {
public:
    CubeSet() { slots.assign(1024, unused()); }

    // True when the cube was not there before.
    bool insert(const Cube& c) {
        if ((touched.size() + 1) * 2 > slots.size())
            grow();
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash(c) & mask;; i = (i + 1) & mask) {
            if (slots[i].present == c.present && slots[i].absent == c.absent)
                return false;
            if (empty(slots[i])) {
                slots[i] = c;
                touched.push_back(i);
                return true;
            }
        }
    }

    void clear() {
        for (std::size_t i : touched)
            slots[i] = unused();
        touched.clear();
    }

private:
    static Cube unused() { return Cube{~std::uint64_t{0}, ~std::uint64_t{0}}; }
    static bool empty(const Cube& c) { return (c.present & c.absent) != 0; }
    static std::size_t hash(const Cube& c) {
        std::uint64_t x = c.present * 0x9e3779b97f4a7c15ULL ^ c.absent;
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }
    void grow() {
        std::vector<Cube> kept;
        kept.reserve(touched.size());
        for (std::size_t i : touched)
            kept.push_back(slots[i]);
        slots.assign(slots.size() * 2, unused());
        touched.clear();
        for (const Cube& c : kept)
            insert(c);
    }

    std::vector<Cube> slots;
    std::vector<std::size_t> touched;
};

// Keeps the cubes no other cube holds; `cubes` are distinct. A cube can only
// be held by one of fewer literals, so with the cubes taken fewest literals
// first each is compared with those kept before it.
void keep_largest(std::vector<Cube>& cubes) {
    std::vector<std::size_t> start(66, 0);
    for (const Cube& c : cubes)
        ++start[static_cast<std::size_t>(literal_count(c)) + 1];
    for (std::size_t l = 1; l < start.size(); ++l)
        start[l] += start[l - 1];
    std::vector<Cube> sorted(cubes.size());
    for (const Cube& c : cubes)
        sorted[start[static_cast<std::size_t>(literal_count(c))]++] = c;
    cubes.clear();
    for (const Cube& c : sorted) {
        bool held = false;
        for (const Cube& k : cubes)
            if (holds(k, c)) {
                held = true;
                break;
            }
        if (!held)
            cubes.push_back(c);
    }
}

void keep_distinct(std::vector<Cube>& cubes, CubeSet& seen) {
    seen.clear();
    std::size_t kept = 0;
    for (const Cube& c : cubes)
        if (seen.insert(c))
            cubes[kept++] = c;
    cubes.resize(kept);
}

// The primes of the union of `cubes`, by splitting on a condition x both of
// whose literals occur: a prime of f either holds no literal of x, and is
// then a prime of f(x=0) and f(x=1) together, one of the largest of the
// intersections of a prime of each; or it is x (or ~x) times a prime of
// f(x=1) (or f(x=0)) that no prime of the other side holds. A prime of one
// side that a prime of the other side holds is itself a prime of both
// together, and its intersections with the others lie within it, so only
// the primes held by no prime of the other side are intersected. Without
// such a condition the union is unate and its primes are its largest cubes.
//
// No step lists more primes than the whole union has (a prime of f(x=1)
// gives one of f, itself or with x, and no two give the same one), so the
// search stops at the cap as soon as any step passes it.
struct PrimeSearch {
    std::size_t cap;
    bool capped = false;
    CubeSet seen;

    std::vector<Cube> primes(std::vector<Cube> cubes) {
        keep_distinct(cubes, seen);
        keep_largest(cubes);
        if (cubes.empty())
            return cubes;
        if (literal_count(cubes.front()) == 0)
            return {Cube{}};
        std::uint64_t present = 0, absent = 0;
        for (const Cube& c : cubes) {
            present |= c.present;
            absent |= c.absent;
        }
        const std::uint64_t binate = present & absent;
        if (binate == 0) {
            check(cubes.size());
            return cubes;
        }
        // The condition most cubes name with both literals in use.
        std::uint64_t x = 0;
        std::size_t best = 0;
        for (std::uint64_t rest = binate; rest; rest &= rest - 1) {
            const std::uint64_t bit = rest & (~rest + 1);
            std::size_t plain = 0, negated = 0;
            for (const Cube& c : cubes) {
                plain += (c.present & bit) != 0;
                negated += (c.absent & bit) != 0;
            }
            const std::size_t score = std::min(plain, negated) * cubes.size() + plain + negated;
            if (score > best) {
                best = score;
                x = bit;
            }
        }
        std::vector<Cube> with, without;
        for (const Cube& c : cubes) {
            if (!(c.absent & x))
                with.push_back({c.present & ~x, c.absent});
            if (!(c.present & x))
                without.push_back({c.present, c.absent & ~x});
        }
        cubes.clear();
        cubes.shrink_to_fit();
        const std::vector<Cube> one = primes(std::move(with));
        if (capped)
            return {};
        const std::vector<Cube> zero = primes(std::move(without));
        if (capped)
            return {};

        std::vector<char> one_held(one.size(), 0), zero_held(zero.size(), 0);
        for (std::size_t i = 0; i < one.size(); ++i)
            for (std::size_t j = 0; j < zero.size(); ++j) {
                if (holds(zero[j], one[i]))
                    one_held[i] = 1;
                if (holds(one[i], zero[j]))
                    zero_held[j] = 1;
            }
        std::vector<Cube> result;
        seen.clear();
        auto add = [this, &result](const Cube& c) {
            if (seen.insert(c))
                result.push_back(c);
        };
        for (std::size_t i = 0; i < one.size(); ++i)
            if (one_held[i])
                add(one[i]);
        for (std::size_t j = 0; j < zero.size(); ++j)
            if (zero_held[j])
                add(zero[j]);
        for (std::size_t i = 0; i < one.size(); ++i) {
            if (one_held[i])
                continue;
            for (std::size_t j = 0; j < zero.size(); ++j) {
                if (zero_held[j])
                    continue;
                const Cube m{one[i].present | zero[j].present, one[i].absent | zero[j].absent};
                if ((m.present & m.absent) == 0)
                    add(m);
            }
        }
        keep_largest(result);
        for (std::size_t i = 0; i < one.size(); ++i)
            if (!one_held[i])
                result.push_back({one[i].present | x, one[i].absent});
        for (std::size_t j = 0; j < zero.size(); ++j)
            if (!zero_held[j])
                result.push_back({zero[j].present, zero[j].absent | x});
        check(result.size());
        return result;
    }

    void check(std::size_t found) {
        if (found > cap)
            capped = true;
    }
};

} // namespace

std::vector<crQM_Cube> union_primes(const std::vector<crQM_Cube>& cubes, unsigned n,
                                    std::size_t cap, bool* capped) {
    PrimeSearch search;
    search.cap = cap;
    std::vector<Cube> primes = search.primes(cubes);
    *capped = search.capped;
    if (search.capped)
        return {};
    std::sort(primes.begin(), primes.end(),
              [n](const Cube& a, const Cube& b) { return crQM_qmBefore(a, b, n); });
    return primes;
}

namespace {

// Whether the union of `cubes` holds every configuration: split on a
// condition both of whose literals occur; without one, only a cube without
// literals does (otherwise the configuration opposite every literal in use
// lies in none).
bool covers_everything(const std::vector<Cube>& cubes) {
    std::uint64_t present = 0, absent = 0;
    for (const Cube& c : cubes) {
        if (literal_count(c) == 0)
            return true;
        present |= c.present;
        absent |= c.absent;
    }
    const std::uint64_t binate = present & absent;
    if (binate == 0)
        return false;
    const std::uint64_t x = binate & (~binate + 1);
    std::vector<Cube> side;
    for (const Cube& c : cubes)
        if (!(c.absent & x))
            side.push_back({c.present & ~x, c.absent});
    if (!covers_everything(side))
        return false;
    side.clear();
    for (const Cube& c : cubes)
        if (!(c.present & x))
            side.push_back({c.present, c.absent & ~x});
    return covers_everything(side);
}

} // namespace

bool union_holds(const std::vector<crQM_Cube>& cubes, const crQM_Cube& cube) {
    // The cubes within `cube`, its literals taken out.
    std::vector<Cube> within;
    for (const Cube& c : cubes)
        if ((c.present & cube.absent) == 0 && (c.absent & cube.present) == 0)
            within.push_back({c.present & ~cube.present, c.absent & ~cube.absent});
    return covers_everything(within);
}

namespace {

// Walks the configurations from the highest condition down, absent before
// present, so that they come in ascending order, keeping the primes that
// agree with the conditions decided so far. Once none of them has a literal
// among the undecided conditions, every configuration below is covered by
// exactly those: one set, first met at the lowest of them, and known by its
// span (the literals of those primes, which give the primes back: those
// whose literals lie in it). A condition none of them names gives the same
// sets on both sides, met first on the absent side, so the present side is
// only counted.
struct ColumnWalk {
    const std::vector<Cube>& primes;
    CubeSet met;
    std::vector<std::pair<Cube, std::uint64_t>> first; // span, first configuration

    std::uint64_t run(int bit, std::uint64_t prefix, const std::vector<std::uint32_t>& live) {
        if (live.empty())
            return 0;
        const std::uint64_t below = bit >= 0 ? ((std::uint64_t{2} << bit) - 1) : 0;
        Cube span;
        for (std::uint32_t p : live) {
            span.present |= primes[p].present;
            span.absent |= primes[p].absent;
        }
        const std::uint64_t named = (span.present | span.absent) & below;
        if (named == 0) {
            if (met.insert(span))
                first.push_back({span, prefix});
            return std::uint64_t{1} << (bit + 1);
        }
        // The highest named condition; those above it come out absent first.
        const int top = 63 - __builtin_clzll(named);
        const std::uint64_t b = std::uint64_t{1} << top;
        std::vector<std::uint32_t> absent, present;
        for (std::uint32_t p : live) {
            if (!(primes[p].present & b))
                absent.push_back(p);
            if (!(primes[p].absent & b))
                present.push_back(p);
        }
        const std::uint64_t copies = std::uint64_t{1} << (bit - top);
        const std::uint64_t found = run(top - 1, prefix, absent) + run(top - 1, prefix | b, present);
        return copies * found;
    }
};

} // namespace

UnionColumns union_columns(const std::vector<crQM_Cube>& primes, unsigned n) {
    ColumnWalk walk{primes, {}, {}};
    std::vector<std::uint32_t> all(primes.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = static_cast<std::uint32_t>(i);
    UnionColumns result;
    result.configurations = walk.run(static_cast<int>(n) - 1, 0, all);
    // The sets no other set lies strictly within, smallest spans first.
    std::vector<std::pair<Cube, std::uint64_t>>& sets = walk.first;
    std::stable_sort(sets.begin(), sets.end(), [](const auto& a, const auto& b) {
        return literal_count(a.first) < literal_count(b.first);
    });
    std::vector<Cube> smallest;
    for (const auto& set : sets) {
        bool within = false;
        for (const Cube& s : smallest)
            if (holds(s, set.first)) {
                within = true;
                break;
            }
        if (!within) {
            smallest.push_back(set.first);
            result.first.push_back(set.second);
        }
    }
    std::sort(result.first.begin(), result.first.end());
    return result;
}

std::vector<std::string> union_rows(const UnionColumns& columns, unsigned n) {
    std::vector<std::string> rows;
    rows.reserve(columns.first.size());
    for (std::uint64_t c : columns.first) {
        std::string row(n + 1, '0');
        for (unsigned j = 0; j < n; ++j)
            if ((c >> j) & 1)
                row[j] = '1';
        row[n] = '1';
        rows.push_back(row);
    }
    return rows;
}

void union_summary(TTable* tt, std::uint64_t configurations, std::uint64_t strings) {
    tt->strings_read = tt->strings_accepted = strings;
    tt->valid_strings = tt->valid[1] = strings;
    tt->distinct_rows = tt->rows_counted = tt->configs[TTABLE_OUT1] = configurations;
    tt->cases_counted = tt->cases[TTABLE_OUT1] = strings;
}

void union_qm(MinFun* mf, const std::vector<crQM_Cube>& primes, bool empty, bool capped,
              unsigned char* error_flag, Writer& w) {
    MinFun_mfDeleteSol(mf);
    MinFun_mfSetAlgo(mf, "Quine-McCluskey");
    *error_flag = 0;
    auto report_error = [&](const std::string& text, unsigned char flag) {
        w.write(text).nl().nl();
        MinFun_mfPrintCrispInfo(mf, w);
        w.nl();
        *error_flag = flag;
    };
    if (empty)
        return report_error("*** ERROR(Quine-McCluskey): The 1 Matrix is Empty. ***", 1);
    if (!capped && primes.size() == 1 && literal_count(primes.front()) == 0)
        return report_error(
            "*** ERROR(Quine-McCluskey): The 1 Matrix Contains All Configurations. ***", 1);
    if (capped)
        return report_error("*** ERROR(Quine-McCluskey): Too Many Prime Implicants (stopped at " +
                                std::to_string(mf->prime_cap) + "); Use Fewer Conditions. ***",
                            CRQM_TOO_MANY_PRIMES);
    for (const crQM_Cube& p : primes) {
        auto* term = new MinFunTerm;
        term->present = p.present;
        term->absent = p.absent;
        term->literals = static_cast<std::uint64_t>(literal_count(p));
        MinFun_mfAddToSol(mf, term);
    }
    mf->sol_primes = true;
}
