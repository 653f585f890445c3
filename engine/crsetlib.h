#pragma once

#include <cstdint>

// A set of small non-negative integers in one 64-bit word, element e being
// bit e. The engine keeps sets of condition positions and of outcome codes in
// it, and reads a set of present conditions as a configuration index.
// Only elements 0 to 31 count as members (crSetLib_crIn, crSetLib_crSize).

std::uint64_t crSetLib_crIncl(std::uint64_t set, std::uint64_t e);
std::uint64_t crSetLib_crExcl(std::uint64_t set, std::uint64_t e);
std::uint64_t crSetLib_crIn(std::uint64_t set, std::uint64_t e);
std::uint64_t crSetLib_crImply(std::uint64_t a, std::uint64_t b);
std::uint64_t crSetLib_crEmpty(std::uint64_t a);
std::uint64_t crSetLib_crIsInter(std::uint64_t a, std::uint64_t b);
std::uint64_t crSetLib_crDiff(std::uint64_t a, std::uint64_t b);
std::uint64_t crSetLib_crAsCard(std::uint64_t a);
std::uint64_t crSetLib_crAsSet(std::uint64_t n);
std::uint64_t crSetLib_crSize(std::uint64_t a, std::uint64_t n);
std::uint64_t crSetLib_crMaxTerms(std::uint64_t n);
