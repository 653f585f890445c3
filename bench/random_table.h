#pragma once

// A truth table of k random fuzzy conditions and a random fuzzy outcome over
// n labelled cases, cleaned and ready for calc(); the same seed every run.

#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

// Writes a data file's header "id,P0,P1,...,Y" of k conditions named with
// `prefix` and returns the conditions as --conditions takes them.
inline std::string write_condition_header(std::ostream& out, int k, const std::string& prefix) {
    out << "id";
    std::string conditions;
    for (int j = 0; j < k; ++j) {
        out << "," << prefix << j;
        conditions += (j ? "," : "") + prefix + std::to_string(j);
    }
    out << ",Y\n";
    return conditions;
}

inline void fill_random_table(int k, int n, TruthTable& tt, StringData& sd) {
    std::mt19937 random(20240601);
    std::uniform_real_distribution<float> membership(0.0f, 1.0f);
    sd.add("case");
    std::vector<std::string> names;
    for (int j = 0; j < k; ++j) {
        std::vector<float> values(static_cast<std::size_t>(n));
        for (float& v : values)
            v = membership(random);
        names.push_back("C" + std::to_string(j));
        tt.add_column(names.back(), values);
    }
    std::vector<float> outcome(static_cast<std::size_t>(n));
    for (float& v : outcome)
        v = membership(random);
    for (int c = 0; c < n; ++c)
        sd.lists[0].push_back("case" + std::to_string(c));
    tt.set_outcome("Y", outcome);
    tt.set_columns(names);
    tt.clean_conditions(&sd);
}

// Case data shaped like a large-n study, case by case (so the first m cases
// are the same whatever n): k fuzzy conditions and an outcome from a hidden
// rule of three conjunctions, with one case in ten given the opposite
// outcome. With prototypes = 0 each case takes a configuration at random,
// with crisp memberships (0 or 1). Otherwise each case takes the
// configuration of one of that many prototypes, except that one case in ten
// crosses over in one condition, and lies on that side of 0.5 in every
// condition with its membership drawn at random there (mostly near 0 or 1).
// Calls each_case(memberships, outcome) once per case.
template <typename EachCase>
void generate_rule_cases(int k, int n, int prototypes, EachCase each_case) {
    std::mt19937 random(20240607);
    std::uniform_real_distribution<float> membership(0.0f, 1.0f);
    std::vector<std::uint32_t> centre(static_cast<std::size_t>(prototypes));
    for (std::uint32_t& p : centre)
        p = static_cast<std::uint32_t>(random() & ((std::uint64_t{1} << k) - 1));
    // The rule: three terms of two or three literals over the first conditions.
    struct Literal {
        int condition;
        bool present;
    };
    const std::vector<std::vector<Literal>> rule = {
        {{0, true}, {1, true}}, {{2, true}, {3, false}, {4, true}}, {{1, false}, {5 % k, true}}};
    std::vector<float> v(static_cast<std::size_t>(k));
    for (int c = 0; c < n; ++c) {
        const std::uint32_t p =
            prototypes == 0 ? static_cast<std::uint32_t>(random() & ((std::uint64_t{1} << k) - 1))
                            : centre[random() % centre.size()];
        const int flipped = prototypes != 0 && random() % 10 == 0 ? static_cast<int>(random() % k) : -1;
        for (int j = 0; j < k; ++j) {
            const bool present = ((p >> j) & 1) != (j == flipped);
            // Most memberships lie near 0 or 1, as calibrated data do.
            const float u = membership(random);
            const float a = prototypes == 0 ? 1.0f : 1.0f - 0.5f * u * u * u * u;
            v[static_cast<std::size_t>(j)] = present ? a : 1.0f - a;
        }
        float y = 0.0f;
        for (const auto& term : rule) {
            float x = 1.0f;
            for (const Literal& l : term) {
                const float m = v[static_cast<std::size_t>(l.condition % k)];
                x = std::min(x, l.present ? m : 1.0f - m);
            }
            y = std::max(y, x);
        }
        if (random() % 10 == 0)
            y = 1.0f - y;
        each_case(v, y);
    }
}

// The cases of generate_rule_cases as conditions C0, C1, ... and outcome Y,
// labelled case0, case1, ...
inline void fill_rule_table(int k, int n, int prototypes, TruthTable& tt, StringData& sd) {
    std::vector<std::vector<float>> values(static_cast<std::size_t>(k));
    std::vector<float> outcome;
    sd.add("case");
    generate_rule_cases(k, n, prototypes, [&](const std::vector<float>& v, float y) {
        for (int j = 0; j < k; ++j)
            values[static_cast<std::size_t>(j)].push_back(v[static_cast<std::size_t>(j)]);
        outcome.push_back(y);
        sd.lists[0].push_back("case" + std::to_string(outcome.size() - 1));
    });
    std::vector<std::string> names;
    for (int j = 0; j < k; ++j) {
        names.push_back("C" + std::to_string(j));
        tt.add_column(names.back(), values[static_cast<std::size_t>(j)]);
    }
    tt.set_outcome("Y", outcome);
    tt.set_columns(names);
    tt.clean_conditions(&sd);
}
