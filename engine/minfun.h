#pragma once

#include "engine/fixedstr.h"

#include <cstdint>
#include <string>
#include <vector>

class TTable;
class Writer;
struct Row;
struct crQM_KnownPrimes;

// One product term over the engine table's conditions.
struct MinFunTerm {
    MinFunTerm() = default;

    // Present conditions by name, negated ones as "~" and the name, joined by "*".
    std::string to_string(const std::vector<std::string>& condition_names) const;

    std::uint64_t present = 0;
    std::uint64_t absent = 0;
    std::uint64_t count0 = 0; // case counts: not used by the crisp flow
    std::uint64_t count1 = 0;
    std::uint64_t countdc = 0;
    std::uint64_t literals = 0;
    std::uint64_t mark = 0;
    double fuzzy = 0;
    MinFunTerm* next = nullptr;
};

// Beyond this many prime implicants a minimisation stops and asks for fewer
// conditions: listing, charting and reducing them takes about 1 GiB
// (measured by bench_prime_cap).
constexpr std::uint64_t MINFUN_PRIME_CAP = 2000000;

// One minimisation problem over an engine truth table: which outcome codes
// are minimised (matrix 1), which are constraints (matrix 0) and which are
// don't cares, and the solution list of terms, which it owns.
class MinFun {
public:
    explicit MinFun(TTable* tt);
    ~MinFun();
    MinFun(const MinFun&) = delete;
    MinFun& operator=(const MinFun&) = delete;

    // The report: banner, model, algorithm, summary, solution heading, solution.
    void write_crisp_solution(Writer& w);
    // One term a line, "+" behind all but the last, then an empty line.
    void write_solution(Writer& w);

    Strings_String algo = "";
    Strings_String label0 = "";
    Strings_String label1 = "";
    Strings_String labeldc = "";
    std::uint64_t mat0 = 0;
    std::uint64_t mat1 = 0;
    std::uint64_t matdc = 0;
    TTable* tt;
    MinFunTerm* sol_head = nullptr;
    MinFunTerm* sol_tail = nullptr;
    MinFunTerm* sol_current = nullptr;
    std::uint64_t sol_count = 0;
    bool table_flag = false;
    // Quine-McCluskey stops with an error beyond this many primes, before
    // the chart of them would outgrow the memory (see MINFUN_PRIME_CAP).
    std::uint64_t prime_cap;
    // A prime search done ahead of this minimisation, taken when it matches
    // (see crQM_mfSearchPrimes); not owned.
    crQM_KnownPrimes* known_primes = nullptr;
    // Set by crQM_mfQM once the solution list holds the primes it found:
    // prime implicants of one function, so that no term's literals are a
    // proper part of another's. Adding a term by hand clears it.
    bool sol_primes = false;
};

void MinFun_mfSetAlgo(MinFun* mf, const char* name);
// Matrices from code strings ("1-L"): "-"/"2" don't care, "0", "1",
// "3"/"C"/"c" contradiction, "4"/"L"/"l" remainder. An empty string keeps the
// matrix as it was.
void MinFun_mfSetMat1(MinFun* mf, const std::string& codes);
void MinFun_mfSetMat0(MinFun* mf, const std::string& codes);
void MinFun_mfSetMatdc(MinFun* mf, const std::string& codes);
// Code set of matrix 0, 1 or 2 (don't care); 0 for anything else.
std::uint64_t MinFun_mfRetMat(MinFun* mf, int which);
// Selects the truth table headings of the report.
void MinFun_mfSetTT(MinFun* mf, bool on = true);

// Empties the solution list without freeing its terms.
void MinFun_mfInitSol(MinFun* mf);
// Empties the solution list and frees its terms.
void MinFun_mfDeleteSol(MinFun* mf);
// Appends the term (mark 0) at the tail.
void MinFun_mfAddToSol(MinFun* mf, MinFunTerm* term);
// Adds a term made from one character per condition: "1" present, "0" absent,
// anything else (or nothing) leaves the condition out.
void MinFun_mfAddPrime(MinFun* mf, const std::string& text);
void MinFun_mfSetMark(MinFunTerm* term, std::uint64_t mark);
// Whether the term's present and absent sets lie in the row's.
bool MinFun_mfImplyttRow(const MinFunTerm* term, const Row* row);
// One character per condition: "1" present, "0" absent, dc_char otherwise.
void MinFunTermStr01(TTable* tt, const MinFunTerm* term, char dc_char, char* out,
                     std::uint64_t cap);
// The algorithm line and the truth table summary of the report.
void MinFun_mfPrintCrispInfo(MinFun* mf, Writer& w);
