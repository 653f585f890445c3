#pragma once

#include <QString>
#include <string>
#include <vector>

class StringData;

// The data sheet as commands read and write it: named columns of cell texts
// and rows of cases. A case is selected or deselected as a whole (Select If),
// so selection is a property of the row. The desktop's table implements it,
// and MemorySheet implements it for a run without a window.
class Sheet {
public:
    virtual ~Sheet() = default;

    virtual int row_count() const = 0;
    virtual int column_count() const = 0;
    virtual QString column_name(int column) const = 0;
    // The cell's text; empty for a cell that was never filled.
    virtual QString cell(int row, int column) const = 0;
    virtual bool is_selected(int row) const = 0;

    // Puts text into a cell exactly as given.
    virtual void set_cell(int row, int column, const QString& text) = 0;
    virtual void set_selected(int row, bool on) = 0;
    virtual void set_column_name(int column, const QString& name) = 0;
    // A new last column of empty cells.
    virtual void add_column(const QString& name) = 0;
    virtual void remove_column(int column) = 0;
    // New empty, selected cases at the end.
    virtual void add_rows(int count) = 0;
    virtual void remove_row(int row) = 0;
    // Replaces the whole sheet: the names, then each case's cell texts in
    // column order, shown as shown_cell_text() gives them. A row shorter than
    // the names leaves its last cells empty; fields beyond the names are
    // dropped. Every case is selected.
    virtual void load(const std::vector<QString>& names,
                      const std::vector<std::vector<QString>>& rows) = 0;

    // A sheet that keeps the values of its cells as sheet_column() reads
    // them gives them here, one per case (selected or not), NaN for a cell
    // that holds no number the analyses can use; nullptr when it does not
    // keep them, and sheet_column() then reads the texts.
    virtual const std::vector<float>* column_values(int column) const {
        (void)column;
        return nullptr;
    }
};

// A sheet held in memory: one vector of texts per column, one selection flag
// per case.
class MemorySheet : public Sheet {
public:
    int row_count() const override { return rows; }
    int column_count() const override { return static_cast<int>(names.size()); }
    QString column_name(int column) const override;
    QString cell(int row, int column) const override;
    bool is_selected(int row) const override;
    void set_cell(int row, int column, const QString& text) override;
    void set_selected(int row, bool on) override;
    void set_column_name(int column, const QString& name) override;
    void add_column(const QString& name) override;
    void remove_column(int column) override;
    void add_rows(int count) override;
    void remove_row(int row) override;
    void load(const std::vector<QString>& names,
              const std::vector<std::vector<QString>>& rows) override;
    const std::vector<float>* column_values(int column) const override;

private:
    int rows = 0;
    std::vector<QString> names;
    std::vector<std::vector<QString>> columns;
    // Each cell's value, kept with its text: the analyses read whole
    // columns of values many times over, and a text is read only once.
    std::vector<std::vector<float>> values;
    std::vector<char> selected;
};

// Makes `to` a copy of `from`: names, cell texts and the selection of cases.
void copy_sheet(const Sheet& from, Sheet& to);

// The column accessors over any sheet; the main window's accessors read its
// table through them.

// The first column carrying the name, -1 when none does.
int sheet_column_index(const Sheet& sheet, const QString& name);

// Every column name in sheet order.
std::vector<std::string> sheet_names(const Sheet& sheet);

// The values of the named column for the selected cases, in sheet order: "~"
// in front negates them, an empty or "-" cell and text that is not a number
// the analyses can use give the missing value 99. Empty when no column has
// the name.
std::vector<float> sheet_column(const Sheet& sheet, const std::string& name);

// Whether the column's first non-empty cell is a number.
bool sheet_column_numeric(const Sheet& sheet, int column);

// The case labels of a column, one per selected case as sheet_column() gives
// the values; an empty cell (or no such column) gives an empty label. The
// caller owns the result.
StringData* sheet_case_labels(const Sheet& sheet, const QString& variable);
