// The figures of a whole solution, term by term and for the union of its
// terms, and the case lists of its terms, for large numbers of cases.
//
// Every figure is a single-precision sum over the cases in case order, and
// must stay bit for bit what the per-case arithmetic of calc_min and
// calc_max gives (reports print six digits, and ties between terms decide
// what users read). So the values summed and the order they are summed in
// are kept exactly; what changes is the layout: each term's membership is
// computed once per block of cases, as the minimum over the term's literal
// columns taken in condition order (min is exact, so this is the very value
// the per-case loop finds), and all sums are taken from that block.
#include "engine/term.h"
#include "truthtable/literalmins.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Cases per block: the block of every literal column a term reads stays in
// the cache while the block's terms are worked through.
constexpr std::size_t block = LiteralMins::block;
// Sums of this many terms are accumulated side by side, so that their
// additions overlap; each term's own sum still runs in case order.
constexpr std::size_t lanes = 4;

inline float min3(float x, float y, float ny) {
    return std::min(std::min(x, y), ny);
}

// The columns a term's membership is the minimum of, in condition order:
// the condition's values where it stands plainly, 1 - x where negated.
struct LiteralColumns {
    std::vector<std::vector<const float*>> of_term;
    std::vector<std::vector<float>> absent; // 1 - x per condition, made when needed

    LiteralColumns(const std::vector<Term>& terms, const std::vector<std::vector<float>>& source,
                   std::size_t cases)
        : of_term(terms.size()), absent(source.size()) {
        for (std::size_t t = 0; t < terms.size(); ++t) {
            const std::vector<int>& values = terms[t].values;
            for (std::size_t j = 0; j < values.size() && j < source.size(); ++j) {
                if (values[j] == 1) {
                    of_term[t].push_back(source[j].data());
                } else if (values[j] == 0) {
                    if (absent[j].empty()) {
                        absent[j].resize(cases);
                        for (std::size_t c = 0; c < cases; ++c)
                            absent[j][c] = 1.0f - source[j][c];
                    }
                    of_term[t].push_back(absent[j].data());
                }
            }
        }
    }
};

// Memberships of cases [first, first + count) in a term, into x.
void term_memberships(const std::vector<const float*>& literals, std::size_t first,
                      std::size_t count, float* __restrict x) {
    std::fill(x, x + count, 2.0f);
    for (const float* column : literals) {
        const float* __restrict literal = column + first;
        std::size_t c = 0;
        for (; c + 4 <= count; c += 4)
            for (std::size_t s = 0; s < 4; ++s)
                x[c + s] = std::min(x[c + s], literal[c + s]);
        for (; c < count; ++c)
            x[c] = std::min(x[c], literal[c]);
    }
}

// The per-term sums over one block for `lanes` terms side by side, each
// continuing from its running total. A further per-term sum (one more
// accumulator and one line in the loop) goes here.
template <bool with_xyny>
void accumulate_terms(const float* const (&x)[lanes], const float* y, const float* ny,
                      std::size_t count, float (&sum_x)[lanes], float (&sum_xy)[lanes],
                      float (&sum_xyny)[lanes]) {
    float sx[lanes], sxy[lanes], sxyny[lanes];
    for (std::size_t l = 0; l < lanes; ++l) {
        sx[l] = sum_x[l];
        sxy[l] = sum_xy[l];
        sxyny[l] = sum_xyny[l];
    }
    std::size_t c = 0;
#if defined(__SSE2__)
    static_assert(lanes == 4, "the terms go four to a vector");
    __m128 vx = _mm_loadu_ps(sx), vxy = _mm_loadu_ps(sxy), vxyny = _mm_loadu_ps(sxyny);
    for (; c < count; ++c) {
        const __m128 m = _mm_setr_ps(x[0][c], x[1][c], x[2][c], x[3][c]);
        // minps(a, b) is a where a < b, else b: std::min(b, a).
        const __m128 my = _mm_min_ps(_mm_set1_ps(y[c]), m);
        vx = _mm_add_ps(vx, m);
        vxy = _mm_add_ps(vxy, my);
        if (with_xyny)
            vxyny = _mm_add_ps(vxyny, _mm_min_ps(_mm_set1_ps(ny[c]), my));
    }
    _mm_storeu_ps(sx, vx);
    _mm_storeu_ps(sxy, vxy);
    _mm_storeu_ps(sxyny, vxyny);
#endif
    for (; c < count; ++c) {
        const float yc = y[c];
        const float nyc = ny[c];
        for (std::size_t l = 0; l < lanes; ++l) {
            const float m = x[l][c];
            sx[l] += m;
            sxy[l] += std::min(m, yc);
            if (with_xyny)
                sxyny[l] += min3(m, yc, nyc);
        }
    }
    for (std::size_t l = 0; l < lanes; ++l) {
        sum_x[l] = sx[l];
        sum_xy[l] = sxy[l];
        sum_xyny[l] = sxyny[l];
    }
}

} // namespace

