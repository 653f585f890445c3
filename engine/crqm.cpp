#include "engine/crqm.h"

#include "engine/crbigset.h"
#include "engine/crsetlib.h"
#include "engine/hittingsets.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "output/writer.h"

#include <algorithm>

namespace {

// Open-addressing hash set of 64-bit keys. All-ones is never a key: a cube's
// key holds its free positions in the high half and its fixed values in the
// low half, and the two never share a position.
class KeySet {
public:
    static constexpr std::uint64_t EMPTY = ~std::uint64_t{0};

    KeySet() { slots.assign(16, EMPTY); }

    void clear() {
        if (used == 0)
            return;
        // A set that grew for one large level is shrunk again, so that
        // clearing it for the many small ones that follow stays cheap.
        std::size_t size = slots.size();
        while (size > 16 && used * 8 < size)
            size /= 2;
        slots.assign(size, EMPTY);
        used = 0;
    }

    bool contains(std::uint64_t key) const {
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key)
                return true;
            if (slots[i] == EMPTY)
                return false;
        }
    }

    // True when the key was not there before.
    bool insert(std::uint64_t key) {
        if ((used + 1) * 2 > slots.size())
            grow();
        const std::size_t mask = slots.size() - 1;
        for (std::size_t i = hash(key) & mask;; i = (i + 1) & mask) {
            if (slots[i] == key)
                return false;
            if (slots[i] == EMPTY) {
                slots[i] = key;
                ++used;
                return true;
            }
        }
    }

private:
    static std::size_t hash(std::uint64_t x) {
        x ^= x >> 33;
        x *= 0xff51afd7ed558ccdULL;
        x ^= x >> 33;
        x *= 0xc4ceb9fe1a85ec53ULL;
        x ^= x >> 33;
        return static_cast<std::size_t>(x);
    }

    void grow() {
        std::vector<std::uint64_t> old;
        old.swap(slots);
        slots.assign(old.size() * 2, EMPTY);
        used = 0;
        for (std::uint64_t k : old)
            if (k != EMPTY)
                insert(k);
    }

    std::vector<std::uint64_t> slots;
    std::size_t used = 0;
};

std::uint64_t key_of(std::uint64_t values, std::uint64_t free) {
    return (free << 32) | values;
}

bool on_bit(const std::vector<std::uint64_t>& on, std::uint64_t i) {
    return (on[i / 64] >> (i % 64)) & 1;
}

std::uint64_t all_positions(unsigned n) {
    return crSetLib_crMaxTerms(n);
}

crQM_Cube cube_of(std::uint64_t values, std::uint64_t free, unsigned n) {
    crQM_Cube c;
    c.present = values & ~free;
    c.absent = all_positions(n) & ~values & ~free;
    return c;
}

void sort_primes(std::vector<crQM_Cube>& primes, unsigned n) {
    std::sort(primes.begin(), primes.end(),
              [n](const crQM_Cube& a, const crQM_Cube& b) { return crQM_qmBefore(a, b, n); });
}

// Counted in a few arithmetic steps: the builtin becomes a library call
// where the processor's instruction is not assumed, and the hitting-set
// search counts in its innermost loop.
int popcount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}

} // namespace

bool crQM_qmBefore(const crQM_Cube& a, const crQM_Cube& b, unsigned n) {
    const int la = popcount(a.present | a.absent), lb = popcount(b.present | b.absent);
    if (la != lb)
        return la < lb;
    const int pa = popcount(a.present), pb = popcount(b.present);
    if (pa != pb)
        return pa < pb;
    if (a.present != b.present)
        return a.present < b.present;
    const std::uint64_t ea = all_positions(n) & ~(a.present | a.absent);
    const std::uint64_t eb = all_positions(n) & ~(b.present | b.absent);
    const std::uint64_t differ = ea ^ eb;
    if (differ == 0)
        return false;
    // Equal sizes: the set holding the lowest differing position comes first.
    return (ea & differ & (~differ + 1)) != 0;
}

