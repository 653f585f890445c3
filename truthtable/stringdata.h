#pragma once

#include <string>
#include <vector>

// Case labels that run parallel to the cases of a truth table, so that a row
// or a solution term can name the cases it covers. List 0 supplies the labels.
class StringData {
public:
    StringData() = default;
    virtual ~StringData() = default;

    // Starts a new, empty list; the caller appends one string per case.
    void add(std::string name);

    // The label of case c: list 0's entry c, or entry index[c] when the
    // case-index map is in use.
    const std::string& label(unsigned long c) const;

    std::vector<std::vector<std::string>> lists;
    std::vector<std::string> names;
    std::vector<int> index;
};
