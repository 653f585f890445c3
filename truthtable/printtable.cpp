#include "truthtable/printtable.h"

#include "truthtable/truthtable.h"

#include <QStringList>
#include <algorithm>
#include <unordered_map>

namespace {

QString figure(double value) { return QString::number(value, 'g', 6); }

} // namespace

QString truth_table_text(const std::vector<TableRow>& rows, const TruthTable& tt,
                         bool with_cases) {
    const std::size_t k = tt.condition_names.size();
    // The window's rows carry their configuration's name; the case data are
    // the table's row of that configuration.
    std::unordered_map<std::string, const CALC_DATA*> by_name;
    by_name.reserve(tt.rows.size());
    for (const CALC_DATA& row : tt.rows) {
        std::string name(k, '0');
        for (std::size_t j = 0; j < k; ++j)
            if ((row.combination >> j) & 1)
                name[j] = '1';
        by_name.emplace(std::move(name), &row);
    }

    std::vector<QStringList> lines;
    lines.reserve(rows.size() + 1);
    QStringList header;
    for (const std::string& name : tt.condition_names)
        header << QString::fromStdString(name);
    header << "OUT" << "n" << "raw" << "PRI" << "SYM" << "cases";
    lines.push_back(header);
    for (const TableRow& row : rows) {
        QStringList cells;
        for (std::size_t j = 0; j < k; ++j)
            cells << (j < row.conditions.size() ? QString(QChar(row.conditions[j])) : QString());
        cells << row.outcome << figure(row.number);
        cells << (row.raw ? figure(*row.raw) : QString());
        const auto found = by_name.find(row.name);
        const CALC_DATA* data = found == by_name.end() ? nullptr : found->second;
        const RowConsistency figures = data ? row_consistency(*data) : RowConsistency();
        // PRI and SYM as the window shows them: the PRI the row holds (typed
        // over or not), SYM from the cases.
        cells << (row.pri ? figure(*row.pri) : QString());
        cells << (figures.has_raw && figures.has_sym ? figure(static_cast<double>(figures.sym))
                                                     : QString());
        QStringList labels;
        if (with_cases && data)
            for (const std::string& label : data->cases)
                labels << QString::fromStdString(label);
        cells << labels.join(", ");
        lines.push_back(cells);
    }

    // Every column but the last (the cases) padded to its widest text.
    const int columns = header.size();
    std::vector<int> width(static_cast<std::size_t>(columns), 0);
    for (const QStringList& cells : lines)
        for (int c = 0; c + 1 < columns; ++c)
            width[static_cast<std::size_t>(c)] =
                std::max(width[static_cast<std::size_t>(c)], static_cast<int>(cells[c].size()));
    QString text = "--- TRUTH TABLE ---\n";
    for (const QStringList& cells : lines) {
        QString line;
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                line += "  ";
            line += c + 1 < columns ? cells[c].leftJustified(width[static_cast<std::size_t>(c)])
                                    : cells[c];
        }
        // No blanks at the end of a line: a row without cases ends at SYM.
        while (line.endsWith(' '))
            line.chop(1);
        text += line + '\n';
    }
    return text + '\n';
}
