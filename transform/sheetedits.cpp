/*
 * Checks names with valid_var against every current column name before changing the Sheet,
 * returning the refusal text or an empty one; the script helpers map a name, with an optional
 * place, to a column index and back.
 */
#include "transform/sheetedits.h"

#include "app/script.h"
#include "data/datafile.h"
#include "data/sheet.h"

QString add_variable(Sheet& sheet, const QString& name) {
    const QString message = valid_var(name.toUtf8().constData(), sheet_names(sheet));
    if (!message.isEmpty())
        return message;
    sheet.add_column(name);
    if (sheet.row_count() == 0)
        sheet.add_rows(1);
    return QString();
}

QString rename_variable(Sheet& sheet, int column, const QString& name) {
    // Checked before validation, so keeping a column's own name is never refused.
    if (name == sheet.column_name(column))
        return QString();
    const QString message = valid_var(name.toUtf8().constData(), sheet_names(sheet));
    if (!message.isEmpty())
        return message;
    sheet.set_column_name(column, name);
    return QString();
}

int script_column_of(const Sheet& sheet, const QString& name, int position, QString& error) {
    // Example: position 3 with name x returns 2 when the third column is x, else -1 and "column 3
    // is not named x.".
    if (position > 0) {
        if (position <= sheet.column_count() && sheet.column_name(position - 1) == name)
            return position - 1;
        error = QString("column %1 is not named %2.").arg(position).arg(name);
        return -1;
    }
    const int column = sheet_column_index(sheet, name);
    if (column < 0)
        error = "there is no variable named " + name;
    return column;
}

QString script_column_words(const Sheet& sheet, int column) {
    const QString name = sheet.column_name(column);
    QString words = script_word(name);
    // When sheet_column_index finds another column for the name, the place from 1 is added: index
    // 4 gives script_word's text followed by " column 5".
    if (sheet_column_index(sheet, name) != column)
        words += QString(" column %1").arg(column + 1);
    return words;
}
