/*
 * Turns a part and a whole into the report's percentage.
 */
#include "engine/qcaglobs.h"

double QCAGlobs_Percent(std::uint64_t part, std::uint64_t whole) {
    if (whole == 0)
        return -100.0;
    return static_cast<double>(part) / static_cast<double>(whole) * 100.0;
}
