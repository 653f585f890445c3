// The truth table model's data operations; the calculation is in calc.cpp.
#include "truthtable/truthtable.h"

#include <cctype>

namespace {

// Marks a missing membership value; negate() skips it, so a negated column keeps its gaps.
constexpr float missing = 99.0f;

// A name without its one leading "~", if it has one.
std::string plain(const std::string& name) {
    // Only one "~" is removed: "~~A" gives "~A", and an empty name stays empty.
    return !name.empty() && name[0] == '~' ? name.substr(1) : name;
}

// True when the lengths match and each pair of bytes is equal after tolower; the unsigned char
// cast keeps tolower defined for bytes above 127.
bool same_letters(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::string::size_type i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Replaces each value x by 1 - x in place, e.g. 0.8 becomes 0.2, while 99 stays 99.
void negate(std::vector<float>& values) {
    for (float& v : values)
        if (v != missing)
            v = 1.0f - v;
}

} // namespace

void TruthTable::add_column(std::string name, std::vector<float> data) {
    column_names.push_back(std::move(name));
    columns.push_back(std::move(data));
}

// Copies the matching column, or appends an empty vector when none matches, so names and values
// stay parallel; a leading "~" does not negate the copy here.
void TruthTable::set_column(std::string name) {
    const int i = index_of_name(name);
    condition_names.push_back(std::move(name));
    conditions.push_back(i < 0 ? std::vector<float>() : columns[i]);
}

void TruthTable::set_column(std::string name, std::vector<float> data) {
    condition_names.push_back(std::move(name));
    conditions.push_back(std::move(data));
}

// Replaces all conditions; the lookup ignores "~", so "~A" copies column A and then negates the
// copy.
void TruthTable::set_columns(std::vector<std::string> names) {
    condition_names.clear();
    conditions.clear();
    for (std::string& name : names) {
        const int i = index_of_name(name);
        std::vector<float> values = i < 0 ? std::vector<float>() : columns[i];
        if (!name.empty() && name[0] == '~')
            negate(values);
        condition_names.push_back(std::move(name));
        conditions.push_back(std::move(values));
    }
}

void TruthTable::set_outcome(std::string name, std::vector<float> data) {
    if (!name.empty() && name[0] == '~')
        negate(data);
    outcome_name = std::move(name);
    outcome = std::move(data);
    // Missing values are summed too; cleaning subtracts them again with the
    // cases it removes, so that the sum always covers the cases in use.
    outcome_sum = 0;
    for (float v : outcome)
        outcome_sum += v;
}

// Points into columns, so adding a column may move the data and leave the pointer dangling; null
// when no column matches.
std::vector<float>* TruthTable::get_data(std::string name) {
    const int i = index_of_name(std::move(name));
    return i < 0 ? nullptr : &columns[i];
}

// Strips one "~" from both names and compares them exactly; the first match wins, and -1 means
// none matched.
int TruthTable::index_of_name(std::string name) const {
    const std::string wanted = plain(name);
    for (std::vector<std::string>::size_type i = 0; i < column_names.size(); ++i)
        if (plain(column_names[i]) == wanted)
            return static_cast<int>(i);
    return -1;
}

// Like index_of_name, but searches the condition names and ignores letter case.
int TruthTable::index_of_conditions_name(std::string name) const {
    const std::string wanted = plain(name);
    for (std::vector<std::string>::size_type i = 0; i < condition_names.size(); ++i)
        if (same_letters(plain(condition_names[i]), wanted))
            return static_cast<int>(i);
    return -1;
}

// outcome_sum, outcome_name, nrows and analytic_induction are left as they are.
void TruthTable::clear() {
    rows.clear();
    conditions.clear();
    condition_names.clear();
    columns.clear();
    column_names.clear();
    outcome.clear();
    cases_left_out = 0;
    missing_counts.clear();
}

// The total adds back the cases left out: 11 left out with 6 in use reads "11 of 17".
std::string TruthTable::missing_text() const {
    if (cases_left_out == 0)
        return std::string();
    std::string text = std::to_string(cases_left_out) + " of " +
                       std::to_string(cases_left_out + case_count()) +
                       " cases left out for missing values (";
    for (std::size_t i = 0; i < missing_counts.size(); ++i)
        text += (i ? ", " : "") + missing_counts[i].first + " " +
                std::to_string(missing_counts[i].second);
    return text + ")";
}

std::string TruthTable::half_membership_text() const {
    unsigned long cases = 0;
    std::vector<unsigned long> by_condition(conditions.size(), 0);
    // The first condition sets the case count; the bounds test below skips shorter columns.
    const std::size_t n = conditions.empty() ? 0 : conditions[0].size();
    for (std::size_t c = 0; c < n; ++c) {
        bool any = false;
        for (std::size_t j = 0; j < conditions.size(); ++j)
            if (c < conditions[j].size() && conditions[j][c] == 0.5f) {
                ++by_condition[j];
                any = true;
            }
        // A case at 0.5 in two conditions counts once here but once in each condition's tally.
        cases += any ? 1 : 0;
    }
    if (cases == 0)
        return std::string();
    std::vector<std::size_t> named;
    for (std::size_t j = 0; j < by_condition.size(); ++j)
        if (by_condition[j] > 0)
            named.push_back(j);
    const std::string count = cases == 1 ? "1 case" : std::to_string(cases) + " cases";
    const std::string verb = cases == 1 ? " belongs to no row" : " belong to no row";
    // When only one condition has such cases, it is named alone; otherwise each such condition is
    // listed with its count, e.g. "(A 2, B 1)".
    if (named.size() == 1)
        return count + " at exactly 0.5 in " + condition_names[named[0]] + verb;
    std::string text = count + " at exactly 0.5 in a condition" + verb + " (";
    for (std::size_t i = 0; i < named.size(); ++i)
        text += (i ? ", " : "") + condition_names[named[i]] + " " +
                std::to_string(by_condition[named[i]]);
    return text + ")";
}