// Pass by pass, each cube's partners (the cubes that differ from it in one
// fixed position) are looked up instead of searched for, so the work grows
// with the number of implicants times the number of conditions.
std::vector<crQM_Cube> crQM_qmPrimes(const std::vector<std::uint64_t>& on, unsigned n) {
    std::vector<crQM_Cube> primes;
    std::vector<std::uint64_t> level;
    const std::uint64_t configurations = std::uint64_t{1} << n;
    for (std::uint64_t i = 0; i < configurations; ++i)
        if (on_bit(on, i))
            level.push_back(key_of(i, 0));
    KeySet level_set, next_set;
    for (std::uint64_t k : level)
        level_set.insert(k);
    std::vector<std::uint64_t> next;
    while (!level.empty()) {
        next.clear();
        next_set.clear();
        for (std::uint64_t k : level) {
            const std::uint64_t values = k & 0xffffffffULL, free = k >> 32;
            bool combined = false;
            for (unsigned x = 0; x < n; ++x) {
                const std::uint64_t bit = std::uint64_t{1} << x;
                if (free & bit)
                    continue;
                if (!level_set.contains(key_of(values ^ bit, free)))
                    continue;
                combined = true;
                if (!(values & bit)) {
                    const std::uint64_t merged = key_of(values, free | bit);
                    if (next_set.insert(merged))
                        next.push_back(merged);
                }
            }
            if (!combined)
                primes.push_back(cube_of(values, free, n));
        }
        level.swap(next);
        std::swap(level_set, next_set);
    }
    sort_primes(primes, n);
    return primes;
}

namespace {

// Membership in the on-set: a bitmap over all configurations, or, where that
// would be large and the on-set is small, a hash set of its configurations.
class OnSet {
public:
    explicit OnSet(const std::vector<std::uint64_t>* bitmap) : bitmap(bitmap) {}
    explicit OnSet(const std::vector<std::uint64_t>& configurations) {
        for (std::uint64_t i : configurations)
            keys.insert(i);
    }
    bool contains(std::uint64_t i) const { return bitmap ? on_bit(*bitmap, i) : keys.contains(i); }

private:
    const std::vector<std::uint64_t>* bitmap = nullptr;
    KeySet keys;
};

// Whether every configuration of the cube (values outside `free`, anything in
// `free`) is in the on-set: by walking the cube's points or the points
// outside the on-set, whichever list is shorter (without the list of points
// outside, by walking the cube).
bool inside(const OnSet& on, const std::vector<std::uint64_t>* off, std::uint64_t values,
            std::uint64_t free) {
    const std::uint64_t base = values & ~free;
    const int dim = popcount(free);
    if (!off || (dim < 63 && (std::uint64_t{1} << dim) <= off->size())) {
        std::uint64_t s = 0;
        do {
            if (!on.contains(base | s))
                return false;
            s = (s - free) & free;
        } while (s != 0);
        return true;
    }
    const std::uint64_t fixed = ~free;
    for (std::uint64_t o : *off)
        if (((o ^ base) & fixed) == 0)
            return false;
    return true;
}

// The primes containing a target are the largest cubes around it inside the
// on-set: the free-position sets F around the target whose cube lies in the
// on-set form a family closed under taking subsets, and the primes are its
// maximal members. The family is walked level by level, each set generated
// once from the set without its highest added position. Stops once more than
// `cap` primes are found, setting *capped.
std::vector<crQM_Cube> covering_primes(const OnSet& on, const std::vector<std::uint64_t>* off,
                                       unsigned n, const std::vector<crQM_Cube>& targets,
                                       std::size_t cap, bool* capped) {
    const std::uint64_t all = all_positions(n);
    std::vector<crQM_Cube> primes;
    KeySet found;
    std::vector<std::uint64_t> level, next;
    KeySet next_set;
    *capped = false;
    for (const crQM_Cube& target : targets) {
        const std::uint64_t base_free = all & ~(target.present | target.absent);
        const std::uint64_t center = target.present;
        if (!inside(on, off, center, base_free))
            continue;
        level.assign(1, base_free);
        while (!level.empty()) {
            next.clear();
            next_set.clear();
            for (std::uint64_t f : level) {
                const std::uint64_t added = f & ~base_free;
                const unsigned from = added ? 64 - __builtin_clzll(added) : 0;
                for (unsigned x = from; x < n; ++x) {
                    const std::uint64_t bit = std::uint64_t{1} << x;
                    if (base_free & bit)
                        continue;
                    // The cube of f around the centre is inside; so is the
                    // wider one exactly when its other half is.
                    if (inside(on, off, center ^ bit, f)) {
                        next.push_back(f | bit);
                        next_set.insert(f | bit);
                    }
                }
            }
            for (std::uint64_t f : level) {
                bool maximal = true;
                for (unsigned x = 0; x < n && maximal; ++x) {
                    const std::uint64_t bit = std::uint64_t{1} << x;
                    if (!(f & bit) && next_set.contains(f | bit))
                        maximal = false;
                }
                if (maximal && found.insert(key_of(center & ~f, f))) {
                    if (primes.size() == cap) {
                        *capped = true;
                        return primes;
                    }
                    primes.push_back(cube_of(center, f, n));
                }
            }
            level.swap(next);
        }
    }
    sort_primes(primes, n);
    return primes;
}

} // namespace

