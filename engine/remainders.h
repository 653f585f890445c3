#pragma once

// Remainders (configurations no row of the coded table holds) that solution
// terms cover: the simplifying assumptions of a parsimonious solution, the
// easy counterfactuals of an intermediate one, and the rows a user excludes
// from the minimisation. A configuration is a bit mask over the conditions,
// bit j set when condition j is present, as the truth table numbers its rows;
// up to 30 conditions fit.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class Term;

using Configuration = std::uint32_t;
using Configurations = std::unordered_set<Configuration>;

// A product of literals as masks: condition j is in it when bit j of `care`
// is set, present when bit j of `value` is set as well.
struct Cube {
    Configuration care = 0;
    Configuration value = 0;
    bool covers(Configuration c) const { return (c & care) == value; }
};

// A solution term (values 1 present, 0 absent, -1 not in it) as a cube.
Cube cube_of(const Term& term);
std::vector<Cube> cubes_of(const std::vector<Term>& terms);
// The cubes covering what a cube of `a` and a cube of `b` both cover.
std::vector<Cube> common_cubes(const std::vector<Cube>& a, const std::vector<Cube>& b);

// The configurations of the union of `cubes` over k conditions that are not
// in `observed`: how many, and the first `limit` of them in ascending order
// (the truth table's order of configurations).
struct CoveredRemainders {
    std::uint64_t count = 0;
    std::vector<Configuration> listed;
};
CoveredRemainders covered_remainders(const std::vector<Cube>& cubes, int k,
                                     const Configurations& observed, std::size_t limit);

// The configurations the rows of a coded table hold (a "0"/"1" per condition,
// then an outcome code); a row the engine would reject holds none.
Configurations coded_configurations(const std::vector<std::string>& rows, int k);

// The row string of a configuration with the given outcome code.
std::string configuration_row(Configuration c, int k, char outcome);

// A configuration as a product of the condition names: "DEV*~URB*LIT".
std::string configuration_text(Configuration c, const std::vector<std::string>& names);
