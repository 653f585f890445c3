/*
 * Parses text of names joined by "~", "*", "+" and parentheses into a variant tree, then lists the
 * tree's variables and evaluates it. parse first measures parenthesis nesting and refuses text
 * that nests too deep, then runs the grammar, which reads "+"-lists of "*"-lists of operands that
 * may be negated; chain turns each list into one node. The Collect and Evaluate visitors walk the
 * tree recursively and both compare names case-folded, so the names that variables returns are the
 * ones Evaluate looks up. message turns a status into report text.
 */
#include "transform/boolexpr.h"

#include <boost/phoenix/bind/bind_function.hpp>
#include <boost/phoenix/core.hpp>
#include <boost/phoenix/object/construct.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/spirit/include/qi.hpp>
#include <algorithm>
#include <cctype>

namespace boolexpr {

namespace qi = boost::spirit::qi;
// The ASCII classes: letters and digits of ASCII only. A byte outside ASCII
// is no name character and never reaches a classification function (which
// would be undefined for a negative char).
namespace ascii = boost::spirit::ascii;
namespace phx = boost::phoenix;

namespace {

using Iterator = std::string::const_iterator;

// One operand stands for itself; two or more make one chain node.
template <typename Op> node chain(std::vector<node>& operands) {
    // A single operand passes through unchanged, so "a" stays a plain name; "a*b" becomes one node
    // of two operands.
    if (operands.size() == 1)
        return std::move(operands.front());
    return binop<Op>(std::move(operands));
}

struct Grammar : qi::grammar<Iterator, node(), ascii::space_type> {
    Grammar() : Grammar::base_type(expr_) {
        using qi::_1;
        using qi::_val;
        // A chain is read as a list, operand after operand, so its length
        // costs no recursion and each operand is read once; "*" binds
        // tighter than "+", and "~" tighter than both.
        expr_ = or_[_val = _1];
        or_ = (and_ % qi::lit('+'))[_val = phx::bind(&chain<op_or>, _1)];
        and_ = (not_ % qi::lit('*'))[_val = phx::bind(&chain<op_and>, _1)];
        // The ">" commits once "~" is read: a missing operand throws expectation_failure instead
        // of backtracking. Negation takes only a simple operand, so "~a*b" reads as (~a)*b.
        not_ = (qi::lit('~') > simple[_val = phx::construct<unop<op_not>>(_1)]) | simple[_val = _1];
        simple = (qi::lit('(') > expr_[_val = _1] > qi::lit(')')) | var_[_val = _1];
        // lexeme turns off space skipping inside a name, so "a b" is two names rather than "ab".
        var_ = qi::lexeme[+ascii::alnum];
    }

    qi::rule<Iterator, node(), ascii::space_type> expr_, or_, and_, not_, simple;
    qi::rule<Iterator, std::string(), ascii::space_type> var_;
};

// The deepest nesting of parentheses in the text, counted before parsing so
// that the recursive grammar never goes deeper than max_nesting.
int nesting(const std::string& text) {
    // Every "(" in the text counts, even one the grammar would reject. A ")" at depth zero is
    // ignored, so "())(" gives 1.
    int depth = 0;
    int deepest = 0;
    for (const char c : text) {
        if (c == '(')
            deepest = std::max(deepest, ++depth);
        else if (c == ')' && depth > 0)
            --depth;
    }
    return deepest;
}

} // namespace

ParseResult parse(const std::string& text) {
    // Built on the first call and kept for all later calls.
    static const Grammar grammar;
    ParseResult result;
    // Checked before parsing, because the grammar's recursion depth follows the parenthesis depth.
    if (nesting(text) > max_nesting) {
        result.status = ParseResult::too_deep;
        return result;
    }
    Iterator first = text.begin();
    const Iterator last = text.end();
    try {
        if (!qi::phrase_parse(first, last, grammar, ascii::space, result.tree)) {
            result.status = ParseResult::invalid;
            return result;
        }
    } catch (const qi::expectation_failure<Iterator>& failure) {
        result.status = ParseResult::expectation;
        result.rest = std::string(failure.first, failure.last);
        // Clears whatever the semantic actions built before the throw, so an expectation failure
        // never returns a partial tree.
        result.tree = node();
        return result;
    }
    // phrase_parse succeeds on a leading expression: for "a+b)" it stops at ")", so rest is ")"
    // and tree holds a+b.
    if (first != last) {
        result.status = ParseResult::unparsed;
        result.rest = std::string(first, last);
    } else {
        result.status = ParseResult::ok;
    }
    return result;
}

std::string message(const ParseResult& result) {
    switch (result.status) {
    case ParseResult::ok:
        return std::string();
    case ParseResult::invalid:
        return "invalid expression";
    case ParseResult::expectation:
        return "expectation_failure at '" + result.rest + "'";
    case ParseResult::unparsed:
        return "unparsed: '" + result.rest + "'";
    case ParseResult::too_deep:
        return "Parentheses nest deeper than " + std::to_string(max_nesting) +
               " levels, the most an expression may have.";
    }
    return std::string();
}

namespace {

// The unsigned char parameter keeps std::tolower defined for bytes above 127.
std::string folded(const std::string& name) {
    std::string f = name;
    std::transform(f.begin(), f.end(), f.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return f;
}

struct Collect : boost::static_visitor<> {
    std::vector<std::string>& names;
    explicit Collect(std::vector<std::string>& n) : names(n) {}
    void operator()(const std::string& v) const {
        const std::string f = folded(v);
        // The linear search keeps names in order of first appearance at a cost quadratic in
        // distinct names. "A+a" yields only "a".
        if (std::find(names.begin(), names.end(), f) == names.end())
            names.push_back(f);
    }
    template <typename Op> void operator()(const unop<Op>& u) const {
        boost::apply_visitor(*this, u.operand);
    }
    template <typename Op> void operator()(const binop<Op>& b) const {
        for (const node& operand : b.operands)
            boost::apply_visitor(*this, operand);
    }
};

struct Evaluate : boost::static_visitor<bool> {
    const std::vector<std::string>& names;
    const std::vector<bool>& values;
    Evaluate(const std::vector<std::string>& n, const std::vector<bool>& v)
        : names(n), values(v) {}
    bool operator()(const std::string& v) const {
        const auto at = std::find(names.begin(), names.end(), folded(v));
        // A name absent from names evaluates false. values must be at least as long as names.
        return at != names.end() && values[static_cast<size_t>(at - names.begin())];
    }
    bool operator()(const unop<op_not>& u) const { return !boost::apply_visitor(*this, u.operand); }
    bool operator()(const binop<op_and>& b) const {
        // Stops at the first false operand, so later operands are not visited.
        for (const node& operand : b.operands)
            if (!boost::apply_visitor(*this, operand))
                return false;
        return true;
    }
    bool operator()(const binop<op_or>& b) const {
        for (const node& operand : b.operands)
            if (boost::apply_visitor(*this, operand))
                return true;
        return false;
    }
};

} // namespace

std::vector<std::string> variables(const node& tree) {
    std::vector<std::string> names;
    boost::apply_visitor(Collect(names), tree);
    return names;
}

bool evaluate(const node& tree, const std::vector<std::string>& names,
              const std::vector<bool>& values) {
    return boost::apply_visitor(Evaluate(names, values), tree);
}

} // namespace boolexpr
