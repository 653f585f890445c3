#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTableWidget;

// A table's headers and cells as text, one line per row, cells joined by "|":
// the first line holds the header texts; an absent cell shows as "<>".
QString sheet_text(const QTableWidget* table);

// Writes a crisp data file of `variables` columns named V1, V2, ... and
// `rows` cases of alternating 0 and 1 (shifted by one per case), for tests of
// the caps on the number of variables; returns the names.
QStringList write_wide_crisp_file(const QString& path, int variables, int rows = 3);

// A file's bytes, or "<unreadable>" when it cannot be opened: for tests that
// show a file unchanged byte for byte.
QByteArray file_bytes(const QString& path);

// Types a text into a table's cell as a user does: opens its editor,
// replaces what it holds (an empty text deletes it) and presses Return, then
// waits for the table to take the text.
void type_into_cell(QTableWidget* table, int row, int column, const QString& text);
