/*
 * Sets of 32-bit words, where element e is bit e % 32 of word e / 32; create zeroes the words, the
 * tests take sets by value, and the changing calls take pointers, with Remove also reporting how
 * many words stay non-zero.
 */
#include "engine/crbigset.h"

void crBigSet_bsCreate(crBigSet_BigSet* set, std::uint64_t n) {
    // Rounds up: n = 33 gives 2 words, and n = 0 gives no array.
    set->count = (n + 31) / 32;
    set->words = set->count ? new std::uint32_t[set->count]() : nullptr;
}

void crBigSet_bsDestroy(crBigSet_BigSet* set) {
    delete[] set->words;
    set->words = nullptr;
    set->count = 0;
}

void crBigSet_bsIncl(crBigSet_BigSet* set, std::uint64_t e) {
    set->words[e / 32] |= std::uint32_t{1} << (e % 32);
}

void crBigSet_bsExcl(crBigSet_BigSet* set, std::uint64_t e) {
    set->words[e / 32] &= ~(std::uint32_t{1} << (e % 32));
}

std::uint64_t crBigSet_bsIn(crBigSet_BigSet set, std::uint64_t e) {
    // An element past the last word reads as absent instead of indexing beyond it.
    return e / 32 < set.count && ((set.words[e / 32] >> (e % 32)) & 1) != 0;
}

std::uint64_t crBigSet_bsContain(crBigSet_BigSet a, crBigSet_BigSet b) {
    bool all_equal = true;
    // Reads a.count words of both sets, so b needs at least that many.
    for (std::uint64_t i = 0; i < a.count; ++i) {
        if ((b.words[i] & ~a.words[i]) != 0)
            return 0;
        if (a.words[i] != b.words[i])
            all_equal = false;
    }
    return !all_equal;
}

std::uint64_t crBigSet_bsEqual(crBigSet_BigSet a, crBigSet_BigSet b) {
    for (std::uint64_t i = 0; i < a.count; ++i)
        if (a.words[i] != b.words[i])
            return 0;
    return 1;
}

void crBigSet_bsRemove(crBigSet_BigSet a, crBigSet_BigSet* b, std::uint64_t* count) {
    *count = 0;
    // Walks b's words, so a needs at least as many.
    for (std::uint64_t i = 0; i < b->count; ++i) {
        b->words[i] &= ~a.words[i];
        if (b->words[i] != 0)
            ++*count;
    }
}