std::vector<crQM_Cube> crQM_qmCoveringPrimes(const std::vector<std::uint64_t>& on, unsigned n,
                                             const std::vector<crQM_Cube>& targets) {
    const std::uint64_t configurations = std::uint64_t{1} << n;
    std::vector<std::uint64_t> off;
    for (std::uint64_t i = 0; i < configurations; ++i)
        if (!on_bit(on, i))
            off.push_back(i);
    bool capped = false;
    return covering_primes(OnSet(&on), &off, n, targets, SIZE_MAX, &capped);
}

std::vector<crQM_Cube> crQM_hsPrimes(const std::vector<std::uint64_t>& off, unsigned n,
                                     const std::vector<crQM_Cube>& targets, std::size_t cap,
                                     bool* capped) {
    std::vector<crQM_Cube> primes =
        hitting_sets_fast() ? hitting_sets_popcnt::hitting_set_primes(off, n, targets, cap, capped)
                            : hitting_sets_plain::hitting_set_primes(off, n, targets, cap, capped);
    if (!*capped)
        sort_primes(primes, n);
    return primes;
}

namespace {

// An error report in place of the solution.
void report_error(MinFun* mf, const std::string& text, unsigned char flag,
                  unsigned char* error_flag, Writer& w) {
    w.write(text).nl().nl();
    MinFun_mfPrintCrispInfo(mf, w);
    w.nl();
    *error_flag = flag;
}

// Every configuration of a row, its don't-care positions taken both ways.
template <typename Each> void each_configuration(const Row* row, Each&& each) {
    const std::uint64_t dc = row->dontcare;
    std::uint64_t s = 0;
    do {
        each(row->present | s);
        s = (s - dc) & dc;
    } while (s != 0);
}

} // namespace

namespace {

// What a minimisation searches its primes from: the configurations of the
// on-set and of the off-set, and the rows of matrix 1 as targets.
struct SearchInputs {
    bool remainders_on = false;
    std::vector<std::uint64_t> on_list;
    std::vector<std::uint64_t> off_list;
    std::uint64_t cell_count = 0;
    std::uint64_t configurations = 0;
    std::vector<crQM_Cube> targets;
};

SearchInputs search_inputs(MinFun* mf) {
    SearchInputs in;
    TTable* tt = mf->tt;
    in.configurations = TTable_ttRetMaxRows(tt);
    const std::uint64_t on_codes = MinFun_mfRetMat(mf, 1) | MinFun_mfRetMat(mf, 2);
    in.remainders_on = crSetLib_crIn(on_codes, TTABLE_OUTL);

    // The rows of the on-set and the other rows. A configuration that rows
    // of both kinds take (through don't-care positions) is in the on-set.
    // With the remainders in the on-set, it is every configuration but the
    // off-set ones; else it is just the configurations of its rows. Either
    // way only the rows are walked, never all configurations.
    KeySet on_keys;
    for (Row* row = TTable_ttGetHeadP(tt); row; row = TTable_ttRetNextP(row))
        if (crSetLib_crIn(on_codes, TTable_ttRetRowOut(row)))
            each_configuration(row, [&](std::uint64_t i) {
                if (on_keys.insert(i))
                    in.on_list.push_back(i);
            });
    if (in.remainders_on) {
        KeySet off_keys;
        for (Row* row = TTable_ttGetHeadP(tt); row; row = TTable_ttRetNextP(row))
            if (!crSetLib_crIn(on_codes, TTable_ttRetRowOut(row)))
                each_configuration(row, [&](std::uint64_t i) {
                    if (!on_keys.contains(i) && off_keys.insert(i))
                        in.off_list.push_back(i);
                });
    }
    in.cell_count =
        in.remainders_on ? in.configurations - in.off_list.size() : in.on_list.size();

    // Only the primes containing a row of matrix 1 can enter the solution or
    // the chart; with no such row there is nothing to explain, and the
    // solution stays empty.
    const std::uint64_t mat1 = MinFun_mfRetMat(mf, 1);
    for (Row* row = TTable_ttGetHeadP(tt); row; row = TTable_ttRetNextP(row))
        if (crSetLib_crIn(mat1, TTable_ttRetRowOut(row)))
            in.targets.push_back({TTable_ttRetRow1(row), TTable_ttRetRow0(row)});
    return in;
}

// Whether a run over `in` gets to the search: no error stops it first and
// it has rows to explain.
bool searches(const SearchInputs& in) {
    return in.cell_count != 0 && in.cell_count <= in.configurations - 1 && !in.targets.empty();
}

bool same_cubes(const std::vector<crQM_Cube>& a, const std::vector<crQM_Cube>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const crQM_Cube& x, const crQM_Cube& y) {
                          return x.present == y.present && x.absent == y.absent;
                      });
}

} // namespace

