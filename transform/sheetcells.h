#pragma once

// Writing into the data sheet from a transformation command without
// disturbing it: rows stay where they are while a command writes, and a new
// cell takes the selection state of its case.

#include <QString>

class QTableWidget;

// Stops the sheet from re-sorting rows while a command writes cells; the
// sheet's own sorting comes back (and applies once) when the pause ends.
// Without it, writing into the column the sheet is sorted by would move rows
// under the command's feet.
class SortingPause {
public:
    explicit SortingPause(QTableWidget* table);
    ~SortingPause();
    SortingPause(const SortingPause&) = delete;
    SortingPause& operator=(const SortingPause&) = delete;

private:
    QTableWidget* table;
    bool sorting;
};

// Puts a new number cell: the text as the cell type shows it. A new cell of a
// deselected case is deselected too, so that every column read at once still
// has one value per selected case.
void put_number_cell(QTableWidget* table, int row, int column, const QString& text);

// Sets a cell's text exactly as given, right-aligned: an existing cell keeps
// its kind and selection state; a missing one is created as a number cell
// with the selection state of its case.
void set_cell_text(QTableWidget* table, int row, int column, const QString& text);
