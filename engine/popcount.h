#pragma once

// The population count of a word, for the searches built twice (once with
// the processor's instruction): each translation unit gets its own copy,
// compiled with that unit's flags.

#include <cstdint>

namespace {

#ifdef __POPCNT__
inline int popcount(std::uint64_t x) {
    return __builtin_popcountll(x);
}
#else
// Counted in a few arithmetic steps: without the processor's instruction
// the builtin becomes a library call.
inline int popcount(std::uint64_t x) {
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
}
#endif

} // namespace
