#pragma once

#include <cstdint>

// The engine's summary percentage: part / whole x 100 in double precision, or
// -100 when the whole is 0, so that an empty base shows as -100 in the report.
double QCAGlobs_Percent(std::uint64_t part, std::uint64_t whole);
