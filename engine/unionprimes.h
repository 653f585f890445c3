#pragma once

// Minimisation of a function given as a union of cubes (the terms of an
// intermediate solution), without listing its configurations: a term of a
// few literals over fifteen conditions covers thousands of them, and the
// table of every configuration, its primes searched around each one and its
// chart of a column per configuration cost minutes where the cubes take
// milliseconds.
//
// The result is the one of the engine table holding every configuration of
// the union coded 1, minimised with matrix 1 "1": the same primes in the
// same order, and, through the chart reduction run over the columns below,
// the same chosen primes, the same tied primes and the same open columns.

#include "engine/crqm.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class MinFun;
class TTable;
class Writer;

// Every prime implicant of the union of `cubes` over n conditions, in report
// order (crQM_qmBefore); the cube without literals alone when the union
// holds every configuration, none when there are no cubes. Stops with
// *capped set once more than `cap` are found.
std::vector<crQM_Cube> union_primes(const std::vector<crQM_Cube>& cubes, unsigned n,
                                    std::size_t cap, bool* capped);

// Whether every configuration of `cube` lies in the union of `cubes`.
bool union_holds(const std::vector<crQM_Cube>& cubes, const crQM_Cube& cube);

// The chart of the configuration table cares only, for each configuration,
// which primes cover it: a column is essential, settles, dominates and is
// dominated through the primes covering it. Of two columns covered by the
// same primes the later one is settled with the earlier one, or dropped by
// column dominance before it counts. A column whose primes include all
// those of another column never counts either: it is not essential (two
// primes cover it); a pick that settles the other settles it too, and
// otherwise the first column dominance drops it while the other stands. The
// only trace it leaves is a prime kept open a little longer, whose set it
// was the last of; that prime is removed by row dominance in the same pass,
// since the other column still has an open prime. So the chart over the
// first configuration of each set of covering primes that holds no other
// such set, in ascending order, reduces to the same primes and leaves the
// same columns open as the chart over every configuration.
struct UnionColumns {
    // The first configuration (present set) of each of those sets, in
    // ascending order.
    std::vector<std::uint64_t> first;
    // The configurations of the union.
    std::uint64_t configurations = 0;
};
UnionColumns union_columns(const std::vector<crQM_Cube>& primes, unsigned n);

// The row strings of those configurations, coded 1, for the engine table
// the chart is built from.
std::vector<std::string> union_rows(const UnionColumns& columns, unsigned n);

// Makes the summary of a table of union_rows() count what the table of
// every configuration of the union counts: `configurations` rows coded 1,
// from `strings` row strings (a configuration covered by two terms is
// listed twice).
void union_summary(TTable* tt, std::uint64_t configurations, std::uint64_t strings);

// crQM_mfQM for mf over a table of union_rows(), with `primes` from
// union_primes(): the error reports of an empty union, of one holding every
// configuration and of a capped search, or the primes put into the solution
// list.
void union_qm(MinFun* mf, const std::vector<crQM_Cube>& primes, bool empty, bool capped,
              unsigned char* error_flag, Writer& w);
