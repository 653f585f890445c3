#pragma once

// Shared steps of the variable transformation tests: reaching the sheet, the
// results pane and the actions, and answering the expression dialogs.

#include "app/mainwindow.h"
#include "modal.h"
#include "studysteps.h"

#include <QAction>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QtTest>

inline QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }

inline QString pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

inline QAction* action(MainWindow& mw, const char* name) {
    QAction* a = mw.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// The texts of one column, top to bottom; "<>" for an absent cell.
inline QStringList column_texts(MainWindow& mw, const QString& name) {
    QStringList texts;
    const int c = mw.column_index(name);
    for (int r = 0; r < sheet(mw)->rowCount(); ++r) {
        const QTableWidgetItem* item = c < 0 ? nullptr : sheet(mw)->item(r, c);
        texts << (item ? item->text() : QString("<>"));
    }
    return texts;
}

inline void type_expression(QWidget* dialog, const QString& text) {
    dialog->findChild<QPlainTextEdit*>("expression")->setPlainText(text);
}

// Answers the Compute dialog with a target and an expression and presses OK.
inline modal::Answer compute_answer(const QString& target, const QString& expression) {
    return [=](QWidget* dialog) {
        modal::set(dialog, "target", target);
        type_expression(dialog, expression);
        modal::press_ok(dialog);
    };
}

// Answers the Select If dialog with a condition and presses OK.
inline modal::Answer select_if_answer(const QString& condition) {
    return [=](QWidget* dialog) {
        type_expression(dialog, condition);
        modal::press_ok(dialog);
    };
}

// Runs a menu action with the queued answers and waits until all were used.
inline void run(MainWindow& mw, const char* action_name) {
    action(mw, action_name)->trigger();
    QVERIFY(modal::wait_done());
}

using steps::add_rule;

// Answers the Recode dialog: code a new variable from one variable, or
// (new_name empty) recode the listed variables in place.
inline modal::Answer recode_answer(const QStringList& rules, const QString& new_name,
                            const QStringList& variables) {
    return [=](QWidget* dialog) {
        for (const QString& r : rules)
            add_rule(dialog, r);
        if (new_name.isEmpty()) {
            modal::set(dialog, "recode", true);
            auto* list = dialog->findChild<QListWidget*>("variables");
            for (const QString& v : variables)
                list->findItems(v, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
        } else {
            QTest::keyClicks(dialog->findChild<QLineEdit*>("new_variable"), new_name);
            modal::set(dialog, "from", variables.first());
        }
        modal::press_ok(dialog);
    };
}
