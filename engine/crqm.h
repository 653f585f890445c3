#pragma once

#include <cstdint>
#include <vector>

class MinFun;
class Writer;

// Quine-McCluskey: puts the prime implicants of the on-set into the solution
// list of mf, fewest literals first. On an empty on-set, or one holding every
// configuration, writes the error report, sets *error_flag to 1 and leaves
// the list empty; otherwise sets it to 0.
//
// When some table row is coded in matrix 1, only the primes that imply at
// least one such row are listed: the others could never enter the solution or
// the chart (the prime implicant table removes them), and leaving them out
// keeps large parsimonious runs fast. The listed primes keep their order.
void crQM_mfQM(MinFun* mf, unsigned char* error_flag, Writer& w);

// The search behind crQM_mfQM, for its tests. A cube is a present and an
// absent set of condition positions; `on` is a bitmap over the 2^n
// configuration indices (bit i of word i / 64).
struct crQM_Cube {
    std::uint64_t present = 0;
    std::uint64_t absent = 0;
};

// Every prime implicant of `on`, in report order.
std::vector<crQM_Cube> crQM_qmPrimes(const std::vector<std::uint64_t>& on, unsigned n);
// The prime implicants of `on` that contain at least one of the targets (each
// target a cube inside `on`), in report order.
std::vector<crQM_Cube> crQM_qmCoveringPrimes(const std::vector<std::uint64_t>& on, unsigned n,
                                             const std::vector<crQM_Cube>& targets);
// Report order: fewer literals first; then fewer present literals; then the
// present set read as a number; then the set of eliminated conditions in
// lexicographic order of its ascending members. This is the order in which
// the classic passes (each cell against each cell of the next group, new
// cells appended unless already listed) find the primes.
bool crQM_qmBefore(const crQM_Cube& a, const crQM_Cube& b, unsigned n);
