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
struct PrimeChart {
    // One "0"/"1" per condition for each open column, in column order.
    std::vector<std::string> columns;
    // One "1"/"0"/"-" per condition for each open prime, in prime order.
    std::vector<std::string> primes;
    // Per prime, "1" or "0" per open column: whether it covers that column.
    std::vector<std::string> coverage;
    MinFun* mf = nullptr;
    // The solution being built ("parsimonious"), for the chart's heading line.
    std::string solution;

    bool covers(std::size_t prime, std::size_t column) const {
        return column < coverage[prime].size() && coverage[prime][column] == '1';
    }
};

// Keeps the essential primes and applies column and row dominance until
// nothing changes, and writes the chosen primes back as the solution. When
// tied primes remain, returns the open chart, from which the caller completes
// the solution; otherwise returns nullptr.
std::unique_ptr<PrimeChart> crPITbl_pitReducePIstk(PITable* table);
// Frees columns, prime rows and the table; not the terms.
void crPITbl_pitDestroy(PITable* table);
