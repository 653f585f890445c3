/*
 * Holds a sheet in memory and gives the column accessors that read any Sheet. MemorySheet keeps
 * two parallel grids per column, the cell texts and their float values, and every method that
 * changes texts or rows changes both together so their shapes stay equal. column_values hands the
 * value grid to sheet_column(), which falls back to parsing texts for a sheet that keeps none.
 * load() reuses the shown text and value of repeated fields through a bounded hash, and
 * copy_sheet() goes through load() and then restores any text load() reshaped.
 */
#include "data/sheet.h"

#include "data/celltext.h"
#include "truthtable/stringdata.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// A negative index wraps to a huge size, so the .at() calls throw std::out_of_range instead of
// reading before the vector.
std::size_t at(int index) { return static_cast<std::size_t>(index); }

// NaN marks a cell with no usable value in the value grid; sheet_column() turns it into the
// missing value 99.
constexpr float no_value = std::numeric_limits<float>::quiet_NaN();

// What sheet_column() reads from a cell's text: its value, or NaN when it is
// missing (an empty or "-" cell, text that is no number the analyses can use).
float value_of(const QString& text) {
    float v = 0;
    if (text.isEmpty() || text == QLatin1String("-") || !text_to_value(text, &v))
        return no_value;
    return v;
}
} // namespace

QString MemorySheet::column_name(int column) const { return names.at(at(column)); }

QString MemorySheet::cell(int row, int column) const {
    return columns.at(at(column)).at(at(row));
}

bool MemorySheet::is_selected(int row) const { return selected.at(at(row)) != 0; }

void MemorySheet::set_cell(int row, int column, const QString& text) {
    columns.at(at(column)).at(at(row)) = text;
    // The value is recomputed from the exact text given. The columns.at() check above covers this
    // unchecked index, since both grids have the same shape.
    values[at(column)][at(row)] = value_of(text);
}

void MemorySheet::set_selected(int row, bool on) { selected.at(at(row)) = on ? 1 : 0; }

void MemorySheet::set_column_name(int column, const QString& name) { names.at(at(column)) = name; }

void MemorySheet::add_column(const QString& name) {
    names.push_back(name);
    // The new column is sized to the current cases: empty texts and NaN values, so every case
    // reads as missing in it.
    columns.emplace_back(at(rows));
    values.emplace_back(at(rows), no_value);
}

void MemorySheet::remove_column(int column) {
    names.erase(names.begin() + column);
    columns.erase(columns.begin() + column);
    values.erase(values.begin() + column);
}

void MemorySheet::add_rows(int count) {
    // New cases get empty texts, NaN values and a selection flag of 1.
    rows += count;
    for (std::vector<QString>& column : columns)
        column.resize(at(rows));
    for (std::vector<float>& column : values)
        column.resize(at(rows), no_value);
    selected.resize(at(rows), 1);
}

void MemorySheet::remove_row(int row) {
    // Texts, values and the flag are all erased at the same row so the grids stay aligned.
    for (std::vector<QString>& column : columns)
        column.erase(column.begin() + row);
    for (std::vector<float>& column : values)
        column.erase(column.begin() + row);
    selected.erase(selected.begin() + row);
    --rows;
}

void MemorySheet::load(const std::vector<QString>& new_names,
                       const std::vector<std::vector<QString>>& new_rows) {
    names = new_names;
    rows = static_cast<int>(new_rows.size());
    // Every earlier column is replaced; each cell starts empty with a NaN value, which is what a
    // short row leaves in its last cells.
    columns.assign(names.size(), std::vector<QString>(at(rows)));
    values.assign(names.size(), std::vector<float>(at(rows), no_value));
    selected.assign(at(rows), 1);
    // A data file repeats the same few thousand texts over and over: each
    // text is shown and read once, and its cells share the one shown text.
    // The texts remembered are bounded, so a file of all different texts
    // costs no more memory than its cells.
    struct Shown {
        QString text;
        float value;
    };
    // A column whose texts rarely repeat (case names) is no longer looked up
    // once that shows.
    constexpr int remembered = 1 << 16;
    // Maps a raw field to its shown text and value; it is shared by all columns.
    QHash<QString, Shown> seen;
    // Per column: how many fields were looked up in `seen` and how many of them were already
    // there.
    std::vector<int> looked_up(names.size(), 0), found(names.size(), 0);
    for (std::size_t r = 0; r < new_rows.size(); ++r) {
        const std::vector<QString>& fields = new_rows[r];
        const std::size_t filled = std::min(fields.size(), names.size());
        for (std::size_t c = 0; c < filled; ++c) {
            const QString& field = fields[c];
            // The cell is already empty and NaN from the assign above, so only the empty text is
            // stored.
            if (field.isEmpty()) {
                columns[c][r] = field;
                continue;
            }
            // After 1024 lookups, a column with fewer than half of them found skips the hash: 511
            // found gives 1022 < 1024, so it skips; 512 found gives 1024, so it keeps looking up.
            // Skipped fields no longer change the counts, so the choice holds for the rest of the
            // load.
            if (looked_up[c] >= 1024 && 2 * found[c] < looked_up[c]) {
                columns[c][r] = shown_cell_text(field);
                values[c][r] = value_of(columns[c][r]);
                continue;
            }
            ++looked_up[c];
            auto known = seen.constFind(field);
            if (known != seen.constEnd())
                ++found[c];
            if (known == seen.constEnd()) {
                const QString shown = shown_cell_text(field);
                const Shown entry{shown, value_of(shown)};
                // Once 65,536 texts are remembered, a new text is still shown and read but not
                // added; texts already remembered are still reused.
                if (seen.size() < remembered)
                    known = seen.insert(field, entry);
                // QString's implicit sharing lets every cell of a remembered text share one buffer
                // with the hash entry.
                columns[c][r] = entry.text;
                values[c][r] = entry.value;
                continue;
            }
            columns[c][r] = known->text;
            values[c][r] = known->value;
        }
    }
}

