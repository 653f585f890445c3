// File > New From Expression without its dialog: the sheet of an
// expression's truth table, shared by the desktop and a study script.
#include "transform/newfromexpression.h"

#include "data/sheet.h"
#include "output/writer.h"

// %1 is filled with the cap and %2 with the count, in that order.
QString too_many_variables_message(int variables) {
    return QString("An expression may use at most %1 variables; this one uses %2.")
        .arg(max_expression_variables)
        .arg(variables);
}

void build_expression_sheet(Sheet& sheet, const boolexpr::node& tree,
                            const std::vector<std::string>& names) {
    const int k = static_cast<int>(names.size());
    // With the cap enforced in read_sheet_expression, k is at most 16, so rows is at most 65,536;
    // for example 3 variables give 8 rows.
    const int rows = 1 << k;
    std::vector<QString> columns;
    for (const std::string& name : names)
        columns.push_back(QString::fromStdString(name));
    columns.push_back("y");
    std::vector<std::vector<QString>> cells(static_cast<std::size_t>(rows));
    std::vector<bool> values(static_cast<std::size_t>(k));
    const QString zero("0"), one("1");
    for (int r = 0; r < rows; ++r) {
        std::vector<QString>& row = cells[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(k) + 1);
        for (int j = 0; j < k; ++j) {
            // Bit k - 1 - j of the row number gives variable j, so the first variable is the most
            // significant bit: with k = 3 and r = 5 (binary 101) the row reads 1, 0, 1.
            values[static_cast<std::size_t>(j)] = (r >> (k - 1 - j)) & 1;
            row.push_back(values[static_cast<std::size_t>(j)] ? one : zero);
        }
        // The values vector is reused for every row, and each row overwrites all k entries before
        // the tree is evaluated.
        row.push_back(boolexpr::evaluate(tree, names, values) ? one : zero);
    }
    // Loading sets the sheet afresh in one change, every case selected.
    sheet.load(columns, cells);
}

QString read_sheet_expression(const QString& text, boolexpr::ParseResult& parsed,
                              std::vector<std::string>& names) {
    parsed = boolexpr::parse(text.toStdString());
    // Any other status, such as unparsed when only a leading part was read, falls through so that
    // the sheet is still built; the desktop shows that message after building.
    if (parsed.status == boolexpr::ParseResult::invalid ||
        parsed.status == boolexpr::ParseResult::expectation ||
        parsed.status == boolexpr::ParseResult::too_deep)
        return QString::fromStdString(boolexpr::message(parsed));
    names = boolexpr::variables(parsed.tree);
    // The limit is checked on the variables the tree actually holds, so the refusal reports their
    // true count.
    if (static_cast<int>(names.size()) > max_expression_variables)
        return too_many_variables_message(static_cast<int>(names.size()));
    return QString();
}

void new_from_expression(Sheet& sheet, ResultsSink& sink, const QString& text,
                         const boolexpr::ParseResult& parsed,
                         const std::vector<std::string>& names) {
    build_expression_sheet(sheet, parsed.tree, names);
    // The report line is appended only after the sheet has been replaced, with the text as typed
    // rather than the part that was read.
    sink.append("new from expression: " + text + "\n\n");
}
