#pragma once

#include <string>
#include <vector>

class StringData;
class TruthTable;
struct CoveredCase;
class Writer;

// One conjunction of literals over the truth table's conditions: values[j] is
// 1 when condition j stands plainly in the term, 0 when it stands negated and
// -1 when it is not in the term.
class Term {
public:
    Term() = default;
    explicit Term(std::vector<int> values) : values(std::move(values)) {}
    // A term from literal texts such as "A" or "~b"; each names a condition
    // of the truth table (letter case and a leading "~" aside). A literal
    // that names no condition is ignored.
    Term(const std::vector<std::string>& literals, TruthTable& tt);

    // The literals joined by "*".
    std::string to_string() const;
    // Length of to_string(): the sum of the literals' lengths plus the "*"s.
    int text_length() const;
    // True when this term implies the other: every literal of the other is
    // in this one.
    bool is_subset(const Term& other) const;
    // Appends one row string per configuration the term covers: a "0"/"1"
    // per condition followed by the outcome "1", in lexicographic order.
    void expand(std::vector<std::string>& rows) const;
    // "Cases with greater than 0.5 membership in term ..." and the cases.
    void write_cases(TruthTable& tt, StringData* sd, bool plain, Writer& w) const;
    // The same from the term's cases as TruthTable::covered_cases lists them.
    void write_cases(std::vector<CoveredCase> cases, const TruthTable& tt,
                     const StringData* sd, bool plain, Writer& w) const;

    std::vector<int> values;
    std::vector<std::string> literals;
};

// Longest term first: orders conjunctions by the length of their text.
bool gt_term(const Term& a, const Term& b);
