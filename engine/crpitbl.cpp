#include "engine/crpitbl.h"

#include "engine/crsetlib.h"
#include "engine/fixedstr.h"
#include "engine/minfun.h"
#include "engine/ttable.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

void crPITbl_pitCreate(PITable** table, MinFun* mf) {
    auto* t = new PITable;
    t->mf = mf;
    t->tt = mf->tt;
    const std::uint64_t mat1 = MinFun_mfRetMat(mf, 1);
    for (Row* row = TTable_ttGetHeadP(t->tt); row; row = TTable_ttRetNextP(row)) {
        if (!crSetLib_crIn(mat1, TTable_ttRetRowOut(row)))
            continue;
        auto* col = new PIColumn;
        col->row = row;
        if (t->col_tail)
            t->col_tail->next = col;
        else
            t->col_head = col;
        t->col_tail = col;
        ++t->columns;
    }
    // Per condition and value, the columns whose rows hold that literal: a
    // prime covers the columns holding every one of its literals, found by a
    // few word operations per literal instead of a test per column.
    std::vector<PIColumn*> cols;
    for (PIColumn* col = t->col_head; col; col = col->next)
        cols.push_back(col);
    const std::size_t words = (cols.size() + 63) / 64;
    std::vector<std::uint64_t> holding(128 * words, 0);
    for (std::size_t j = 0; j < cols.size(); ++j) {
        const std::uint64_t bit = std::uint64_t{1} << (j % 64);
        for (std::uint64_t rest = cols[j]->row->present; rest; rest &= rest - 1)
            holding[(2 * static_cast<std::size_t>(__builtin_ctzll(rest)) + 1) * words + j / 64] |= bit;
        for (std::uint64_t rest = cols[j]->row->absent; rest; rest &= rest - 1)
            holding[2 * static_cast<std::size_t>(__builtin_ctzll(rest)) * words + j / 64] |= bit;
    }
    std::vector<std::uint64_t> every(words, ~std::uint64_t{0});
    if (cols.size() % 64 != 0)
        every.back() = (std::uint64_t{1} << (cols.size() % 64)) - 1;
    std::vector<std::uint64_t> covered(words);
    for (MinFunTerm* term = mf->sol_head; term; term = term->next) {
        auto* prime = new PIRow;
        prime->term = term;
        crBigSet_bsCreate(&prime->set, t->columns);
        covered = every;
        for (int value = 0; value < 2; ++value)
            for (std::uint64_t rest = value ? term->present : term->absent; rest; rest &= rest - 1) {
                const std::uint64_t* h =
                    &holding[(2 * static_cast<std::size_t>(__builtin_ctzll(rest)) + value) * words];
                for (std::size_t w = 0; w < words; ++w)
                    covered[w] &= h[w];
            }
        for (std::size_t w = 0; w < words; ++w) {
            if (covered[w] == 0)
                continue;
            prime->set.words[2 * w] = static_cast<std::uint32_t>(covered[w]);
            if (2 * w + 1 < prime->set.count)
                prime->set.words[2 * w + 1] = static_cast<std::uint32_t>(covered[w] >> 32);
            for (std::uint64_t bits = covered[w]; bits; bits &= bits - 1)
                ++cols[w * 64 + static_cast<std::size_t>(__builtin_ctzll(bits))]->count;
        }
        if (t->row_tail)
            t->row_tail->next = prime;
        else
            t->row_head = prime;
        t->row_tail = prime;
        ++t->prime_rows;
    }
    *table = t;
}

void crPITbl_pitDestroy(PITable* table) {
    if (!table)
        return;
    for (PIColumn* col = table->col_head; col;) {
        PIColumn* next = col->next;
        delete col;
        col = next;
    }
    for (PIRow* row = table->row_head; row;) {
        PIRow* next = row->next;
        crBigSet_bsDestroy(&row->set);
        delete row;
        row = next;
    }
    delete table;
}

