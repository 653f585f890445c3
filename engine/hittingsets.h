#pragma once

#include "engine/crqm.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// The prime search of crQM_hsPrimes, built twice from one source
// (engine/hittingsets_impl.h): the search counts the positions of a set in
// its innermost loop, and on x86-64 the processor's population count
// instruction is not part of the baseline a distribution builds for. One
// copy runs on any processor; the other, used where the processor has the
// instruction, counts with it. Both find the same primes in the same order,
// unsorted; on *capped, the first `cap` of them.
namespace hitting_sets_plain {
std::vector<crQM_Cube> hitting_set_primes(const std::vector<std::uint64_t>& off, unsigned n,
                                          const std::vector<crQM_Cube>& targets, std::size_t cap,
                                          bool* capped);
}
namespace hitting_sets_popcnt {
std::vector<crQM_Cube> hitting_set_primes(const std::vector<std::uint64_t>& off, unsigned n,
                                          const std::vector<crQM_Cube>& targets, std::size_t cap,
                                          bool* capped);
}

// Whether the copy with the instruction can run here.
inline bool hitting_sets_fast() {
#if defined(__x86_64__) || defined(__i386__)
    static const bool fast = __builtin_cpu_supports("popcnt");
    return fast;
#else
    return false;
#endif
}
