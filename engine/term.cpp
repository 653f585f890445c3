#include "engine/term.h"

#include "output/writer.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

Term::Term(const std::vector<std::string>& literal_texts, TruthTable& tt)
    : values(tt.condition_names.size(), -1), literals(literal_texts) {
    for (const std::string& literal : literal_texts) {
        const int j = tt.index_of_conditions_name(literal);
        if (j >= 0)
            values[j] = (!literal.empty() && literal[0] == '~') ? 0 : 1;
    }
}

std::string Term::to_string() const {
    std::string text;
    for (size_t i = 0; i < literals.size(); ++i) {
        if (i > 0)
            text += '*';
        text += literals[i];
    }
    return text;
}

int Term::text_length() const { return static_cast<int>(to_string().size()); }

bool Term::is_subset(const Term& other) const {
    for (size_t j = 0; j < values.size(); ++j) {
        const int theirs = j < other.values.size() ? other.values[j] : -1;
        if (theirs != -1 && theirs != values[j])
            return false;
    }
    return true;
}

void Term::expand(std::vector<std::string>& rows) const {
    const auto open = std::find(values.begin(), values.end(), -1);
    if (open == values.end()) {
        std::string row;
        for (int v : values)
            row += v == 1 ? '1' : '0';
        rows.push_back(row + '1');
        return;
    }
    for (int v : {0, 1}) {
        Term copy(values);
        copy.values[open - values.begin()] = v;
        copy.expand(rows);
    }
}

void Term::write_cases(TruthTable& tt, StringData* sd, bool plain, Writer& w) const {
    write_cases(std::move(tt.covered_cases({*this}).front()), tt, sd, plain, w);
}

namespace {

// Highest membership first; equal memberships keep the order of the data.
// Every membership listed is above 0.5, so the bits of a float order the
// values as the numbers do, and a long list is sorted by its bits a byte at
// a time, each pass keeping the order of equal bytes: the same order as a
// stable sort, without its comparisons.
void sort_by_membership(std::vector<CoveredCase>& cases) {
    if (cases.size() < 512) {
        std::stable_sort(cases.begin(), cases.end(),
                         [](const CoveredCase& a, const CoveredCase& b) { return a.x > b.x; });
        return;
    }
    // Ascending in the complement of the bits is descending in the values.
    auto key = [](const CoveredCase& c) {
        std::uint32_t bits;
        std::memcpy(&bits, &c.x, sizeof bits);
        return ~bits;
    };
    std::vector<CoveredCase> other(cases.size());
    for (unsigned shift = 0; shift < 32; shift += 8) {
        std::size_t start[257] = {};
        for (const CoveredCase& c : cases)
            ++start[((key(c) >> shift) & 0xff) + 1];
        // A byte all the keys share leaves the order as it is.
        if (std::find(start + 1, start + 257, cases.size()) != start + 257)
            continue;
        for (int b = 0; b < 256; ++b)
            start[b + 1] += start[b];
        for (const CoveredCase& c : cases)
            other[start[(key(c) >> shift) & 0xff]++] = c;
        cases.swap(other);
    }
}

} // namespace

void Term::write_cases(std::vector<CoveredCase> covered, const TruthTable& tt,
                       const StringData* sd, bool plain, Writer& w) const {
    if (covered.empty()) {
        w.write("No cases with greater than 0.5 membership in term ").write(to_string()).nl();
        return;
    }
    sort_by_membership(covered);
    w.write("Cases with greater than 0.5 membership in term ").write(to_string()).write(": ");
    // The entries are gathered into blocks of text and handed to the writer
    // a block at a time: a large study lists millions of cases, and the
    // pieces of one entry are the same bytes either way.
    const bool named = sd && !sd->lists.empty();
    constexpr std::size_t room = 1 << 16;
    constexpr std::size_t most_but_label = 2 + 3 + 2 + 32 + 1 + 32 + 1;
    std::vector<char> block(room + most_but_label);
    std::size_t used = 0;
    auto put = [&block, &used](const char* text, std::size_t size) {
        std::memcpy(block.data() + used, text, size);
        used += size;
    };
    auto flush = [&] {
        w.write(std::string(block.data(), used));
        used = 0;
    };
    // The cases come by membership, not in the order of the data, so each
    // label is a read from anywhere in the case names: the ones a few
    // entries ahead are asked for early, so that they are at hand when
    // their turn comes.
    constexpr std::size_t ahead = 16;
    for (size_t i = 0; i < covered.size(); ++i) {
        const size_t c = covered[i].c;
        if (named && i + ahead < covered.size())
            __builtin_prefetch(&sd->label(covered[i + ahead].c));
        const std::string* label = named ? &sd->label(c) : nullptr;
        const std::size_t label_size = label ? label->size() : 0;
        if (used + label_size > room)
            flush();
        if (i > 0)
            put(", ", 2);
        if (i % 3 == 1)
            put("\n  ", 3);
        if (label_size > room) {
            // A label longer than a block goes on its own.
            flush();
            w.write(*label);
        } else if (label) {
            put(label->data(), label_size);
        }
        put(" (", 2);
        used += w.number_text(static_cast<double>(covered[i].x), block.data() + used);
        put(",", 1);
        if (plain)
            put("1.0", 3);
        else
            used += w.number_text(static_cast<double>(tt.outcome_of(c)), block.data() + used);
        put(")", 1);
    }
    flush();
    w.nl();
}

bool gt_term(const Term& a, const Term& b) { return a.text_length() > b.text_length(); }