namespace {

// The chart during one reduction, indexed. A column that is still unsettled
// has never left any prime row's set (only settled columns are taken out of
// sets), so the rows covering it are the ones that covered it at the start:
// the chart keeps them per column, in ascending order. A chart of half a
// million primes covers each column with a small share of them, so lists
// are a small fraction of a bit per row and column, and two columns are
// compared by walking their lists.
struct Chart {
    std::vector<PIColumn*> cols;
    std::vector<PIRow*> rows;
    // The rows covering column j are cover_rows[cover_start[j]] up to
    // cover_rows[cover_start[j + 1]]. (Rows are numbered in 32 bits: a chart
    // of more would not fit in memory.)
    std::vector<std::uint32_t> cover_rows;
    std::vector<std::size_t> cover_start;
    // Whether a prime row's set changed since row dominance last ran. Row
    // dominance leaves no open set strictly inside another, and rows only
    // leave the open ones otherwise; so while no set changes, running it
    // again finds nothing.
    bool sets_changed = true;
    // Whether the rows are the primes of one function (MinFun::sol_primes).
    bool primes = false;
    // Each column's configuration, side by side.
    std::vector<std::uint64_t> col_present;
    std::vector<std::uint64_t> col_absent;
    // Each column's span: the literals of the primes covering it.
    std::vector<std::uint64_t> span_present;
    std::vector<std::uint64_t> span_absent;
};

// Calls each(j) for every column j in the row's set, in order.
template <typename Each> void each_in_set(const PIRow* r, Each&& each) {
    const crBigSet_BigSet& s = r->set;
    for (std::uint64_t w = 0; w < s.count; ++w)
        for (std::uint32_t bits = s.words[w]; bits; bits &= bits - 1)
            each(static_cast<std::size_t>(w * 32 + __builtin_ctz(bits)));
}

std::pair<const std::uint32_t*, const std::uint32_t*> rows_covering(const Chart& c,
                                                                   std::size_t j) {
    return {c.cover_rows.data() + c.cover_start[j], c.cover_rows.data() + c.cover_start[j + 1]};
}

Chart make_chart(PITable* t) {
    Chart c;
    c.primes = t->mf->sol_primes;
    for (PIColumn* col = t->col_head; col; col = col->next) {
        c.cols.push_back(col);
        c.col_present.push_back(col->row->present);
        c.col_absent.push_back(col->row->absent);
    }
    for (PIRow* row = t->row_head; row; row = row->next)
        c.rows.push_back(row);
    // Counted first, then filled: the rows come in order, so each list is
    // ascending as it is written.
    c.cover_start.assign(c.cols.size() + 1, 0);
    for (const PIRow* row : c.rows)
        each_in_set(row, [&c](std::size_t j) { ++c.cover_start[j + 1]; });
    for (std::size_t j = 0; j < c.cols.size(); ++j)
        c.cover_start[j + 1] += c.cover_start[j];
    c.cover_rows.resize(c.cover_start.back());
    std::vector<std::size_t> filled(c.cover_start.begin(), c.cover_start.end() - 1);
    c.span_present.assign(c.cols.size(), 0);
    c.span_absent.assign(c.cols.size(), 0);
    for (std::size_t r = 0; r < c.rows.size(); ++r) {
        const MinFunTerm* term = c.rows[r]->term;
        each_in_set(c.rows[r], [&](std::size_t j) {
            c.cover_rows[filled[j]++] = static_cast<std::uint32_t>(r);
            c.span_present[j] |= term->present;
            c.span_absent[j] |= term->absent;
        });
    }
    return c;
}

void settle_columns_of(Chart& c, const PIRow* r) {
    each_in_set(r, [&c](std::size_t j) { c.cols[j]->count = 0; });
}

// A column covered by a single open prime makes that prime part of every
// solution.
//
// The primes picked in one pass take their columns out of the other open
// sets all at once, in one sweep over the rows, rather than one sweep each:
// a chart of a thousand essential primes would be swept a thousand times.
// It comes to the same as taking them out prime by prime. The columns taken
// out were settled as each prime was picked, and a column still unsettled
// lies in every set that covered it at the start, so a set emptied by the
// sweep covered no unsettled column, and the later picks (the one open set
// covering an unsettled column) are the same either way. A picked prime
// loses the columns of those picked before it, as it did when each one's
// sweep reached the others still open.
bool essential_primes(Chart& c) {
    std::vector<PIRow*> picked;
    for (std::size_t j = 0; j < c.cols.size(); ++j) {
        if (c.cols[j]->count != 1)
            continue;
        PIRow* chosen = nullptr;
        for (auto [r, end] = rows_covering(c, j); r != end && !chosen; ++r)
            if (c.rows[*r]->state == PITBL_OPEN)
                chosen = c.rows[*r];
        if (!chosen)
            continue;
        chosen->state = PITBL_CHOSEN;
        picked.push_back(chosen);
        settle_columns_of(c, chosen);
    }
    if (picked.empty())
        return false;
    c.sets_changed = true;
    std::vector<std::uint32_t> taken(picked.front()->set.count, 0);
    const crBigSet_BigSet all_taken{taken.size(), taken.data()};
    for (PIRow* p : picked) {
        std::uint64_t left = 0;
        crBigSet_bsRemove(all_taken, &p->set, &left);
        for (std::size_t w = 0; w < taken.size(); ++w)
            taken[w] |= p->set.words[w];
    }
    for (PIRow* other : c.rows) {
        if (other->state != PITBL_OPEN)
            continue;
        std::uint64_t left = 0;
        crBigSet_bsRemove(all_taken, &other->set, &left);
        if (left == 0)
            other->state = PITBL_REMOVED;
    }
    return true;
}

// A column covered by every prime that covers another one is explained
// whenever the other one is; of two columns with the same primes the earlier
// one stays.
//
// A prime covers a column when the column holds each of its literals, so
// every prime covering column a covers column b exactly when b holds all the
// literals of the primes covering a; and these literals (a's span) give back
// the primes covering a, those whose literals lie in it. So a is dominated by
// b, or b by a, as b's span lies in a's or a's in b's. Compared pair by pair
// in list order, the unsettled columns leave the first column of each span
// that holds no other unsettled column's span: a column whose span holds
// another one's holds a smallest one, whose first column is never settled
// and settles it when the two are compared, and the first column of a
// smallest span is settled by none. That is found with spans grouped and
// compared smallest first, not column against column: a chart of a column
// per configuration has tens of thousands of them.
bool column_dominance(Chart& c) {
    struct Span {
        std::uint64_t present;
        std::uint64_t absent;
        bool operator==(const Span& o) const { return present == o.present && absent == o.absent; }
    };
    struct SpanHash {
        std::size_t operator()(const Span& s) const {
            std::uint64_t x = s.present * 0x9e3779b97f4a7c15ULL ^ s.absent;
            x ^= x >> 33;
            x *= 0xff51afd7ed558ccdULL;
            x ^= x >> 33;
            return static_cast<std::size_t>(x);
        }
    };
    std::unordered_map<Span, std::size_t, SpanHash> first;
    std::vector<std::size_t> settled, firsts;
    for (std::size_t j = 0; j < c.cols.size(); ++j) {
        if (c.cols[j]->count == 0)
            continue;
        if (first.emplace(Span{c.span_present[j], c.span_absent[j]}, j).second)
            firsts.push_back(j);
        else
            settled.push_back(j);
    }
    auto size = [&c](std::size_t j) {
        return __builtin_popcountll(c.span_present[j]) + __builtin_popcountll(c.span_absent[j]);
    };
    std::stable_sort(firsts.begin(), firsts.end(),
                     [&size](std::size_t a, std::size_t b) { return size(a) < size(b); });
    std::vector<std::size_t> smallest;
    for (std::size_t j : firsts) {
        bool holds = false;
        for (std::size_t k : smallest)
            if ((c.span_present[k] & ~c.span_present[j]) == 0 &&
                (c.span_absent[k] & ~c.span_absent[j]) == 0) {
                holds = true;
                break;
            }
        (holds ? settled : smallest).push_back(j);
    }
    if (settled.empty())
        return false;
    // Settled together: the comparisons read the columns' spans, which do
    // not change, never the sets.
    std::vector<std::uint32_t> taken(c.rows.empty() ? 0 : c.rows.front()->set.count, 0);
    for (std::size_t j : settled) {
        c.cols[j]->count = 0;
        if (j / 32 < taken.size())
            taken[j / 32] |= std::uint32_t{1} << (j % 32);
    }
    c.sets_changed = true;
    const crBigSet_BigSet all_taken{taken.size(), taken.data()};
    for (PIRow* r : c.rows) {
        std::uint64_t left = 0;
        crBigSet_bsRemove(all_taken, &r->set, &left);
    }
    return true;
}

// An open prime whose columns are a proper subset of another open prime's is
// removed; primes with equal columns are ties and both stay. Comparing every
// pair in list order removes exactly the primes that some open prime strictly
// contains (containment is transitive and the largest sets are never
// removed), so the primes are grouped by set and each set is compared only
// with the larger sets that survive.
bool row_dominance(Chart& c) {
    if (!c.sets_changed)
        return false;
    c.sets_changed = false;
    std::vector<PIRow*> open;
    for (PIRow* r : c.rows)
        if (r->state == PITBL_OPEN)
            open.push_back(r);
    if (open.size() < 2)
        return false;
    // Each set's columns, read from its words once, and per column the
    // number of sets holding it.
    std::vector<std::uint32_t> flat;
    std::vector<std::size_t> flat_start(open.size() + 1, 0);
    std::vector<std::size_t> list_start(c.cols.size() + 1, 0);
    for (std::size_t i = 0; i < open.size(); ++i) {
        each_in_set(open[i], [&](std::size_t j) {
            ++list_start[j + 1];
            flat.push_back(static_cast<std::uint32_t>(j));
        });
        flat_start[i + 1] = flat.size();
    }
    auto columns_of = [&flat, &flat_start](std::size_t i) {
        return std::make_pair(flat.data() + flat_start[i], flat.data() + flat_start[i + 1]);
    };
    // Largest sets first, equal sets next to each other: by size, then by a
    // hash of the set, then (for the rare different sets of one hash) by the
    // columns. Which of two different sets of one size comes first does not
    // matter, as neither can contain the other.
    // Each entry keeps its prime's literals, so that the pass below reads
    // them in order instead of through the row and its term.
    struct Ordered {
        std::uint64_t size;
        std::uint64_t hash;
        std::size_t open; // index in `open`
        std::uint64_t present;
        std::uint64_t absent;
    };
    std::vector<Ordered> order;
    order.reserve(open.size());
    for (std::size_t i = 0; i < open.size(); ++i) {
        std::uint64_t h = 0x9e3779b97f4a7c15ULL;
        for (auto [q, end] = columns_of(i); q != end; ++q) {
            h ^= *q + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
            h *= 0xff51afd7ed558ccdULL;
        }
        const MinFunTerm* term = open[i]->term;
        order.push_back({flat_start[i + 1] - flat_start[i], h, i, term->present, term->absent});
    }
    std::sort(order.begin(), order.end(), [&columns_of](const Ordered& a, const Ordered& b) {
        if (a.size != b.size)
            return a.size > b.size;
        if (a.hash != b.hash)
            return a.hash < b.hash;
        const auto x = columns_of(a.open), y = columns_of(b.open);
        return std::lexicographical_compare(x.first, x.second, y.first, y.second);
    });
    // The surviving sets, one per distinct set, and per column the
    // survivors holding it: a set that contains s holds each column of s, so
    // only the survivors of s's least held column need comparing. An open
    // set holds exactly the unsettled columns its prime covers, and a prime
    // covers a column when the column holds each of its literals; so a
    // survivor contains s exactly when its prime's literals are among those
    // that all of s's columns hold, a test of two words. Each list keeps
    // beside each survivor its size and its prime's literals, so that the
    // lists are read in order. The lists share one block, each column given
    // room for every open set holding it, so they are never moved as they
    // grow.
    struct Held {
        std::uint64_t present;
        std::uint64_t absent;
        std::uint64_t size;
    };
    for (std::size_t j = 0; j < c.cols.size(); ++j)
        list_start[j + 1] += list_start[j];
    std::vector<std::size_t> list_size(c.cols.size(), 0);
    // Left unset: each entry is written before it is read.
    std::unique_ptr<Held[]> lists(new Held[list_start.back()]);
    std::uint64_t largest_survivor = 0;
    bool any_survivor = false;
    bool changed = false;
    for (std::size_t k = 0; k < order.size();) {
        const auto [members, members_end] = columns_of(order[k].open);
        std::size_t end = k + 1;
        // Equal sets have equal sizes and hashes, and lie next to each other.
        while (end < order.size() && order[end].size == order[k].size &&
               order[end].hash == order[k].hash) {
            const auto other = columns_of(order[end].open);
            if (!std::equal(members, members_end, other.first, other.second))
                break;
            ++end;
        }
        const std::size_t count = static_cast<std::size_t>(members_end - members);
        const std::uint64_t size = order[k].size;
        // The literals all of s's columns hold.
        std::uint64_t present = ~std::uint64_t{0}, absent = ~std::uint64_t{0};
        for (std::size_t q = 0; q < count; ++q) {
            present &= c.col_present[members[q]];
            absent &= c.col_absent[members[q]];
        }
        const Ordered& own = order[k];
        bool dominated = false;
        if (count == 0) {
            // The empty set: any larger surviving set contains it.
            dominated = any_survivor && largest_survivor > size;
        } else if (c.primes && present == own.present && absent == own.absent) {
            // Not dominated: the columns span the prime's own cube, and
            // another prime covering them all would be a larger cube
            // holding it, which primes are not.
        } else {
            std::uint32_t rarest = members[0];
            for (std::size_t q = 1; q < count; ++q)
                if (list_size[members[q]] < list_size[rarest])
                    rarest = members[q];
            // A larger set that holds every column of s contains it
            // strictly. Survivors come largest first, so those larger than s
            // are the first ones of each list.
            const Held* list = lists.get() + list_start[rarest];
            const Held* larger =
                std::partition_point(list, list + list_size[rarest],
                                     [size](const Held& h) { return h.size > size; });
            for (const Held* h = list; h != larger; ++h)
                if ((h->present & ~present) == 0 && (h->absent & ~absent) == 0) {
                    dominated = true;
                    break;
                }
        }
        if (dominated) {
            for (std::size_t e = k; e < end; ++e)
                open[order[e].open]->state = PITBL_REMOVED;
            // The group's sets are all s.
            for (std::size_t q = 0; q < count; ++q)
                c.cols[members[q]]->count -= end - k;
            changed = true;
        } else {
            for (std::size_t q = 0; q < count; ++q) {
                const std::uint32_t j = members[q];
                lists[list_start[j] + list_size[j]++] = {own.present, own.absent, size};
            }
            largest_survivor = any_survivor ? largest_survivor : size;
            any_survivor = true;
        }
        k = end;
    }
    return changed;
}

std::vector<std::string> chart_columns(PITable* t, const std::vector<PIColumn*>& cols) {
    std::vector<std::string> labels;
    Strings_String text;
    for (PIColumn* col : cols) {
        TTable_ttRowStr01(t->tt, col->row, '-', '\0', text, STRINGS_CAP);
        labels.emplace_back(text, X2C_LENGTH(text, STRINGS_CAP));
    }
    return labels;
}

} // namespace

