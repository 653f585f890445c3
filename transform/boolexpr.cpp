#include "transform/boolexpr.h"

#include <boost/phoenix/core.hpp>
#include <boost/phoenix/object/construct.hpp>
#include <boost/phoenix/operator.hpp>
#include <boost/spirit/include/qi.hpp>
#include <algorithm>
#include <cctype>

namespace boolexpr {

namespace qi = boost::spirit::qi;
// The standard (C locale) classes: ASCII letters and digits only, and bytes
// outside ASCII are simply no name characters.
namespace ascii = boost::spirit::standard;
namespace phx = boost::phoenix;

namespace {

using Iterator = std::string::const_iterator;

struct Grammar : qi::grammar<Iterator, node(), ascii::space_type> {
    Grammar() : Grammar::base_type(expr_) {
        using qi::_1;
        using qi::_val;
        // Each level reads its first operand once and then looks for its
        // operator, rather than trying "operand op rest" and re-reading the
        // operand when that fails: same language and tree (right grouping),
        // but nesting no longer doubles the work per parenthesis.
        expr_ = or_[_val = _1];
        or_ = and_[_val = _1] >> -(qi::lit('+') >> or_[_val = phx::construct<binop<op_or>>(_val, _1)]);
        and_ = not_[_val = _1] >> -(qi::lit('*') >> and_[_val = phx::construct<binop<op_and>>(_val, _1)]);
        not_ = (qi::lit('~') > simple[_val = phx::construct<unop<op_not>>(_1)]) | simple[_val = _1];
        simple = (qi::lit('(') > expr_[_val = _1] > qi::lit(')')) | var_[_val = _1];
        var_ = qi::lexeme[+ascii::alnum];
    }

    qi::rule<Iterator, node(), ascii::space_type> expr_, or_, and_, not_, simple;
    qi::rule<Iterator, std::string(), ascii::space_type> var_;
};

} // namespace

ParseResult parse(const std::string& text) {
    static const Grammar grammar;
    ParseResult result;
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
        result.tree = node();
        return result;
    }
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
    }
    return std::string();
}

namespace {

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
        if (std::find(names.begin(), names.end(), f) == names.end())
            names.push_back(f);
    }
    template <typename Op> void operator()(const unop<Op>& u) const {
        boost::apply_visitor(*this, u.operand);
    }
    template <typename Op> void operator()(const binop<Op>& b) const {
        boost::apply_visitor(*this, b.left);
        boost::apply_visitor(*this, b.right);
    }
};

struct Evaluate : boost::static_visitor<bool> {
    const std::vector<std::string>& names;
    const std::vector<bool>& values;
    Evaluate(const std::vector<std::string>& n, const std::vector<bool>& v)
        : names(n), values(v) {}
    bool operator()(const std::string& v) const {
        const auto at = std::find(names.begin(), names.end(), folded(v));
        return at != names.end() && values[static_cast<size_t>(at - names.begin())];
    }
    bool operator()(const unop<op_not>& u) const { return !boost::apply_visitor(*this, u.operand); }
    bool operator()(const binop<op_and>& b) const {
        return boost::apply_visitor(*this, b.left) && boost::apply_visitor(*this, b.right);
    }
    bool operator()(const binop<op_or>& b) const {
        return boost::apply_visitor(*this, b.left) || boost::apply_visitor(*this, b.right);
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
