#pragma once

// The function and operator lists shared by the Compute and Select If
// dialogs, and what clicking an entry does to the expression editor.

#include <QStringList>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;

// The functions offered by Compute, in list order; Select If offers the same
// without the dualcal form, which only Compute understands.
QStringList compute_functions();
QStringList select_if_functions();
QStringList expression_operators();

// Inserts a function entry at the cursor and selects its first placeholder
// (the text after the nearest "(" up to the next ")" or ","), so that typing
// replaces it.
void insert_function(QPlainTextEdit* editor, const QString& entry);
// Inserts a list entry (a variable or an operator) at the cursor.
void insert_entry(QPlainTextEdit* editor, const QString& entry);

// What a function entry of the lists takes and gives, with its arguments
// named; empty for any other text.
QString function_help(const QString& entry);
// Fills a list with names, one line each; function entries get their help as
// tooltip.
void fill_list(QListWidget* list, const QStringList& entries);
// Clears a list's selection after an entry was taken from it.
void clear_selection(QListWidget* list);
