#pragma once

#include <string>
#include <vector>

// One conjunction of literals over the truth table's conditions: values[j] is
// 1 when condition j stands plainly in the term, 0 when it stands negated and
// -1 when it is not in the term.
class Term {
public:
    Term() = default;
    explicit Term(std::vector<int> values) : values(std::move(values)) {}

    std::vector<int> values;
    std::vector<std::string> literals;
};
