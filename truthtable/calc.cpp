// The truth table calculation: removing cases with missing values, the
// configuration rows with their counts and sums, and the membership
// arithmetic that the solution reports reuse. Everything is single precision;
// a case belongs to a configuration when its membership is strictly above 0.5.
#include "engine/term.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

namespace {

constexpr float missing = 99.0f;

// min(X, Y, 1 - Y), composed the same way wherever it is summed.
inline float min3(float x, float y, float ny) {
    return std::min(std::min(x, y), ny);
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

bool compare_nexist_and_combination_descending(CALC_DATA a, CALC_DATA b) {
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
    std::unordered_map<std::uint32_t, std::size_t> row_of;
    std::vector<std::uint32_t> occupied;
    for (unsigned long c = 0; c < n; ++c) {
        std::uint32_t candidate = 0, either = 0;
        bool excluded = false;
        for (unsigned long j = 0; j < k; ++j) {
            const float v = value(j, c);
            if (v != v)
                either |= std::uint32_t(1) << j;
            else if (v > 0.5f)
                candidate |= std::uint32_t(1) << j;
            else if (!(v < 0.5f))
                excluded = true;
        }
        if (excluded)
            continue;
        std::uint32_t s = 0;
        do {
            const std::uint32_t r = candidate | s;
            if (row_of.emplace(r, occupied.size()).second)
                occupied.push_back(r);
            s = (s - either) & either;
        } while (s != 0);
    }
    std::sort(occupied.begin(), occupied.end());

    // Each occupied row's figures over all cases, in case order, with the
    // literals taken in condition order: the same sums calc() accumulates.
    // The cases go in blocks small enough to stay in the processor's cache,
    // and every row takes its turn within a block: a row's memberships are
    // built up one condition at a time over the block's contiguous values,
    // four cases a step, which the compiler turns into vector minimums (the
    // same values: min is exact), and its sums go on from where the block
    // before left them, so each sum still adds the cases in case order.
    rows.assign(occupied.size(), CALC_DATA());
    nrows = static_cast<int64_t>(occupied.size());
    for (std::size_t i = 0; i < occupied.size(); ++i)
        rows[i].combination = static_cast<int32_t>(occupied[i]);
    const bool labels = sd && !sd->lists.empty();
    std::vector<std::vector<float>> present(k), absent(k);
    for (unsigned long j = 0; j < k; ++j) {
        present[j].resize(n);
        absent[j].resize(n);
        for (unsigned long c = 0; c < n; ++c) {
            present[j][c] = value(j, c);
            absent[j][c] = 1.0f - present[j][c];
        }
    }
    std::vector<float> y(n), ny(n);
    for (unsigned long c = 0; c < n; ++c) {
        y[c] = outcome_of(c);
        ny[c] = 1.0f - y[c];
    }
    const unsigned long block = 1024;
    std::vector<float> x(block);
    for (unsigned long start = 0; start < n; start += block) {
        const unsigned long len = std::min(block, n - start);
        for (std::size_t i = 0; i < occupied.size(); ++i) {
            CALC_DATA& row = rows[i];
            float* m = x.data();
            std::fill(m, m + len, 2.0f);
            for (unsigned long j = 0; j < k; ++j) {
                const float* literal =
                    ((occupied[i] >> j) & 1 ? present[j].data() : absent[j].data()) + start;
                unsigned long c = 0;
                for (; c + 4 <= len; c += 4)
                    for (int s = 0; s < 4; ++s)
                        m[c + s] = std::min(m[c + s], literal[c + s]);
                for (; c < len; ++c)
                    m[c] = std::min(m[c], literal[c]);
            }
            for (unsigned long b = 0; b < len; ++b) {
                const unsigned long c = start + b;
                const float v = m[b];
                if (v > 0.5f) {
                    ++row.nexist;
                    if (labels)
                        add_label(*sd, c, v, y[c], row.cases);
                }
                row.sum_x += v;
                row.sum_xy += std::min(v, y[c]);
                row.sum_xny += std::min(v, ny[c]);
                row.sum_xyny += min3(v, y[c], ny[c]);
            }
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

void TruthTable::sort(bool (*less)(CALC_DATA, CALC_DATA)) {
    std::sort(rows.begin(), rows.end(), less);
}
