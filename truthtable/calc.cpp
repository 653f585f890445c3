// The truth table calculation: removing cases with missing values, the
// configuration rows with their counts and sums, and the membership
// arithmetic that the solution reports reuse. Everything is single precision;
// a case belongs to a configuration when its membership is strictly above 0.5.
#include "engine/term.h"
#include "truthtable/literalmins.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr float missing = 99.0f;

// min(X, Y, 1 - Y), composed the same way wherever it is summed.
inline float min3(float x, float y, float ny) {
    return std::min(std::min(x, y), ny);
}

// Adds the memberships x[l][0..count) of `used` rows (lanes past them are
// ignored) to the rows' sums, case after case, each sum exactly as
// `sum += m`, `sum += std::min(m, y)` and so on would in a loop of its own.
template <std::size_t lanes>
void add_row_sums(const float* const (&x)[lanes], const float* y, const float* ny,
                  std::size_t count, CALC_DATA* rows, std::size_t used) {
    float sx[lanes] = {}, sxy[lanes] = {}, sxny[lanes] = {}, sxyny[lanes] = {};
    for (std::size_t l = 0; l < used; ++l) {
        sx[l] = rows[l].sum_x;
        sxy[l] = rows[l].sum_xy;
        sxny[l] = rows[l].sum_xny;
        sxyny[l] = rows[l].sum_xyny;
    }
#if defined(__SSE2__)
    static_assert(lanes % 4 == 0, "rows go four to a vector");
    constexpr std::size_t vectors = lanes / 4;
    __m128 vx[vectors], vxy[vectors], vxny[vectors], vxyny[vectors];
    for (std::size_t v = 0; v < vectors; ++v) {
        vx[v] = _mm_loadu_ps(sx + 4 * v);
        vxy[v] = _mm_loadu_ps(sxy + 4 * v);
        vxny[v] = _mm_loadu_ps(sxny + 4 * v);
        vxyny[v] = _mm_loadu_ps(sxyny + 4 * v);
    }
    for (std::size_t c = 0; c < count; ++c) {
        const __m128 vy = _mm_set1_ps(y[c]);
        const __m128 vny = _mm_set1_ps(ny[c]);
        for (std::size_t v = 0; v < vectors; ++v) {
            const float* const* p = x + 4 * v;
            const __m128 m = _mm_setr_ps(p[0][c], p[1][c], p[2][c], p[3][c]);
            // minps(a, b) is a where a < b, else b: std::min(b, a).
            const __m128 my = _mm_min_ps(vy, m);
            vx[v] = _mm_add_ps(vx[v], m);
            vxy[v] = _mm_add_ps(vxy[v], my);
            vxny[v] = _mm_add_ps(vxny[v], _mm_min_ps(vny, m));
            vxyny[v] = _mm_add_ps(vxyny[v], _mm_min_ps(vny, my));
        }
    }
    for (std::size_t v = 0; v < vectors; ++v) {
        _mm_storeu_ps(sx + 4 * v, vx[v]);
        _mm_storeu_ps(sxy + 4 * v, vxy[v]);
        _mm_storeu_ps(sxny + 4 * v, vxny[v]);
        _mm_storeu_ps(sxyny + 4 * v, vxyny[v]);
    }
#else
    for (std::size_t c = 0; c < count; ++c)
        for (std::size_t l = 0; l < lanes; ++l) {
            const float m = x[l][c];
            sx[l] += m;
            sxy[l] += std::min(m, y[c]);
            sxny[l] += std::min(m, ny[c]);
            sxyny[l] += min3(m, y[c], ny[c]);
        }
#endif
    for (std::size_t l = 0; l < used; ++l) {
        rows[l].sum_x = sx[l];
        rows[l].sum_xy = sxy[l];
        rows[l].sum_xny = sxny[l];
        rows[l].sum_xyny = sxyny[l];
    }
}

} // namespace

