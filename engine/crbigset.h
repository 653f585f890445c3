#pragma once

#include <cstdint>

// A set of configuration indices or chart columns of any size: element e is
// bit e % 32 of word e / 32. Passed by value to the tests, by pointer to the
// procedures that change it; the creator frees it with crBigSet_bsDestroy.
struct crBigSet_BigSet {
    std::uint64_t count = 0; // number of words
    std::uint32_t* words = nullptr;
};

void crBigSet_bsCreate(crBigSet_BigSet* set, std::uint64_t n);
void crBigSet_bsDestroy(crBigSet_BigSet* set);
void crBigSet_bsIncl(crBigSet_BigSet* set, std::uint64_t e);
void crBigSet_bsExcl(crBigSet_BigSet* set, std::uint64_t e);
std::uint64_t crBigSet_bsIn(crBigSet_BigSet set, std::uint64_t e);
// Strict containment: every word of b lies in the same word of a, and not all are equal.
std::uint64_t crBigSet_bsContain(crBigSet_BigSet a, crBigSet_BigSet b);
std::uint64_t crBigSet_bsEqual(crBigSet_BigSet a, crBigSet_BigSet b);
// Takes the elements of a out of b; count becomes the number of words of b
// still non-zero, so 0 tells that b is empty.
void crBigSet_bsRemove(crBigSet_BigSet a, crBigSet_BigSet* b, std::uint64_t* count);