bool crQM_mfSearchPrimes(MinFun* mf, crQM_KnownPrimes& known) {
    known = crQM_KnownPrimes();
    SearchInputs in = search_inputs(mf);
    if (!in.remainders_on || !searches(in))
        return false;
    std::sort(in.off_list.begin(), in.off_list.end());
    known.n = static_cast<unsigned>(mf->tt->condition_names.size());
    known.cap = mf->prime_cap;
    known.primes = crQM_hsPrimes(in.off_list, known.n, in.targets, known.cap, &known.capped);
    known.off = std::move(in.off_list);
    known.targets = std::move(in.targets);
    known.filled = true;
    return known.capped;
}

void crQM_mfQM(MinFun* mf, unsigned char* error_flag, Writer& w) {
    MinFun_mfDeleteSol(mf);
    MinFun_mfSetAlgo(mf, "Quine-McCluskey");
    *error_flag = 0;
    const unsigned n = static_cast<unsigned>(mf->tt->condition_names.size());
    SearchInputs in = search_inputs(mf);
    if (in.cell_count == 0)
        return report_error(mf, "*** ERROR(Quine-McCluskey): The 1 Matrix is Empty. ***", 1,
                            error_flag, w);
    if (in.cell_count > in.configurations - 1)
        return report_error(
            mf, "*** ERROR(Quine-McCluskey): The 1 Matrix Contains All Configurations. ***", 1,
            error_flag, w);
    if (in.targets.empty())
        return;

    bool capped = false;
    std::vector<crQM_Cube> primes;
    if (in.remainders_on) {
        std::sort(in.off_list.begin(), in.off_list.end());
        crQM_KnownPrimes* known = mf->known_primes;
        if (known && known->filled && known->n == n && known->cap == mf->prime_cap &&
            known->off == in.off_list && same_cubes(known->targets, in.targets)) {
            primes = std::move(known->primes);
            capped = known->capped;
            *known = crQM_KnownPrimes();
        } else {
            primes = crQM_hsPrimes(in.off_list, n, in.targets, mf->prime_cap, &capped);
        }
    } else {
        std::sort(in.on_list.begin(), in.on_list.end());
        primes = covering_primes(OnSet(in.on_list), nullptr, n, in.targets, mf->prime_cap,
                                 &capped);
    }
    if (capped)
        return report_error(mf,
                            "*** ERROR(Quine-McCluskey): Too Many Prime Implicants (stopped at " +
                                std::to_string(mf->prime_cap) + "); Use Fewer Conditions. ***",
                            CRQM_TOO_MANY_PRIMES, error_flag, w);

    for (const crQM_Cube& p : primes) {
        const std::uint64_t literals = popcount(p.present) + popcount(p.absent);
        if (literals == 0)
            continue;
        auto* term = new MinFunTerm;
        term->present = p.present;
        term->absent = p.absent;
        term->literals = literals;
        MinFun_mfAddToSol(mf, term);
    }
    mf->sol_primes = true;
}