RowConsistency row_consistency(const CALC_DATA& row) {
    RowConsistency f;
    if (row.sum_x == 0 || row.nexist == 0)
        return f;
    f.has_raw = true;
    f.raw = row.sum_xy / row.sum_x;
    const float c = row.sum_xyny / row.sum_x;
    const float pri = (f.raw - c) / (1 - c);
    if (row.sum_x - row.sum_xyny == 0)
        return f;
    const float q = (row.sum_xny - row.sum_xyny) / (row.sum_x - row.sum_xyny) + pri;
    if (q == 0)
        return f;
    f.has_pri = f.has_sym = true;
    f.pri = pri;
    f.sym = pri / q;
    return f;
}

bool compare_nexist_and_combination_descending(const CALC_DATA& a, const CALC_DATA& b) {
    return a.nexist > b.nexist || (a.nexist == b.nexist && a.combination < b.combination);
}

float TruthTable::value(unsigned long j, unsigned long c) const {
    return analytic_induction ? columns[j][c] : conditions[j][c];
}

float TruthTable::outcome_of(unsigned long c) const {
    return analytic_induction ? 1.0f : outcome[c];
}

float TruthTable::membership(const Term& term, unsigned long c) const {
    float x = 2.0f;
    for (std::vector<int>::size_type j = 0; j < term.values.size(); ++j) {
        if (term.values[j] == 1)
            x = std::min(x, value(j, c));
        else if (term.values[j] == 0)
            x = std::min(x, 1.0f - value(j, c));
    }
    return x;
}

unsigned long TruthTable::case_count() const {
    if (analytic_induction)
        return columns.empty() ? 0 : columns[0].size();
    return conditions.empty() ? 0 : conditions[0].size();
}

namespace {

// A membership with two decimals and a point whatever the user's locale:
// the application sets the locale from the environment, and the C library's
// "%.2f" would then write "0,83" on many desktops. Rounds as "%.2f" does.
std::string two_decimals(float value) {
    char digits[64];
    const std::to_chars_result end = std::to_chars(
        digits, digits + sizeof digits, static_cast<double>(value), std::chars_format::fixed, 2);
    return std::string(digits, end.ptr);
}

} // namespace

void TruthTable::add_label(const StringData& sd, unsigned long c, float x, float y,
                           std::vector<std::string>& cases) const {
    const std::string outcome = analytic_induction ? std::string("1.0") : two_decimals(y);
    cases.push_back(sd.label(c) + " (" + two_decimals(x) + "," + outcome + ")");
}

// ------------------------------------------------------------------ cleaning

namespace {

// Erases the entries of the cases flagged in `drop` from one case vector,
// keeping the order of the others.
template <typename T> void erase_cases(std::vector<T>& values, const std::vector<bool>& drop) {
    typename std::vector<T>::size_type kept = 0;
    for (typename std::vector<T>::size_type c = 0; c < values.size(); ++c)
        if (c >= drop.size() || !drop[c]) {
            if (kept != c)
                values[kept] = std::move(values[c]);
            ++kept;
        }
    values.resize(kept);
}

} // namespace

void TruthTable::clean_conditions(StringData* sd) {
    // Marking first and erasing afterwards gives the same result as erasing
    // case by case during the walk, in linear time.
    const std::vector<bool>::size_type n = conditions.empty() ? 0 : conditions[0].size();
    std::vector<bool> drop(n, false);
    // Cases lacking each variable, the outcome first.
    std::vector<unsigned long> lacking(conditions.size() + 1, 0);
    for (std::vector<bool>::size_type c = 0; c < n; ++c) {
        bool is_missing = c < outcome.size() && outcome[c] == missing;
        lacking[0] += is_missing ? 1 : 0;
        for (std::size_t j = 0; j < conditions.size(); ++j)
            if (c < conditions[j].size() && conditions[j][c] == missing) {
                ++lacking[j + 1];
                is_missing = true;
            }
        if (!is_missing)
            continue;
        drop[c] = true;
        ++cases_left_out;
        if (c < outcome.size())
            outcome_sum -= outcome[c];
    }
    for (std::size_t j = 0; j < lacking.size(); ++j)
        if (lacking[j] > 0)
            missing_counts.emplace_back(j == 0 ? outcome_name : condition_names[j - 1],
                                        lacking[j]);
    for (std::vector<float>& condition : conditions)
        erase_cases(condition, drop);
    erase_cases(outcome, drop);
    if (sd)
        for (std::vector<std::string>& list : sd->lists)
            erase_cases(list, drop);
}