TruthTable::SolutionSums TruthTable::calc_solution(const std::vector<Term>& terms,
                                                   bool with_unique, bool with_xyny) const {
    const std::size_t t_count = terms.size();
    const std::size_t cases = case_count();
    const std::vector<std::vector<float>>& source = analytic_induction ? columns : conditions;

    // Equal terms form one group: the union without a term leaves out every
    // term equal to it, as calc_max's exclusion does. Groups are numbered in
    // the order of their first term.
    std::vector<std::size_t> group(t_count);
    std::vector<bool> first_of_group(t_count, false);
    std::map<std::vector<int>, std::size_t> group_of;
    for (std::size_t t = 0; t < t_count; ++t) {
        const auto found = group_of.emplace(terms[t].values, group_of.size());
        first_of_group[t] = found.second;
        group[t] = found.first->second;
    }
    const std::size_t g_count = group_of.size();
    const std::uint32_t no_group = static_cast<std::uint32_t>(g_count);

    // Up to 64 conditions, the terms' memberships come from literal
    // minimums shared between terms; beyond, each term's from its columns.
    const bool shared = source.size() <= LiteralMins::max_conditions;
    std::vector<LiteralMins::Pattern> patterns(shared ? t_count : 0);
    for (std::size_t t = 0; t < patterns.size(); ++t)
        for (std::size_t j = 0; j < terms[t].values.size() && j < source.size(); ++j) {
            if (terms[t].values[j] == 1)
                patterns[t].present |= std::uint64_t(1) << j;
            else if (terms[t].values[j] == 0)
                patterns[t].absent |= std::uint64_t(1) << j;
        }
    const LiteralColumns literals(shared ? std::vector<Term>() : terms, source, cases);
    LiteralMins mins(patterns, source, cases);
    std::vector<float> y(cases), ny(cases);
    for (std::size_t c = 0; c < cases; ++c) {
        y[c] = outcome_of(c);
        ny[c] = 1.0f - y[c];
    }

    SolutionSums s;
    s.sum_x.assign(t_count, 0.0f);
    s.sum_xy.assign(t_count, 0.0f);
    s.sum_xyny.assign(with_xyny ? t_count : 0, 0.0f);

    // Per case of a block, the largest membership over the groups and the
    // largest over the groups other than its group: the union without any
    // one group is one of the two. Comparisons as std::max makes them, from
    // 0 and in group order, so a NaN never wins and the first of equal
    // values stays, as in calc_max.
    std::vector<float> best(block), second(block);
    std::vector<std::uint32_t> best_group(block);
    // Over all cases, for the union without each group: the summand of the
    // whole union, the summand without the best group, the best group and
    // the whole union's running sum before the case.
    std::vector<float> with_best, without_best, all_before;
    std::vector<std::uint32_t> best_of_case;
    if (with_unique) {
        with_best.resize(cases);
        without_best.resize(cases);
        all_before.resize(cases);
        best_of_case.resize(cases);
    }

    std::vector<float> memberships(lanes * block);
    const std::vector<float> unused(block, 0.0f);
    for (std::size_t first = 0; first < cases; first += block) {
        const std::size_t count = std::min(block, cases - first);
        std::fill(best.begin(), best.begin() + count, 0.0f);
        std::fill(second.begin(), second.begin() + count, 0.0f);
        std::fill(best_group.begin(), best_group.begin() + count, no_group);
        if (shared)
            mins.load_block(first, count);
        for (std::size_t t0 = 0; t0 < t_count; t0 += lanes) {
            const float* x[lanes];
            float sum_x[lanes] = {}, sum_xy[lanes] = {}, sum_xyny[lanes] = {};
            for (std::size_t l = 0; l < lanes; ++l) {
                const std::size_t t = t0 + l;
                if (t >= t_count) {
                    x[l] = unused.data();
                    continue;
                }
                float* scratch = memberships.data() + l * block;
                if (shared)
                    x[l] = mins.membership(t, scratch);
                else
                    term_memberships(literals.of_term[t], first, count, scratch);
                const float* m = shared ? x[l] : scratch;
                x[l] = m;
                sum_x[l] = s.sum_x[t];
                sum_xy[l] = s.sum_xy[t];
                if (with_xyny)
                    sum_xyny[l] = s.sum_xyny[t];
                if (!first_of_group[t])
                    continue;
                const std::uint32_t g = static_cast<std::uint32_t>(group[t]);
                std::size_t c = 0;
#if defined(__SSE2__)
                // The comparisons below, four cases at a time, as selections.
                const __m128i vg = _mm_set1_epi32(static_cast<int>(g));
                for (; c + 4 <= count; c += 4) {
                    const __m128 v = _mm_loadu_ps(m + c);
                    const __m128 b = _mm_loadu_ps(best.data() + c);
                    const __m128 s2 = _mm_loadu_ps(second.data() + c);
                    const __m128i bg =
                        _mm_loadu_si128(reinterpret_cast<const __m128i*>(best_group.data() + c));
                    const __m128 above_best = _mm_cmplt_ps(b, v);
                    const __m128 above_second = _mm_cmplt_ps(s2, v);
                    const __m128 kept_second = _mm_or_ps(_mm_and_ps(above_second, v),
                                                         _mm_andnot_ps(above_second, s2));
                    _mm_storeu_ps(second.data() + c, _mm_or_ps(_mm_and_ps(above_best, b),
                                                               _mm_andnot_ps(above_best, kept_second)));
                    _mm_storeu_ps(best.data() + c, _mm_or_ps(_mm_and_ps(above_best, v),
                                                             _mm_andnot_ps(above_best, b)));
                    const __m128i take = _mm_castps_si128(above_best);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(best_group.data() + c),
                                     _mm_or_si128(_mm_and_si128(take, vg), _mm_andnot_si128(take, bg)));
                }
#endif
                for (; c < count; ++c) {
                    const float v = m[c];
                    if (best[c] < v) {
                        second[c] = best[c];
                        best[c] = v;
                        best_group[c] = g;
                    } else if (second[c] < v) {
                        second[c] = v;
                    }
                }
            }
            if (with_xyny)
                accumulate_terms<true>(x, y.data() + first, ny.data() + first, count, sum_x,
                                       sum_xy, sum_xyny);
            else
                accumulate_terms<false>(x, y.data() + first, ny.data() + first, count, sum_x,
                                        sum_xy, sum_xyny);
            for (std::size_t l = 0; l < lanes && t0 + l < t_count; ++l) {
                s.sum_x[t0 + l] = sum_x[l];
                s.sum_xy[t0 + l] = sum_xy[l];
                if (with_xyny)
                    s.sum_xyny[t0 + l] = sum_xyny[l];
            }
        }
        for (std::size_t c = 0; c < count; ++c) {
            const float m = best[c];
            const float yc = y[first + c];
            if (with_unique) {
                all_before[first + c] = s.all_xy;
                with_best[first + c] = std::min(m, yc);
                without_best[first + c] = std::min(second[c], yc);
                best_of_case[first + c] = best_group[c];
            }
            s.all_xy += std::min(m, yc);
            if (with_xyny)
                s.all_xyny += min3(m, yc, ny[first + c]);
            s.all_x += m;
        }
    }
    if (!with_unique)
        return s;

    // The union without group g adds the whole union's summands except at
    // the cases where g is the best group. Up to the first such case its
    // running sum is the whole union's, so it starts from there; a group
    // that is never the best one leaves the whole union's sum as it is.
    std::vector<std::size_t> first_best(g_count, cases);
    for (std::size_t c = cases; c-- > 0;)
        if (best_of_case[c] != no_group)
            first_best[best_of_case[c]] = c;
    std::vector<float> group_without(g_count, s.all_xy);
    std::vector<std::uint32_t> order;
    for (std::size_t g = 0; g < g_count; ++g)
        if (first_best[g] < cases)
            order.push_back(static_cast<std::uint32_t>(g));
    std::sort(order.begin(), order.end(), [&first_best](std::uint32_t a, std::uint32_t b) {
        return first_best[a] < first_best[b];
    });
    for (std::size_t i0 = 0; i0 < order.size(); i0 += lanes) {
        // Lanes past the end follow a group number no case has.
        std::uint32_t g[lanes];
        for (std::size_t l = 0; l < lanes; ++l)
            g[l] = i0 + l < order.size() ? order[i0 + l] : no_group + 1;
        const std::size_t start = first_best[order[i0]];
        float sum[lanes];
        for (std::size_t l = 0; l < lanes; ++l)
            sum[l] = all_before[start];
        for (std::size_t c = start; c < cases; ++c) {
            const std::uint32_t b = best_of_case[c];
            const float with = with_best[c];
            const float without = without_best[c];
            for (std::size_t l = 0; l < lanes; ++l)
                sum[l] += b == g[l] ? without : with;
        }
        for (std::size_t l = 0; l < lanes && i0 + l < order.size(); ++l)
            group_without[g[l]] = sum[l];
    }
    s.without_xy.resize(t_count);
    for (std::size_t t = 0; t < t_count; ++t)
        s.without_xy[t] = group_without[group[t]];
    return s;
}

