#pragma once

// Memberships of many conjunctions (the rows of a truth table, the terms of
// a solution) in the cases, a block of cases at a time.
//
// A conjunction's membership is the minimum over its literals, taken in
// condition order from 2, as the per-case loop of the truth table takes it.
// The conditions are cut into a few short segments; the minimum over a
// conjunction's literals within one segment is worked out once for all
// conjunctions that share those literals (hundreds of rows share a few dozen
// such parts), and a conjunction's membership is the minimum of its parts
// in segment order. Min keeps the first of equal values and never takes a
// NaN over a number, so this is the very value, bit for bit, that the
// per-case loop finds: the same literal wins.

#include <cstddef>
#include <cstdint>
#include <vector>

class LiteralMins {
public:
    // The literals of a conjunction: bit j of `present` takes condition j
    // as it stands, bit j of `absent` takes 1 - its value.
    struct Pattern {
        std::uint64_t present = 0, absent = 0;
    };
    // Cases per block.
    static constexpr std::size_t block = 512;
    // Conditions beyond this many are not taken by the bit patterns.
    static constexpr std::size_t max_conditions = 64;

    // `source` holds the values of each condition over `cases` cases; it and
    // `patterns` must outlive this object's use.
    LiteralMins(const std::vector<Pattern>& patterns,
                const std::vector<std::vector<float>>& source, std::size_t cases);

    // Works out the parts for cases [first, first + count), count <= block.
    void load_block(std::size_t first, std::size_t count);

    // The memberships of pattern p in the loaded block's cases: either a
    // part itself or `scratch` (block floats) filled with the minimum.
    const float* membership(std::size_t p, float* scratch) const;

private:
    struct Part {
        std::vector<const float*> literals; // in condition order
    };
    std::vector<const float*> present_, absent_;
    std::vector<std::vector<float>> absent_values_;
    std::vector<Part> parts_;
    // The parts of each pattern, in segment order.
    std::vector<std::vector<std::uint32_t>> parts_of_;
    std::vector<float> values_; // parts_.size() x block
    std::size_t count_ = 0;
};