void TruthTable::clean_data(std::vector<unsigned long>& idx) {
    const std::vector<bool>::size_type n = idx.empty() ? 0 : columns[idx[0]].size();
    std::vector<bool> drop(n, false);
    for (std::vector<bool>::size_type c = 0; c < n; ++c) {
        bool is_missing = c < outcome.size() && outcome[c] == missing;
        for (unsigned long i : idx)
            is_missing = is_missing || (c < columns[i].size() && columns[i][c] == missing);
        if (!is_missing)
            continue;
        drop[c] = true;
        ++cases_left_out;
        if (c < outcome.size())
            outcome_sum -= outcome[c];
    }
    for (unsigned long i : idx)
        erase_cases(columns[i], drop);
    erase_cases(outcome, drop);
}

// --------------------------------------------------------------- calculation

float TruthTable::set_coincidence(std::vector<bool> negated) {
    const std::vector<bool>::size_type n = conditions.empty() ? 0 : conditions[0].size();
    std::vector<bool> drop(n, false);
    for (std::vector<bool>::size_type c = 0; c < n; ++c)
        for (const std::vector<float>& condition : conditions)
            drop[c] = drop[c] || (c < condition.size() && condition[c] == missing);
    for (std::vector<float>& condition : conditions)
        erase_cases(condition, drop);

    float sum_min = 0, sum_max = 0;
    const std::vector<float>::size_type cases = conditions.empty() ? 0 : conditions[0].size();
    for (std::vector<float>::size_type c = 0; c < cases; ++c) {
        float smallest = 0, largest = 0;
        for (std::vector<float>::size_type j = 0; j < conditions.size(); ++j) {
            const float v = j < negated.size() && negated[j] ? 1.0f - conditions[j][c]
                                                             : conditions[j][c];
            smallest = j == 0 ? v : std::min(smallest, v);
            largest = j == 0 ? v : std::max(largest, v);
        }
        sum_min += smallest;
        sum_max += largest;
    }
    return sum_min / sum_max;
}

void TruthTable::calc(StringData* sd) {
    calc(sd, Progress());
}

bool TruthTable::calc(StringData* sd, const Progress& progress) {
    const unsigned long k = conditions.size();
    nrows = static_cast<int64_t>(1 << k);
    const std::vector<float>::size_type configurations = static_cast<std::size_t>(nrows);
    rows.assign(configurations, CALC_DATA());
    for (std::size_t r = 0; r < configurations; ++r)
        rows[r].combination = static_cast<int32_t>(r);
    const unsigned long n = conditions.empty() ? 0 : conditions[0].size();
    const bool labels = sd && !sd->lists.empty();

    // Cases are the outer loop, configurations the inner one, so that each
    // row's sums are accumulated in case order exactly as calc_min does it.
    // The memberships of one case in all configurations come from doubling:
    // the minimum over conditions 0..j-1 is shared by both configurations
    // that differ only in condition j, and the mins are taken in the same
    // order as in calc_min, so every membership is bit for bit the same.
    std::vector<float> x(configurations), sum_x(configurations), sum_xy(configurations),
        sum_xny(configurations), sum_xyny(configurations);
    for (unsigned long c = 0; c < n; ++c) {
        if (progress && !progress(c, n))
            return false;
        x[0] = 2.0f;
        std::size_t filled = 1;
        // Without a NaN value a case can have a membership above 0.5 only in
        // the configuration that takes each condition as present exactly when
        // its value is above 0.5: every other one holds a literal of at most 0.5.
        std::size_t candidate = 0;
        bool unordered = false;
        for (unsigned long j = 0; j < k; ++j) {
            const float v = value(j, c);
            const float nv = 1.0f - v;
            for (std::size_t s = 0; s < filled; ++s) {
                const float prefix = x[s];
                x[s + filled] = std::min(prefix, v);
                x[s] = std::min(prefix, nv);
            }
            filled *= 2;
            if (v > 0.5f)
                candidate |= std::size_t(1) << j;
            unordered = unordered || v != v;
        }
        const float y = outcome_of(c);
        const float ny = 1.0f - y;
        for (std::size_t r = 0; r < configurations; ++r) {
            const float m = x[r];
            sum_x[r] += m;
            sum_xy[r] += std::min(m, y);
            sum_xny[r] += std::min(m, ny);
            sum_xyny[r] += min3(m, y, ny);
        }
        const std::size_t first = unordered ? 0 : candidate;
        const std::size_t last = unordered ? configurations : candidate + 1;
        for (std::size_t r = first; r < last; ++r) {
            if (!(x[r] > 0.5f))
                continue;
            ++rows[r].nexist;
            if (labels)
                add_label(*sd, c, x[r], y, rows[r].cases);
        }
    }
    for (std::size_t r = 0; r < configurations; ++r) {
        rows[r].sum_x = sum_x[r];
        rows[r].sum_xy = sum_xy[r];
        rows[r].sum_xny = sum_xny[r];
        rows[r].sum_xyny = sum_xyny[r];
    }
    return true;
}

