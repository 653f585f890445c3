#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class MinFun;
class Writer;
struct crQM_KnownPrimes;

// Quine-McCluskey: puts the prime implicants of the on-set into the solution
// list of mf, fewest literals first. On an empty on-set, or one holding every
// configuration, writes the error report, sets *error_flag to 1 and leaves
// the list empty; when more than mf->prime_cap primes turn up, the same with
// CRQM_TOO_MANY_PRIMES; otherwise sets it to 0.
//
// Only the primes that imply at least one row coded in matrix 1 are listed:
// the others could never enter the solution or the chart (the prime
// implicant table removes them), and leaving them out keeps large
// parsimonious runs fast. The listed primes keep their order. With no row in
// matrix 1 there is nothing to explain and the list stays empty.
//
// With the remainders in the on-set (as don't cares or to be minimised) the
// primes come from the rows alone (crQM_hsPrimes), so the work does not grow
// with the 2^n configurations.
void crQM_mfQM(MinFun* mf, unsigned char* error_flag, Writer& w);

// The error flag of a minimisation stopped for listing too many primes.
constexpr unsigned char CRQM_TOO_MANY_PRIMES = 2;

// Searches the primes crQM_mfQM would list for mf with the remainders in its
// on-set, without listing them, and keeps them in `known`; true when the
// search stopped at mf->prime_cap. A later crQM_mfQM of a function with
// mf->known_primes set to `known` takes them from there when its search
// would be the same one (same off-set, targets, conditions and cap), and
// searches as usual otherwise. False, with nothing kept, when the on-set
// holds no remainders or the run would end on an error of its own.
bool crQM_mfSearchPrimes(MinFun* mf, crQM_KnownPrimes& known);

// The search behind crQM_mfQM, for its tests. A cube is a present and an
// absent set of condition positions; `on` is a bitmap over the 2^n
// configuration indices (bit i of word i / 64).
struct crQM_Cube {
    std::uint64_t present = 0;
    std::uint64_t absent = 0;
};

// One search of crQM_hsPrimes with what it was given.
struct crQM_KnownPrimes {
    bool filled = false;
    std::vector<std::uint64_t> off;
    std::vector<crQM_Cube> targets;
    unsigned n = 0;
    std::size_t cap = 0;
    bool capped = false;
    std::vector<crQM_Cube> primes;
};

// Every prime implicant of `on`, in report order.
std::vector<crQM_Cube> crQM_qmPrimes(const std::vector<std::uint64_t>& on, unsigned n);
// The prime implicants of `on` that contain at least one of the targets (each
// target a cube inside `on`), in report order.
std::vector<crQM_Cube> crQM_qmCoveringPrimes(const std::vector<std::uint64_t>& on, unsigned n,
                                             const std::vector<crQM_Cube>& targets);
// The prime implicants of the on-set made of every configuration except the
// `off` ones (distinct) that contain at least one of the targets (each a cube
// meeting no off configuration), in report order: found per target as the
// minimal sets of fixed positions that tell it apart from every off
// configuration. Stops with *capped set once more than `cap` are found.
std::vector<crQM_Cube> crQM_hsPrimes(const std::vector<std::uint64_t>& off, unsigned n,
                                     const std::vector<crQM_Cube>& targets, std::size_t cap,
                                     bool* capped);
// Report order: fewer literals first; then fewer present literals; then the
// present set read as a number; then the set of eliminated conditions in
// lexicographic order of its ascending members. This is the order in which
// the classic passes (each cell against each cell of the next group, new
// cells appended unless already listed) find the primes.
bool crQM_qmBefore(const crQM_Cube& a, const crQM_Cube& b, unsigned n);
