#pragma once

#include "engine/crbigset.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MinFun;
class TTable;
struct MinFunTerm;
struct Row;

// One chart column: a truth table row coded in matrix 1.
struct PIColumn {
    Row* row = nullptr;
    std::uint64_t count = 0; // open prime rows covering it; 0 once settled
    PIColumn* next = nullptr;
};

enum : int { PITBL_REMOVED = 0, PITBL_CHOSEN = 1, PITBL_OPEN = 2 };

// One prime of the chart and the columns it still has to explain.
struct PIRow {
    crBigSet_BigSet set; // positions of the columns in the column list
    MinFunTerm* term = nullptr;
    int state = PITBL_OPEN;
    PIRow* next = nullptr;
};

// The prime implicant table of one minimisation.
struct PITable {
    MinFun* mf = nullptr;
    TTable* tt = nullptr;
    std::uint64_t prime_rows = 0;
    std::uint64_t columns = 0;
    PIColumn* col_head = nullptr;
    PIColumn* col_tail = nullptr;
    PIRow* row_head = nullptr;
    PIRow* row_tail = nullptr;
};

// Builds the chart from the solution list of mf (the primes of crQM_mfQM):
// one column per row coded in matrix 1, one prime row per term.
void crPITbl_pitCreate(PITable** table, MinFun* mf);
// The part of the chart that the reduction leaves open: the tied primes and
// the columns they still have to explain. Whoever completes the solution
// adds the primes it picks to `mf` (MinFun_mfAddPrime with the prime string).
//
// Whether a prime covers a column follows from their literals alone (the
// prime's "1"s and "0"s all stand in the column's row), so the chart keeps
// two bit masks per prime and per column instead of a cell per pair: its
// size grows with primes + columns, which matters with thousands of tied
// primes over hundreds of rows.
class PrimeChart {
public:
    // One "0"/"1" per condition ("-" where the row has a don't care).
    void add_column(const std::string& row);
    // One "1"/"0"/"-" per condition.
    void add_prime(const std::string& prime);

    // The open columns and the open primes, in chart order.
    const std::vector<std::string>& columns() const { return column_texts; }
    const std::vector<std::string>& primes() const { return prime_texts; }

    bool covers(std::size_t prime, std::size_t column) const {
        const std::uint64_t* p = &prime_bits[prime * 2 * words];
        const std::uint64_t* c = &column_bits[column * 2 * words];
        if (words == 1) // up to 64 conditions: the case that matters for speed
            return ((p[0] & ~c[0]) | (p[1] & ~c[1])) == 0;
        for (std::size_t w = 0; w < words; ++w)
            if ((p[w] & ~c[w]) != 0 || (p[words + w] & ~c[words + w]) != 0)
                return false;
        return true;
    }

    MinFun* mf = nullptr;
    // The solution being built ("parsimonious"), for the chart's heading line.
    std::string solution;

private:
    // Appends the "1" positions, then the "0" positions, of one text.
    void add_bits(const std::string& text, std::vector<std::uint64_t>& bits);

    std::vector<std::string> column_texts;
    std::vector<std::string> prime_texts;
    std::size_t words = 0; // 64-bit words per mask, from the first text added
    std::vector<std::uint64_t> column_bits;
    std::vector<std::uint64_t> prime_bits;
};

// Keeps the essential primes and applies column and row dominance until
// nothing changes, and writes the chosen primes back as the solution. When
// tied primes remain, returns the open chart, from which the caller completes
// the solution; otherwise returns nullptr.
std::unique_ptr<PrimeChart> crPITbl_pitReducePIstk(PITable* table);
// Frees columns, prime rows and the table; not the terms.
void crPITbl_pitDestroy(PITable* table);
// The three steps at once, for a minimisation that has found its primes: the
// chart is built over them, reduced and freed; returns what is left open.
std::unique_ptr<PrimeChart> crPITbl_reduceChart(MinFun* mf);