void TruthTable::calc_observed(StringData* sd) {
    const unsigned long k = conditions.size();
    const unsigned long n = conditions.empty() ? 0 : conditions[0].size();
    rows.clear();

    // A case's membership in a configuration is the minimum over its
    // literals, so it is above 0.5 only where each condition is taken present
    // exactly when its value is above 0.5; a value of exactly 0.5 leaves it
    // in no row. A value that is not a number drops out of every minimum (as
    // in calc), so such a case is tried in both halves of that condition.
    auto each_row_of_case = [this, k](unsigned long c, auto&& each) {
        std::uint32_t candidate = 0, either = 0;
        for (unsigned long j = 0; j < k; ++j) {
            const float v = value(j, c);
            if (v != v)
                either |= std::uint32_t(1) << j;
            else if (v > 0.5f)
                candidate |= std::uint32_t(1) << j;
            else if (!(v < 0.5f))
                return;
        }
        std::uint32_t s = 0;
        do {
            each(candidate | s);
            s = (s - either) & either;
        } while (s != 0);
    };
    std::unordered_map<std::uint32_t, std::size_t> row_of;
    std::vector<std::uint32_t> occupied;
    for (unsigned long c = 0; c < n; ++c)
        each_row_of_case(c, [&](std::uint32_t r) {
            if (row_of.emplace(r, occupied.size()).second)
                occupied.push_back(r);
        });
    std::sort(occupied.begin(), occupied.end());
    for (std::size_t i = 0; i < occupied.size(); ++i)
        row_of[occupied[i]] = i;

    rows.assign(occupied.size(), CALC_DATA());
    nrows = static_cast<int64_t>(occupied.size());
    for (std::size_t i = 0; i < occupied.size(); ++i)
        rows[i].combination = static_cast<int32_t>(occupied[i]);

    // The cases above 0.5 in a row, in case order: each case can be so only
    // in the rows found for it above, and its membership there is worked
    // out as calc() does (a literal of exactly 0.5 after rounding keeps it
    // out).
    const bool labels = sd && !sd->lists.empty();
    for (unsigned long c = 0; c < n; ++c)
        each_row_of_case(c, [&](std::uint32_t r) {
            float x = 2.0f;
            for (unsigned long j = 0; j < k; ++j) {
                const float v = value(j, c);
                x = std::min(x, (r >> j) & 1 ? v : 1.0f - v);
            }
            if (x > 0.5f) {
                CALC_DATA& row = rows[row_of[r]];
                ++row.nexist;
                if (labels)
                    add_label(*sd, c, x, outcome_of(c), row.cases);
            }
        });
    row_of.clear();

    // Each occupied row's sums over all cases, in case order: the cases go
    // in blocks that stay in the processor's cache, every row takes its turn
    // within a block, and its sums go on from where the block before left
    // them. Rows are summed eight side by side, so that their additions
    // overlap; each row's own sums still add its cases one after another.
    std::vector<LiteralMins::Pattern> patterns(occupied.size());
    const std::uint64_t all = k >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << k) - 1;
    for (std::size_t i = 0; i < occupied.size(); ++i) {
        patterns[i].present = occupied[i];
        patterns[i].absent = ~std::uint64_t(occupied[i]) & all;
    }
    LiteralMins mins(patterns, analytic_induction ? columns : conditions, n);
    std::vector<float> y(n), ny(n);
    for (unsigned long c = 0; c < n; ++c) {
        y[c] = outcome_of(c);
        ny[c] = 1.0f - y[c];
    }
    constexpr std::size_t lanes = 8;
    std::vector<float> scratch(lanes * LiteralMins::block);
    for (unsigned long start = 0; start < n; start += LiteralMins::block) {
        const std::size_t len = std::min<std::size_t>(LiteralMins::block, n - start);
        mins.load_block(start, len);
        for (std::size_t i0 = 0; i0 < occupied.size(); i0 += lanes) {
            const std::size_t used = std::min(lanes, occupied.size() - i0);
            const float* x[lanes];
            for (std::size_t l = 0; l < lanes; ++l)
                x[l] = l < used ? mins.membership(i0 + l, scratch.data() + l * LiteralMins::block)
                                : x[0];
            add_row_sums<lanes>(x, y.data() + start, ny.data() + start, len, &rows[i0], used);
        }
    }
}