void PrimeChart::add_bits(const std::string& text, std::vector<std::uint64_t>& bits) {
    if (column_texts.empty() && prime_texts.empty())
        words = (text.size() + 63) / 64;
    const std::size_t at = bits.size();
    bits.resize(at + 2 * words, 0);
    for (std::size_t i = 0; i < text.size() && i < 64 * words; ++i) {
        if (text[i] == '1')
            bits[at + i / 64] |= std::uint64_t{1} << (i % 64);
        else if (text[i] == '0')
            bits[at + words + i / 64] |= std::uint64_t{1} << (i % 64);
    }
}

void PrimeChart::add_column(const std::string& row) {
    add_bits(row, column_bits);
    column_texts.push_back(row);
}

void PrimeChart::add_prime(const std::string& prime) {
    add_bits(prime, prime_bits);
    prime_texts.push_back(prime);
}

std::unique_ptr<PrimeChart> crPITbl_pitReducePIstk(PITable* table) {
    Chart chart = make_chart(table);
    for (bool changed = true; changed;) {
        changed = essential_primes(chart);
        changed |= column_dominance(chart);
        changed |= row_dominance(chart);
    }

    MinFun* mf = table->mf;
    MinFun_mfInitSol(mf);
    bool open_left = false;
    for (PIRow* r : chart.rows) {
        if (r->state == PITBL_REMOVED) {
            delete r->term;
            r->term = nullptr;
            --table->prime_rows;
        } else if (r->state == PITBL_CHOSEN) {
            MinFun_mfSetMark(r->term, 0);
            MinFun_mfAddToSol(mf, r->term);
            --table->prime_rows;
        } else {
            open_left = true;
        }
    }
    if (!open_left)
        return nullptr;

    std::vector<PIColumn*> cols;
    for (PIColumn* col : chart.cols)
        if (col->count != 0)
            cols.push_back(col);
    auto open = std::make_unique<PrimeChart>();
    open->mf = mf;
    for (const std::string& column : chart_columns(table, cols))
        open->add_column(column);
    Strings_String text;
    for (PIRow* r : chart.rows) {
        if (r->state != PITBL_OPEN)
            continue;
        MinFunTermStr01(table->tt, r->term, '-', text, STRINGS_CAP);
        open->add_prime(std::string(text, X2C_LENGTH(text, STRINGS_CAP)));
        // The primes picked are added again from their strings.
        delete r->term;
        r->term = nullptr;
    }
    return open;
}

std::unique_ptr<PrimeChart> crPITbl_reduceChart(MinFun* mf) {
    PITable* table = nullptr;
    crPITbl_pitCreate(&table, mf);
    std::unique_ptr<PrimeChart> open = crPITbl_pitReducePIstk(table);
    crPITbl_pitDestroy(table);
    return open;
}
