// libFuzzer target for the Boolean expression grammar of New From Expression:
// any bytes up to the length the expression field takes are parsed, and a
// parsed tree is read and evaluated, under AddressSanitizer and
// UndefinedBehaviorSanitizer. Built and run by fuzz/run.sh only.
#include "transform/boolexpr.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The field of the dialog takes at most 32,767 characters.
    if (size > 32767)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const boolexpr::ParseResult parsed = boolexpr::parse(text);
    const std::string message = boolexpr::message(parsed);
    if (parsed.status != boolexpr::ParseResult::ok &&
        parsed.status != boolexpr::ParseResult::unparsed)
        return 0;
    const std::vector<std::string> names = boolexpr::variables(parsed.tree);
    // Two rows of the sheet the command would build: every variable false,
    // then every variable true, and one alternating row.
    std::vector<bool> values(names.size(), false);
    boolexpr::evaluate(parsed.tree, names, values);
    values.assign(names.size(), true);
    boolexpr::evaluate(parsed.tree, names, values);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = i % 2 == 0;
    boolexpr::evaluate(parsed.tree, names, values);
    return 0;
}