const std::vector<float>* MemorySheet::column_values(int column) const {
    // Points at the sheet's own vector, so adding or removing columns or loading again can change
    // or invalidate it.
    return &values.at(at(column));
}

void copy_sheet(const Sheet& from, Sheet& to) {
    std::vector<QString> names;
    for (int c = 0; c < from.column_count(); ++c)
        names.push_back(from.column_name(c));
    std::vector<std::vector<QString>> rows(at(from.row_count()));
    for (int r = 0; r < from.row_count(); ++r)
        for (int c = 0; c < from.column_count(); ++c)
            rows[at(r)].push_back(from.cell(r, c));
    to.load(names, rows);
    // Loading shows a cell as a data file's cell is shown ("0.50" as 0.5);
    // a copy keeps the texts as they are, such as Compute's two decimals.
    for (int r = 0; r < from.row_count(); ++r)
        for (int c = 0; c < from.column_count(); ++c) {
            const QString& text = rows[at(r)][at(c)];
            // set_cell() also recomputes the value, so the value follows the kept text. Cells
            // load() left unchanged are not touched.
            if (to.cell(r, c) != text)
                to.set_cell(r, c, text);
        }
    // load() selected every case, so only the deselected ones need setting.
    for (int r = 0; r < from.row_count(); ++r)
        if (!from.is_selected(r))
            to.set_selected(r, false);
}

int sheet_column_index(const Sheet& sheet, const QString& name) {
    for (int c = 0; c < sheet.column_count(); ++c)
        if (sheet.column_name(c) == name)
            return c;
    return -1;
}

std::vector<std::string> sheet_names(const Sheet& sheet) {
    std::vector<std::string> names;
    for (int c = 0; c < sheet.column_count(); ++c)
        names.push_back(sheet.column_name(c).toStdString());
    return names;
}

std::vector<float> sheet_column(const Sheet& sheet, const std::string& name) {
    std::vector<float> values;
    // For "~lit" the column "lit" is read and each value v becomes 1 − v (0.3 gives 0.7); a
    // missing value stays 99.
    const bool negate = !name.empty() && name[0] == '~';
    const int column =
        sheet_column_index(sheet, QString::fromStdString(negate ? name.substr(1) : name));
    if (column < 0)
        return values;

    values.reserve(at(sheet.row_count()));
    // Stored values were read from the shown text by the same test the text path below uses, so
    // both paths give the same number for the same text.
    if (const std::vector<float>* known = sheet.column_values(column)) {
        for (int r = 0; r < sheet.row_count(); ++r) {
            if (!sheet.is_selected(r))
                continue;
            const float v = (*known)[at(r)];
            if (std::isnan(v))
                values.push_back(99.0f);
            else
                values.push_back(negate ? 1.0f - v : v);
        }
        return values;
    }
    for (int r = 0; r < sheet.row_count(); ++r) {
        if (!sheet.is_selected(r))
            continue;
        const QString text = sheet.cell(r, column);
        // Text that is not a number the analyses can use ("n/a", "0,75" in a
        // comma file, "nan", 1e999) is missing, never a membership of 0.
        float v = 0;
        if (text.isEmpty() || text == QLatin1String("-") || !text_to_value(text, &v))
            values.push_back(99.0f);
        else
            values.push_back(negate ? 1.0f - v : v);
    }
    return values;
}

bool sheet_column_numeric(const Sheet& sheet, int column) {
    for (int r = 0; r < sheet.row_count(); ++r) {
        const QString text = sheet.cell(r, column);
        // Only the first non-empty cell decides. A column with no rows or only empty cells is not
        // numeric.
        if (!text.isEmpty())
            return text_to_number(text);
    }
    return false;
}

StringData* sheet_case_labels(const Sheet& sheet, const QString& variable) {
    auto* labels = new StringData;
    const int column = sheet_column_index(sheet, variable);
    labels->add(variable.toStdString());
    for (int r = 0; r < sheet.row_count(); ++r) {
        if (!sheet.is_selected(r))
            continue;
        // When no column has the name, every selected case still gets an empty label.
        labels->lists[0].push_back(column < 0 ? std::string()
                                              : sheet.cell(r, column).toStdString());
    }
    return labels;
}