namespace {

// Which literals a case is above 0.5 in: bit j of `present` when condition
// j's value is, bit j of `absent` when 1 - value is. A value that is not a
// number drops out of the minimum, so it counts as both.
struct CaseKey {
    std::uint64_t present = 0, absent = 0;
    bool operator==(const CaseKey& o) const { return present == o.present && absent == o.absent; }
};

struct CaseKeyHash {
    std::size_t operator()(const CaseKey& k) const {
        return std::hash<std::uint64_t>()(k.present * 0x9e3779b97f4a7c15ULL ^ k.absent);
    }
};

} // namespace

std::vector<std::vector<CoveredCase>>
TruthTable::covered_cases(const std::vector<Term>& terms) const {
    std::vector<std::vector<CoveredCase>> covered(terms.size());
    const std::size_t cases = case_count();
    const std::vector<std::vector<float>>& source = analytic_induction ? columns : conditions;
    std::size_t k = 0;
    for (const Term& t : terms)
        k = std::max(k, t.values.size());
    k = std::min(k, source.size());

    // A case's membership in a term is above 0.5 exactly when each of the
    // term's literals is above 0.5 or not a number, so the cases with the
    // same key are covered by the same terms. Most cases share the key of
    // their configuration with many others.
    std::vector<std::vector<std::size_t>> cases_of_key;
    std::vector<CaseKey> keys;
    const bool by_key = k <= 64;
    if (by_key) {
        std::unordered_map<CaseKey, std::size_t, CaseKeyHash> key_index;
        for (std::size_t c = 0; c < cases; ++c) {
            CaseKey key;
            for (std::size_t j = 0; j < k; ++j) {
                const float v = source[j][c];
                const bool nan = v != v;
                if (v > 0.5f || nan)
                    key.present |= std::uint64_t(1) << j;
                if (1.0f - v > 0.5f || nan)
                    key.absent |= std::uint64_t(1) << j;
            }
            const auto found = key_index.emplace(key, keys.size());
            if (found.second) {
                keys.push_back(key);
                cases_of_key.emplace_back();
            }
            cases_of_key[found.first->second].push_back(c);
        }
    }

    struct Literal {
        const float* column;
        bool negated;
    };
    std::vector<Literal> literals;
    std::vector<std::size_t> candidates;
    // The cases of several keys are put back in case order through a bit
    // per case, cleared again as it is read.
    std::vector<std::uint64_t> marks(by_key ? (cases + 63) / 64 : 0, 0);
    for (std::size_t t = 0; t < terms.size(); ++t) {
        candidates.clear();
        if (by_key) {
            CaseKey wanted;
            for (std::size_t j = 0; j < terms[t].values.size() && j < k; ++j) {
                if (terms[t].values[j] == 1)
                    wanted.present |= std::uint64_t(1) << j;
                else if (terms[t].values[j] == 0)
                    wanted.absent |= std::uint64_t(1) << j;
            }
            std::size_t matched = 0;
            for (std::size_t r = 0; r < keys.size(); ++r) {
                if ((keys[r].present & wanted.present) != wanted.present ||
                    (keys[r].absent & wanted.absent) != wanted.absent)
                    continue;
                candidates.insert(candidates.end(), cases_of_key[r].begin(),
                                  cases_of_key[r].end());
                ++matched;
            }
            if (matched > 1) {
                for (std::size_t c : candidates)
                    marks[c / 64] |= std::uint64_t(1) << (c % 64);
                candidates.clear();
                for (std::size_t w = 0; w < marks.size(); ++w) {
                    for (std::uint64_t bits = marks[w]; bits; bits &= bits - 1)
                        candidates.push_back(w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
                    marks[w] = 0;
                }
            }
        } else {
            for (std::size_t c = 0; c < cases; ++c)
                candidates.push_back(c);
        }
        // The term's literal columns in condition order, for membership()'s
        // minimum without its lookups per literal.
        literals.clear();
        for (std::size_t j = 0; j < terms[t].values.size(); ++j)
            if (terms[t].values[j] == 1 || terms[t].values[j] == 0)
                literals.push_back({source[j].data(), terms[t].values[j] == 0});
        for (std::size_t c : candidates) {
            float m = 2.0f;
            for (const Literal& l : literals)
                m = std::min(m, l.negated ? 1.0f - l.column[c] : l.column[c]);
            // As calc_max gives it for the term alone.
            const float x = std::max(0.0f, m);
            if (x > 0.5f)
                covered[t].push_back({c, x});
        }
    }
    return covered;
}
