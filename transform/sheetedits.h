#pragma once

// The sheet's own edits as commands over a sheet, shared by the desktop's
// menu actions and a study script's lines: variables added, renamed and
// deleted, cases added and deleted, and a cell typed in.

#include <QString>

class Sheet;

// The most cases one Add Cases adds.
constexpr int max_cases_to_add = 1000000;
// The most cases Add Cases lets a sheet grow to: far beyond any study's
// cases, and well within the memory a sheet of a few variables takes.
constexpr int max_sheet_cases = 10000000;

// Variables > Add Variable: the refusal of the name (the "Invalid Variable"
// box's text), or an empty text once the column is added; an empty sheet
// gets its first case with it, so that there is a cell to type into.
QString add_variable(Sheet& sheet, const QString& name);
// Renaming a column (double-click on its header): the refusal, or an empty
// text once renamed. Renaming to the same name changes nothing.
QString rename_variable(Sheet& sheet, int column, const QString& name);

// The column a script line means by a name: the first that carries it, or
// with `position` (from 1, as `column N` gives it) the column at that place,
// which must carry the name. -1 with `error` set when there is none.
int script_column_of(const Sheet& sheet, const QString& name, int position, QString& error);
// The words that name a column in a script line: the name, and "column N"
// after it when an earlier column carries the same name.
QString script_column_words(const Sheet& sheet, int column);
