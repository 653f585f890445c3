/*
 * Builds the engine's crisp truth table from row strings and reports on it. TTable_ttAddRowStr
 * parses each string into present, absent and don't-care bit sets. insert_row then merges the
 * string into a doubly linked list of distinct configurations kept in ascending index order.
 * TTable_ttSummarize applies the minimum-frequency rule, gives each row its outcome code and fills
 * the summary counts, which the print and expansion functions read. set_ivars must come before any
 * row string, since the condition count and the missing counters come from it, and
 * TTable_ttSummarize must run before TTable_ttExpandDC reads row codes.
 */
#include "engine/ttable.h"

#include "engine/crsetlib.h"
#include "engine/fixedstr.h"
#include "engine/qcaglobs.h"
#include "output/writer.h"

TTable::TTable(bool fuzzy) : fuzzy(fuzzy) {}

TTable::~TTable() {
    // Merged strings were already deleted by merge_into, so the list holds every row still owned.
    Row* row = head;
    while (row) {
        Row* next = row->next;
        delete row;
        row = next;
    }
}

void TTable::set_ivars(const std::vector<std::string>& names) {
    condition_names.insert(condition_names.end(), names.begin(), names.end());
    // One missing counter per condition plus a last one for the outcome; with 3 conditions
    // max_rows becomes 8.
    missing.assign(condition_names.size() + 1, 0);
    max_rows = std::uint64_t{1} << condition_names.size();
}

void TTable_ttSetMinFreq(TTable* tt, int outcome, std::uint64_t n) {
    // The rule switches to 1 even when the outcome index is outside 0..2, though only 0, 1 and 2
    // store a frequency.
    tt->min_rule = 1;
    if (outcome >= 0 && outcome <= 2)
        tt->min_freq[outcome] = n;
}

void TTable_ttInitMissing(TTable* tt) {
    for (auto& m : tt->missing)
        m = 0;
}

namespace {

std::uint64_t index_of(const Row* row) {
    // Don't-care positions are not in the present set, so they add nothing to the index.
    return crSetLib_crAsCard(row->present);
}

bool same_configuration(const Row* a, const Row* b) {
    return a->present == b->present && a->absent == b->absent && a->dontcare == b->dontcare;
}

// Rows with don't-care positions share the index of their present set with
// other configurations ("-0" and "00" both have index 0), so the row with
// the same configuration may stand anywhere in the run of rows of that index
// around `at`; null when there is none.
Row* same_configuration_among_equal(Row* at, const Row* row) {
    const std::uint64_t idx = index_of(row);
    // Searches backward from `at` itself, then forward from its successor, stopping at the first
    // row with another index.
    for (Row* r = at; r && index_of(r) == idx; r = r->prev)
        if (same_configuration(r, row))
            return r;
    for (Row* r = at->next; r && index_of(r) == idx; r = r->next)
        if (same_configuration(r, row))
            return r;
    return nullptr;
}

void merge_into(Row* into, Row* row) {
    into->count0 += row->count0;
    into->count1 += row->count1;
    into->countdc += row->countdc;
    into->outcomes |= row->outcomes;
    // The row is freed here, so the caller must not touch it afterwards.
    delete row;
}

void link_after(TTable* tt, Row* at, Row* row) {
    row->prev = at;
    row->next = at->next;
    if (at->next)
        at->next->prev = row;
    else
        tt->tail = row;
    at->next = row;
}

void link_before(TTable* tt, Row* at, Row* row) {
    row->next = at;
    row->prev = at->prev;
    if (at->prev)
        at->prev->next = row;
    else
        tt->head = row;
    at->prev = row;
}

// Keeps the rows in ascending configuration index, starting the walk where the
// last one stopped: row strings usually arrive in order, so the walk is short.
void insert_row(TTable* tt, Row* row) {
    const std::uint64_t idx = index_of(row);
    if (!tt->head) {
        tt->head = tt->tail = tt->current = row;
        ++tt->distinct_rows;
        return;
    }
    // The head and tail shortcuts take only strict inequalities, so an index equal to either end
    // goes through the walk below.
    if (idx < index_of(tt->head)) {
        link_before(tt, tt->head, row);
        ++tt->distinct_rows;
        return;
    }
    if (idx > index_of(tt->tail)) {
        link_after(tt, tt->tail, row);
        ++tt->distinct_rows;
        return;
    }
    Row* cur = tt->current;
    // After a backward walk cur has an index at or below idx, so a new row goes after it; after a
    // forward walk cur is at or above, so it goes before. Example: indices 1, 3, 5 with current at
    // 5 and idx 4: the walk stops at 3 and the row is linked after it.
    const bool backwards = index_of(cur) >= idx;
    if (backwards) {
        while (index_of(cur) > idx)
            cur = cur->prev;
    } else {
        while (index_of(cur) < idx)
            cur = cur->next;
    }
    // The walk always ends inside the list, because idx lies between the head's and tail's
    // indices.
    tt->current = cur;
    if (Row* same = same_configuration_among_equal(cur, row))
        return merge_into(same, row);
    if (backwards)
        link_after(tt, cur, row);
    else
        link_before(tt, cur, row);
    ++tt->distinct_rows;
}

} // namespace

