#pragma once

#include <QString>

class QTableWidget;

// A table's headers and cells as text, one line per row, cells joined by "|":
// the first line holds the header texts; an absent cell shows as "<>".
QString sheet_text(const QTableWidget* table);
