/*
 * Set operations on one 64-bit word, each returning a word: the predicates give 0 or 1, and the
 * size and full-set helpers count only the lowest positions.
 */
#include "engine/crsetlib.h"

std::uint64_t crSetLib_crIncl(std::uint64_t set, std::uint64_t e) {
    // The element wraps modulo 64, so e = 65 sets bit 1.
    return set | (std::uint64_t{1} << (e % 64));
}

std::uint64_t crSetLib_crExcl(std::uint64_t set, std::uint64_t e) {
    return set & ~(std::uint64_t{1} << (e % 64));
}

std::uint64_t crSetLib_crIn(std::uint64_t set, std::uint64_t e) {
    // Positions 32 and above never count as members here, even when crSetLib_crIncl has set them.
    return e < 32 && ((set >> e) & 1) != 0;
}

std::uint64_t crSetLib_crImply(std::uint64_t a, std::uint64_t b) { return (a & ~b) == 0; }

std::uint64_t crSetLib_crEmpty(std::uint64_t a) { return a == 0; }

std::uint64_t crSetLib_crIsInter(std::uint64_t a, std::uint64_t b) { return (a & b) != 0; }

std::uint64_t crSetLib_crDiff(std::uint64_t a, std::uint64_t b) { return a & ~b; }

std::uint64_t crSetLib_crAsCard(std::uint64_t a) { return a; }

std::uint64_t crSetLib_crAsSet(std::uint64_t n) { return n; }

std::uint64_t crSetLib_crSize(std::uint64_t a, std::uint64_t n) {
    // At most the lowest 32 bits are counted, whatever n is passed.
    if (n > 32)
        n = 32;
    std::uint64_t size = 0;
    for (std::uint64_t i = 0; i < n; ++i)
        size += (a >> i) & 1;
    return size;
}

// For n = 3 this gives 7 (binary 111); n of 64 or more returns all ones directly, since shifting a
// 64-bit one by 64 is undefined.
std::uint64_t crSetLib_crMaxTerms(std::uint64_t n) {
    if (n >= 64)
        return ~std::uint64_t{0};
    return (std::uint64_t{1} << n) - 1;
}