// With 3 conditions, "1-01" gives present {0}, don't-care {1}, absent {2} and outcome 1;
// characters after position n are ignored.
void TTable_ttAddRowStr(TTable* tt, const std::string& text) {
    const std::size_t n = tt->condition_names.size();
    auto char_at = [&text](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    ++tt->strings_read;
    Row* row = new Row;
    bool valid = true;
    for (std::size_t i = 0; i < n; ++i) {
        switch (char_at(i)) {
        case '0':
            row->absent = crSetLib_crIncl(row->absent, i);
            break;
        case '1':
            row->present = crSetLib_crIncl(row->present, i);
            break;
        case '-':
        case '2':
            row->dontcare = crSetLib_crIncl(row->dontcare, i);
            tt->expand_dc = true;
            break;
        default:
            // Every bad position is counted, not only the first, and parsing goes on so all of
            // them are tallied.
            ++tt->missing[i];
            valid = false;
        }
    }
    // A string rejected for its conditions never has its outcome checked, so missing[n] counts
    // only strings whose conditions were all valid.
    if (!valid) {
        ++tt->strings_rejected;
        delete row;
        return;
    }
    switch (char_at(n)) {
    case '0':
        row->outcomes = crSetLib_crIncl(row->outcomes, TTABLE_OUT0);
        row->count0 = 1;
        ++tt->valid[0];
        break;
    case '1':
        row->outcomes = crSetLib_crIncl(row->outcomes, TTABLE_OUT1);
        row->count1 = 1;
        ++tt->valid[1];
        break;
    case '-':
    case '2':
        row->outcomes = crSetLib_crIncl(row->outcomes, TTABLE_OUTDC);
        row->countdc = 1;
        ++tt->valid[2];
        break;
    default:
        ++tt->missing[n];
        ++tt->strings_rejected;
        delete row;
        return;
    }
    insert_row(tt, row);
    ++tt->strings_accepted;
}

namespace {

std::uint64_t case_count(const Row* row, int outcome) {
    return outcome == 0 ? row->count0 : outcome == 1 ? row->count1 : row->countdc;
}

void apply_min_rule(TTable* tt, Row* row) {
    // Rules 4 and 5 judge the row's total over all outcomes and drop them together; rules 1 to 3
    // judge and drop each outcome alone.
    const std::uint64_t total = row->count0 + row->count1 + row->countdc;
    auto drop_all = [&] {
        // A row already emptied is not counted twice as dropped.
        if (row->outcomes == 0)
            return;
        row->outcomes = 0;
        ++tt->configs[4];
        tt->cases[4] += total;
    };
    switch (tt->min_rule) {
    case 4:
        if (total < tt->min_total_freq)
            drop_all();
        return;
    case 5:
        if (static_cast<double>(total) / static_cast<double>(tt->valid_strings) <
            tt->min_total_prop)
            drop_all();
        return;
    case 1:
    case 2:
    case 3:
        break;
    default:
        return;
    }
    // Example for rule 1: with min_freq[1] = 2 and count1 = 1, outcome 1 leaves the row's set and
    // its one case goes to cases[4]. Each dropped outcome adds one to configs[4], so one row can
    // add up to three.
    for (int o = 0; o < 3; ++o) {
        if (!crSetLib_crIn(row->outcomes, o))
            continue;
        const std::uint64_t n = case_count(row, o);
        bool drop = false;
        if (tt->min_rule == 1)
            drop = n < tt->min_freq[o];
        else if (tt->min_rule == 2)
            drop = static_cast<double>(n) / static_cast<double>(tt->valid[o]) < tt->min_prop[o];
        else
            drop =
                static_cast<double>(n) / static_cast<double>(tt->valid_strings) < tt->min_prop[o];
        if (drop) {
            row->outcomes = crSetLib_crExcl(row->outcomes, o);
            ++tt->configs[4];
            tt->cases[4] += n;
        }
    }
}

} // namespace

void TTable_ttSummarize(TTable* tt) {
    // valid_strings is set first because rules 3 and 5 divide by it. Dropped outcomes are removed
    // from the rows in place, so a later call no longer sees them.
    tt->valid_strings = tt->strings_read - tt->strings_rejected;
    tt->rows_counted = 0;
    tt->cases_counted = 0;
    for (int i = 0; i < 5; ++i)
        tt->configs[i] = tt->cases[i] = 0;
    for (auto& c : tt->contradiction_cases)
        c = 0;

    for (Row* row = tt->head; row; row = row->next) {
        apply_min_rule(tt, row);
        const bool has0 = crSetLib_crIn(row->outcomes, 0);
        const bool has1 = crSetLib_crIn(row->outcomes, 1);
        const bool hasdc = crSetLib_crIn(row->outcomes, 2);
        // Cases counted per outcome: weak don't care lets a definite outcome
        // override "-"; strong makes the pair a contradiction.
        const bool count_dc = hasdc && (tt->strong_dc || (!has0 && !has1));
        std::int64_t code;
        // Example: outcomes {1, "-"} give code 1 counting only count1 under weak don't care; under
        // strong don't care they give C, counting count1 + countdc and adding both to
        // contradiction_cases.
        if (!has0 && !has1 && !hasdc)
            code = TTABLE_OUTL;
        else if (has0 && has1)
            code = TTABLE_OUTC;
        else if ((has0 || has1) && hasdc && tt->strong_dc)
            code = TTABLE_OUTC;
        else if (has0)
            code = TTABLE_OUT0;
        else if (has1)
            code = TTABLE_OUT1;
        else
            code = TTABLE_OUTDC;
        row->outcome = code;
        // Rows left with no outcome become remainders and are left out of every count.
        if (code == TTABLE_OUTL)
            continue;
        const std::uint64_t c0 = has0 ? row->count0 : 0;
        const std::uint64_t c1 = has1 ? row->count1 : 0;
        const std::uint64_t cdc = count_dc ? row->countdc : 0;
        const std::uint64_t counted = c0 + c1 + cdc;
        ++tt->configs[code];
        tt->cases[code] += counted;
        ++tt->rows_counted;
        tt->cases_counted += counted;
        if (code == TTABLE_OUTC) {
            tt->contradiction_cases[0] += c0;
            tt->contradiction_cases[1] += c1;
            tt->contradiction_cases[2] += cdc;
        }
    }
}

void TTable_ttSetToHeadP(TTable* tt) {
    tt->current = tt->head;
}

Row* TTable_ttGetHeadP(TTable* tt) {
    return tt->head;
}

Row* TTable_ttRetNextP(Row* row) {
    return row ? row->next : nullptr;
}

std::int64_t TTable_ttRetRowOut(Row* row) {
    return row->outcome;
}

std::uint64_t TTable_ttRetRow1(Row* row) {
    return row->present;
}

std::uint64_t TTable_ttRetRow0(Row* row) {
    return row->absent;
}

std::uint64_t TTable_ttRetMaxRows(TTable* tt) {
    return tt->max_rows;
}

bool TTable_ttRetExpandDC(TTable* tt) {
    return tt->expand_dc;
}

void TTable_ttRowStr01(TTable* tt, Row* row, char dc_char, char sep_char, char* out,
                       std::uint64_t cap) {
    // Example: separator ',' and don't-care char '-' on present {0}, absent {2} build ",1,-,0",
    // which becomes "1,-,0" once the leading character is deleted.
    if (cap > 0)
        out[0] = '\0';
    const std::uint64_t n = tt->condition_names.size();
    for (std::uint64_t i = 0; i < n; ++i) {
        Strings_Append(&sep_char, 1, out, cap);
        if (crSetLib_crIn(row->present, i))
            Strings_Append("1", 2, out, cap);
        else if (crSetLib_crIn(row->absent, i))
            Strings_Append("0", 2, out, cap);
        else
            Strings_Append(&dc_char, 1, out, cap);
    }
    if (sep_char != '\0')
        Strings_Delete(out, cap, 0, 1);
}

void TTable_ttExpandDC(TTable* tt, crBigSet_BigSet* off_set, crBigSet_BigSet* on_set,
                       std::uint64_t mat0, std::uint64_t mat1dc, bool all) {
    for (Row* row = tt->head; row; row = row->next) {
        // mat0 and mat1dc are sets of outcome codes, so the row's code must already be set by
        // TTable_ttSummarize.
        const bool on = crSetLib_crIn(mat1dc, row->outcome);
        if (!all && !on && !crSetLib_crIn(mat0, row->outcome))
            continue;
        crBigSet_BigSet* target = on ? on_set : off_set;
        std::uint64_t positions[64];
        std::uint64_t k = 0;
        // positions lists the don't-care condition numbers in ascending order, k of them.
        for (std::uint64_t i = 0; i < 64; ++i)
            if ((row->dontcare >> i) & 1)
                positions[k++] = i;
        const std::uint64_t last = crSetLib_crMaxTerms(k);
        // Bit b of j decides whether positions[b] is added to the present set. Example: present
        // {0} and don't-care {1, 2} give j = 0..3 and sets {0}, {0, 1}, {0, 2}, {0, 1, 2}. The
        // loop always runs for j = 0, then stops when j reaches crSetLib_crMaxTerms(k).
        for (std::uint64_t j = 0;; ++j) {
            std::uint64_t set = row->present;
            for (std::uint64_t b = 0; b < k; ++b)
                if ((j >> b) & 1)
                    set = crSetLib_crIncl(set, positions[b]);
            crBigSet_bsIncl(target, crSetLib_crAsCard(set));
            if (j == last)
                break;
        }
    }
}

void TTable_ttPrintModel(TTable* tt, Writer& w) {
    // The label is written only when no file name is set.
    if (tt->file_name.empty())
        w.write("Label: ").write(tt->label).nl();
    else
        w.write("File:  ").write(tt->file_name).nl();
    w.write("Model: ").write(tt->outcome_name).write(" = f(");
    for (std::size_t i = 0; i < tt->condition_names.size(); ++i) {
        if (i > 0)
            w.write(", ");
        w.write(tt->condition_names[i]);
    }
    w.write(")");
}

void TTable_ttPrintSummary(TTable* tt, bool, Writer& w) {
    // The table form is the only one in use; the crisp-set form of the flag
    // writes the same lines.
    const unsigned long counted = tt->rows_counted;
    // In rules 1 to 3 configs[4] counts dropped outcomes, not rows.
    const unsigned long dropped = tt->configs[4];
    w.nl().write("         Configs     % ").nl().write("=======================").nl();
    const char* heads[4] = {"0 Terms: ", "1 Terms: ", "- Terms: ", "C Terms: "};
    for (int i = 0; i < 4; ++i) {
        const unsigned long n = tt->configs[i];
        // Each code's share is taken from rows_counted, while Total and Dropped are shares of
        // counted plus dropped.
        w.write(heads[i]).write(n).write(QCAGlobs_Percent(n, counted)).nl();
    }
    w.write("=======================").nl();
    w.write("  Total: ").write(counted).write(QCAGlobs_Percent(counted, counted + dropped)).nl();
    w.write("Dropped: ").write(dropped).write(QCAGlobs_Percent(dropped, counted + dropped)).nl();
}
