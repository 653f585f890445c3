#include "transform/expressionlists.h"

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
    const int open = text.lastIndexOf(QLatin1Char('('), end > 0 ? end - 1 : 0);
    if (open >= 0) {
        const int start = open + 1;
        int stop = start;
        while (stop < text.size() && text.at(stop) != QLatin1Char(')') &&
               text.at(stop) != QLatin1Char(','))
            ++stop;
        cursor.setPosition(start);
        cursor.setPosition(stop, QTextCursor::KeepAnchor);
    }
    editor->setTextCursor(cursor);
    editor->setFocus();
}

void insert_entry(QPlainTextEdit* editor, const QString& entry) {
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(entry);
    editor->setTextCursor(cursor);
    editor->setFocus();
}

void fill_list(QListWidget* list, const QStringList& entries) {
    list->clear();
    list->addItems(entries);
}

void clear_selection(QListWidget* list) {
    list->clearSelection();
    list->setCurrentItem(nullptr, QItemSelectionModel::Clear);
}
