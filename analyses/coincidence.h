#pragma once

#include <QStringList>
#include <string>
#include <vector>

// Set coincidence of every group of at least two of the chosen sets, longest
// group text first: one "coincidence(A,~B) = 0.25" line per group (without
// its line end). `names` are the chosen sets, "~" in front of a negated one;
// `values` holds each one's variable values as they are (99 for missing), in
// the same order. Each group runs over the cases that none of its variables
// misses.
QStringList coincidence_lines(const std::vector<std::string>& names,
                              const std::vector<std::vector<float>>& values);
