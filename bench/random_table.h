#pragma once

// A truth table of k random fuzzy conditions and a random fuzzy outcome over
// n labelled cases, cleaned and ready for calc(); the same seed every run.

#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <random>
#include <string>
#include <vector>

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