void TruthTable::calc_min(Term& term, StringData* sd, CALC_DATA& row) {
    row.nexist = 0;
    row.sum_x = row.sum_xy = row.sum_xny = row.sum_xyny = 0;
    row.cases.clear();
    const unsigned long n = conditions.empty() ? 0 : conditions[0].size();
    const bool labels = sd && !sd->lists.empty();
    for (unsigned long c = 0; c < n; ++c) {
        const float x = membership(term, c);
        const float y = outcome_of(c);
        const float ny = 1.0f - y;
        if (x > 0.5f) {
            ++row.nexist;
            if (labels)
                add_label(*sd, c, x, y, row.cases);
        }
        row.sum_x += x;
        row.sum_xy += std::min(x, y);
        row.sum_xny += std::min(x, ny);
        row.sum_xyny += min3(x, y, ny);
    }
}

void TruthTable::calc_min(Term& term, int* n, float* sum_x, float* sum_xy, float* sum_xny,
                          float* sum_xyny) {
    // The count stays 0: callers take counts from calc_max.
    *n = 0;
    *sum_x = *sum_xy = *sum_xny = *sum_xyny = 0;
    const unsigned long cases = case_count();
    for (unsigned long c = 0; c < cases; ++c) {
        const float x = membership(term, c);
        const float y = outcome_of(c);
        const float ny = 1.0f - y;
        *sum_x += x;
        *sum_xy += std::min(x, y);
        *sum_xny += std::min(x, ny);
        *sum_xyny += min3(x, y, ny);
    }
}

void TruthTable::calc_max(std::vector<Term>& terms, Term* excluded, int* n, float* sum_xy,
                          float* sum_xyny, float* sum_x) {
    *n = 0;
    *sum_xy = *sum_xyny = *sum_x = 0;
    const unsigned long cases = case_count();
    for (unsigned long c = 0; c < cases; ++c) {
        const float x = calc_max(c, terms, excluded);
        const float y = outcome_of(c);
        if (x > 0.5f)
            ++*n;
        *sum_xy += std::min(x, y);
        *sum_xyny += min3(x, y, 1.0f - y);
        *sum_x += x;
    }
}

float TruthTable::calc_max(unsigned long c, std::vector<Term>& terms, Term* excluded) {
    float x = 0.0f;
    for (const Term& term : terms) {
        if (excluded && term.values == excluded->values)
            continue;
        x = std::max(x, membership(term, c));
    }
    return x;
}

void TruthTable::sort(bool (*less)(const CALC_DATA&, const CALC_DATA&)) {
    std::sort(rows.begin(), rows.end(), less);
}
