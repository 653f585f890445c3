/*
 * Computes the minimum membership of many conjunctions, one block of cases at a time, sharing the
 * work between them. The constructor points each condition at its values and makes 1 - value
 * copies only for the conditions that some pattern negates. It also splits every pattern into
 * per-segment parts, shared through a hash map on the masked bits, so patterns with the same
 * literals in a segment use one part. load_block must run before membership: it fills each part's
 * row of values_ for the current cases. membership then returns a pattern's single part directly
 * or combines its parts in scratch.
 */
#include "truthtable/literalmins.h"

#include <algorithm>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Conditions per segment: a segment of rows has at most 2^7 parts, which
// with a block of cases each stay in the processor's cache.
constexpr std::size_t segment_conditions = 7;

// The literals of one pattern within one segment; equal pairs are shared as one part.
struct MaskPair {
    std::uint64_t present, absent;
    bool operator==(const MaskPair& o) const { return present == o.present && absent == o.absent; }
};

struct MaskPairHash {
    std::size_t operator()(const MaskPair& k) const {
        // present is multiplied by an odd constant before the xor, so the two masks do not enter
        // the hash symmetrically.
        return std::hash<std::uint64_t>()(k.present * 0x9e3779b97f4a7c15ULL ^ k.absent);
    }
};

// into[c] = std::min(into[c], from[c]): the smaller value, the earlier one
// of equal values, and never a NaN of `from` over a number in `into`.
void min_into(float* __restrict into, const float* __restrict from, std::size_t count) {
    std::size_t c = 0;
#if defined(__SSE2__)
    // minps(a, b) gives a where a < b and b otherwise, which is
    // std::min(b, a) lane by lane.
    for (; c + 4 <= count; c += 4)
        _mm_storeu_ps(into + c, _mm_min_ps(_mm_loadu_ps(from + c), _mm_loadu_ps(into + c)));
#endif
    // The tail of fewer than four floats, and every float when SSE2 is absent, takes the scalar
    // std::min.
    for (; c < count; ++c)
        into[c] = std::min(into[c], from[c]);
}

} // namespace

LiteralMins::LiteralMins(const std::vector<Pattern>& patterns,
                         const std::vector<std::vector<float>>& source, std::size_t cases)
    : present_(std::min(source.size(), max_conditions)),
      absent_(present_.size()),
      absent_values_(present_.size()),
      parts_of_(patterns.size()) {
    // Conditions past max_conditions are dropped, since a 64-bit pattern has no bit for them.
    const std::size_t k = present_.size();
    std::uint64_t negated = 0;
    for (const Pattern& p : patterns)
        negated |= p.absent;
    for (std::size_t j = 0; j < k; ++j) {
        present_[j] = source[j].data();
        // absent_[j] stays null for a condition no pattern negates, and it is never read, because
        // no part then has that absent bit.
        if ((negated >> j) & 1) {
            absent_values_[j].resize(cases);
            for (std::size_t c = 0; c < cases; ++c)
                absent_values_[j][c] = 1.0f - source[j][c];
            absent_[j] = absent_values_[j].data();
        }
    }

    // Segments of at most segment_conditions conditions each: k = 10 gives (10 + 6) / 7 = 2
    // segments, conditions [0, 5) and [5, 10).
    const std::size_t segments = (k + segment_conditions - 1) / segment_conditions;
    std::unordered_map<MaskPair, std::uint32_t, MaskPairHash> part_of;
    for (std::size_t p = 0; p < patterns.size(); ++p) {
        for (std::size_t s = 0; s < segments; ++s) {
            const std::size_t from = s * k / segments, to = (s + 1) * k / segments;
            // Bits from through to - 1; the to >= 64 branch avoids shifting a 64-bit value by 64.
            const std::uint64_t mask = (to >= 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << to) - 1) &
                                       ~((std::uint64_t(1) << from) - 1);
            const MaskPair key{patterns[p].present & mask, patterns[p].absent & mask};
            // A segment where the pattern has no literal adds no part, so a pattern with no
            // literals ends up with no parts.
            if (key.present == 0 && key.absent == 0)
                continue;
            // emplace returns the existing index when the part was seen before, so each distinct
            // part is built once.
            const auto found = part_of.emplace(key, static_cast<std::uint32_t>(parts_.size()));
            if (found.second) {
                Part part;
                for (std::size_t j = from; j < to; ++j) {
                    if ((key.present >> j) & 1)
                        part.literals.push_back(present_[j]);
                    if ((key.absent >> j) & 1)
                        part.literals.push_back(absent_[j]);
                }
                parts_.push_back(std::move(part));
            }
            parts_of_[p].push_back(found.first->second);
        }
    }
    // One block-sized row of values per part, which load_block fills.
    values_.resize(parts_.size() * block);
}

void LiteralMins::load_block(std::size_t first, std::size_t count) {
    count_ = count;
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        float* out = values_.data() + i * block;
        // The start value 2 lies above any value in [0, 1], so the first such literal replaces it.
        std::fill(out, out + count, 2.0f);
        for (const float* literal : parts_[i].literals)
            min_into(out, literal + first, count);
    }
}

const float* LiteralMins::membership(std::size_t p, float* scratch) const {
    const std::vector<std::uint32_t>& parts = parts_of_[p];
    // A pattern with no literals gets 2 in every case, the start value a part would have.
    if (parts.empty()) {
        std::fill(scratch, scratch + count_, 2.0f);
        return scratch;
    }
    // A single part is returned in place, without a copy; its contents change at the next
    // load_block.
    if (parts.size() == 1)
        return values_.data() + parts[0] * block;
    const float* first = values_.data() + parts[0] * block;
    // scratch must hold at least count_ floats; parts are combined in segment order, so the
    // earlier of equal values wins.
    std::copy(first, first + count_, scratch);
    for (std::size_t i = 1; i < parts.size(); ++i)
        min_into(scratch, values_.data() + parts[i] * block, count_);
    return scratch;
}
