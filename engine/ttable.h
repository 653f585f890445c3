#pragma once

#include "engine/crbigset.h"

#include <cstdint>
#include <string>
#include <vector>

class Writer;

// Outcome codes of rows, matrices and the summary.
enum : std::int64_t {
    TTABLE_OUT0 = 0,     // "0": outcome absent
    TTABLE_OUT1 = 1,     // "1": outcome present
    TTABLE_OUTDC = 2,    // "-": don't care
    TTABLE_OUTC = 3,     // "C": contradiction
    TTABLE_OUTL = 4,     // "L": remainder, no outcome
};

// One distinct configuration of the engine truth table, with the outcomes of
// the row strings merged into it. The table owns it.
struct Row {
    Row* next = nullptr;
    Row* prev = nullptr;
    std::uint64_t outcomes = 0; // outcome codes 0, 1, 2 seen among the merged strings
    std::uint64_t present = 0;  // positions coded "1"
    std::uint64_t absent = 0;   // positions coded "0"
    std::uint64_t dontcare = 0; // positions coded "-" or "2"
    std::uint64_t count0 = 0;   // strings merged with outcome 0
    std::uint64_t count1 = 0;   // ... with outcome 1
    std::uint64_t countdc = 0;  // ... with outcome "-"
    std::int64_t outcome = TTABLE_OUTL;
    int implied = 0;
};

// The engine's crisp truth table: distinct configurations in ascending order
// of configuration index (the present set read as a number).
class TTable {
public:
    explicit TTable(bool fuzzy);
    virtual ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // Appends the condition names, zeroes the missing counts of the conditions
    // and of the outcome, and sets the maximum number of rows (2^conditions).
    void set_ivars(const std::vector<std::string>& names);

    std::string outcome_name;
    std::vector<std::string> condition_names;
    std::string file_name;
    std::string label;
    std::uint64_t max_rows = 1;

    std::uint64_t rows_counted = 0;
    std::uint64_t cases_counted = 0;
    std::uint64_t distinct_rows = 0;
    std::uint64_t strings_read = 0;
    std::uint64_t strings_accepted = 0;
    std::uint64_t strings_rejected = 0;
    // Per condition position, and at index = number of conditions the outcome.
    std::vector<std::uint64_t> missing;

    // Minimum-frequency rule: 0 none, 1 frequency per outcome, 2 proportion of
    // the outcome's own strings, 3 proportion of all valid strings, 4 total
    // frequency, 5 total proportion.
    int min_rule = 0;
    std::uint64_t min_freq[3] = {0, 0, 0};
    std::uint64_t min_total_freq = 0;
    double min_prop[3] = {0, 0, 0};
    double min_total_prop = 0;

    // Summary: indexed 0, 1, "-", contradictions, dropped.
    std::uint64_t configs[5] = {0, 0, 0, 0, 0};
    std::uint64_t cases[5] = {0, 0, 0, 0, 0};
    std::uint64_t valid_strings = 0;
    std::uint64_t valid[3] = {0, 0, 0}; // valid strings with outcome 0, 1, "-"
    std::uint64_t contradiction_cases[3] = {0, 0, 0};

    bool fuzzy = false;
    bool strong_dc = false;
    bool expand_dc = false;

    Row* head = nullptr;
    Row* tail = nullptr;
    Row* current = nullptr;
};

void TTable_ttSetMinFreq(TTable* tt, int outcome, std::uint64_t n);
void TTable_ttInitMissing(TTable* tt);
// One row string: a character per condition ("0", "1", "-" or "2"), then the
// outcome ("0", "1", "-" or "2"). A character past the end of the text reads as NUL.
void TTable_ttAddRowStr(TTable* tt, const std::string& text);
void TTable_ttSummarize(TTable* tt);

void TTable_ttSetToHeadP(TTable* tt);
Row* TTable_ttGetHeadP(TTable* tt);
Row* TTable_ttRetNextP(Row* row);
std::int64_t TTable_ttRetRowOut(Row* row);
std::uint64_t TTable_ttRetRow1(Row* row);
std::uint64_t TTable_ttRetRow0(Row* row);
std::uint64_t TTable_ttRetMaxRows(TTable* tt);
bool TTable_ttRetExpandDC(TTable* tt);

// The row as one character per condition, each behind the separator (a NUL
// separator adds nothing); a leading separator is removed.
void TTable_ttRowStr01(TTable* tt, Row* row, char dc_char, char sep_char, char* out,
                       std::uint64_t cap);
// Configuration indices of the rows (every don't-care position taken both
// ways): into the on-set when the row's code is in mat1dc, else the off-set.
// Without `all`, rows whose code is in neither mat0 nor mat1dc are skipped.
// Both sets must be created for the table's maximum number of rows.
void TTable_ttExpandDC(TTable* tt, crBigSet_BigSet* off_set, crBigSet_BigSet* on_set,
                       std::uint64_t mat0, std::uint64_t mat1dc, bool all);

void TTable_ttPrintModel(TTable* tt, Writer& w);
void TTable_ttPrintSummary(TTable* tt, bool table_flag, Writer& w);
