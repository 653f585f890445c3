/*
 * Keeps named string lists side by side and labels each case from list 0.
 */
#include "truthtable/stringdata.h"

void StringData::add(std::string name) {
    names.push_back(std::move(name));
    lists.emplace_back();
}

const std::string& StringData::label(unsigned long c) const {
    return lists[0][index.empty() ? c : static_cast<unsigned long>(index[c])];
}
