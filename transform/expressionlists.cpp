/*
 * Supplies the entries of the Compute and Select If dialogs' lists and what a click on one does to
 * the expression editor. The entry texts double as keys: select_if_functions removes dualcal by
 * its exact text, and fill_list looks up each entry in function_help's table to set its tooltip.
 * insert_function puts an entry at the cursor and selects its first placeholder, while
 * insert_entry only inserts. After an entry is taken, clear_selection resets the list.
 */
#include "transform/expressionlists.h"

#include <QHash>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTextCursor>

QStringList compute_functions() {
    return {"abs(x)",   "acos(x)",     "acosh(x)",    "asin(x)",
            "asinh(x)", "atan(x)",     "atanh(x)",    "calibrate(x,n1,n2,n3)",
            "cbrt(x)",  "ceil(x)",     "cos(x)",      "cosh(x)",
            "dualcal(x,n1,n2,n3,n4)",  "exp(x)",      "floor(x)",
            "fuzzyand(x,)", "fuzzynot(x)", "fuzzyor(x,)", "log(x)",
            "log10(x)", "log2(x)",     "pow(x)",      "round(x)",
            "sin(x)",   "sinh(x)",     "sqrt(x)",     "tan(x)",
            "tanh(x)"};
}

QStringList select_if_functions() {
    QStringList functions = compute_functions();
    // removeAll matches whole text, so this string must stay equal to the entry in
    // compute_functions or dualcal remains in the Select If list.
    functions.removeAll("dualcal(x,n1,n2,n3,n4)");
    return functions;
}

QStringList expression_operators() {
    return {"+", "-", "*", "/", "%", "~", ">", ">=", "<", "<=", "==", "!=", "(", ")", "&&", "||"};
}

void insert_function(QPlainTextEdit* editor, const QString& entry) {
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(entry);
    const QString text = editor->toPlainText();
    const int end = cursor.position();
    // After insertText the cursor sits just past the entry, so searching back from end - 1 finds
    // the entry's own "(": inserting "abs(x)" at position 0 gives end 6, the search from 5 finds
    // "(" at 3, and start is 4.
    const int open = text.lastIndexOf(QLatin1Char('('), end > 0 ? end - 1 : 0);
    if (open >= 0) {
        const int start = open + 1;
        int stop = start;
        // Continuing that example, the scan stops at ")" at 5, selecting "x"; for "fuzzyand(x,)"
        // it stops at ",", and with neither ahead it runs to the end of the text.
        while (stop < text.size() && text.at(stop) != QLatin1Char(')') &&
               text.at(stop) != QLatin1Char(','))
            ++stop;
        cursor.setPosition(start);
        cursor.setPosition(stop, QTextCursor::KeepAnchor);
    }
    // The cursor is a copy, so the selection made on it shows in the editor only once it is set
    // back here.
    editor->setTextCursor(cursor);
    editor->setFocus();
}

void insert_entry(QPlainTextEdit* editor, const QString& entry) {
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(entry);
    editor->setTextCursor(cursor);
    editor->setFocus();
}

QString function_help(const QString& entry) {
    // Built once on first use; the keys are the exact list entry texts, and the "pow(x)" entry's
    // help names the two arguments it takes.
    static const QHash<QString, QString> help{
        {"abs(x)", "abs(x): the absolute value of x"},
        {"acos(x)", "acos(x): the arc cosine of x"},
        {"acosh(x)", "acosh(x): the hyperbolic arc cosine of x"},
        {"asin(x)", "asin(x): the arc sine of x"},
        {"asinh(x)", "asinh(x): the hyperbolic arc sine of x"},
        {"atan(x)", "atan(x): the arc tangent of x"},
        {"atanh(x)", "atanh(x): the hyperbolic arc tangent of x"},
        {"calibrate(x,n1,n2,n3)",
         "calibrate(x, full membership, crossover, full non-membership)"},
        {"cbrt(x)", "cbrt(x): the cube root of x"},
        {"ceil(x)", "ceil(x): the smallest whole number not below x"},
        {"cos(x)", "cos(x): the cosine of x"},
        {"cosh(x)", "cosh(x): the hyperbolic cosine of x"},
        {"dualcal(x,n1,n2,n3,n4)",
         "dualcal(x, n1, n2, n3, n4): two variables, the target name with HI = "
         "calibrate(x, n1, n2, n3) and with LO = calibrate(x, n4, n3, n2)"},
        {"exp(x)", "exp(x): e to the power x"},
        {"floor(x)", "floor(x): the largest whole number not above x"},
        {"fuzzyand(x,)", "fuzzyand(x, y, ...): fuzzy AND, the smallest of the values"},
        {"fuzzynot(x)", "fuzzynot(x): fuzzy NOT, 1 - x"},
        {"fuzzyor(x,)", "fuzzyor(x, y, ...): fuzzy OR, the largest of the values"},
        {"log(x)", "log(x): the natural logarithm of x"},
        {"log10(x)", "log10(x): the base-10 logarithm of x"},
        {"log2(x)", "log2(x): the base-2 logarithm of x"},
        {"pow(x)", "pow(x, y): x to the power y"},
        {"round(x)", "round(x): x rounded to the nearest whole number"},
        {"sin(x)", "sin(x): the sine of x"},
        {"sinh(x)", "sinh(x): the hyperbolic sine of x"},
        {"sqrt(x)", "sqrt(x): the square root of x"},
        {"tan(x)", "tan(x): the tangent of x"},
        {"tanh(x)", "tanh(x): the hyperbolic tangent of x"},
    };
    // value gives an empty text for any entry not in the table, so variables and operators get an
    // empty tooltip.
    return help.value(entry);
}

void fill_list(QListWidget* list, const QStringList& entries) {
    list->clear();
    list->addItems(entries);
    // A function's entry names its arguments in full in its tooltip.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setToolTip(function_help(entries[i]));
}

void clear_selection(QListWidget* list) {
    list->clearSelection();
    // Dropping the current item as well leaves no entry marked after its text went into the
    // editor.
    list->setCurrentItem(nullptr, QItemSelectionModel::Clear);
}
