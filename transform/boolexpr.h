#pragma once

// Boolean expressions over named sets, as typed for File > New From
// Expression: "~" negates a name or a parenthesised expression, "*" joins
// conjuncts and "+" alternatives, binding in that order.

#include <boost/variant/recursive_wrapper.hpp>
#include <boost/variant/variant.hpp>
#include <string>
#include <vector>

namespace boolexpr {

struct op_not {};
struct op_and {};
struct op_or {};

template <typename Op> struct unop;
template <typename Op> struct binop;

using node = boost::variant<std::string, boost::recursive_wrapper<unop<op_not>>,
                            boost::recursive_wrapper<binop<op_and>>,
                            boost::recursive_wrapper<binop<op_or>>>;

template <typename Op> struct unop {
    unop() = default;
    explicit unop(const node& o) : operand(o) {}
    node operand;
};

// A chain of operands joined by one operator ("a+b+c" is one node of three
// operands), so that a long chain is neither deep nor rebuilt per operand.
template <typename Op> struct binop {
    binop() = default;
    explicit binop(std::vector<node>&& o) : operands(std::move(o)) {}
    std::vector<node> operands;
};

// Parentheses nest at most this deep: deeper nesting would exhaust the stack
// of the recursive parse and evaluation, and no expression of sets needs it.
constexpr int max_nesting = 100;

struct ParseResult {
    enum Status {
        ok,          // the whole text is one expression
        invalid,     // the text does not begin with an expression
        expectation, // an operand or ")" is missing after "~" or "("
        unparsed,    // only a leading part is an expression; `tree` holds it
        too_deep     // parentheses nest deeper than max_nesting
    } status = invalid;
    node tree;
    std::string rest; // expectation: the text from the missing element on;
                      // unparsed: the text after the expression
};

ParseResult parse(const std::string& text);

// The report line for a failed or partial parse, as the "Parsing Error" box
// shows it; empty for a full parse.
std::string message(const ParseResult& result);

// The variables of a tree, folded to lower case, once each, in order of first
// appearance (left operands first).
std::vector<std::string> variables(const node& tree);

// The value of a tree where variable i of `names` has bit values[i].
bool evaluate(const node& tree, const std::vector<std::string>& names,
              const std::vector<bool>& values);

} // namespace boolexpr
