#pragma once

// Menu commands driven as a user drives them, shared by the widget tests.

#include "modal.h"

#include <QString>
#include <QStringList>

class MainWindow;
class QWidget;

// File > Open through the real file dialog.
void open_data(MainWindow& mw, const QString& path);
// The same for a file whose opening shows message boxes (invalid names, text
// in numeric columns): their "title: text" lines, each answered with OK.
QStringList open_data_noting(MainWindow& mw, const QString& path, int messages);

// In a dialog's variable list ("variables"), makes the named variable current
// and presses the button; for a name with a leading "~", the variable without
// it and negated_button. A variable the list does not offer ends the test.
void pick_variable(QWidget* dialog, QString name, const char* button,
                   const char* negated_button = nullptr);

// Presses the Reset button of a dialog's button box: the dialogs open with the
// session's last choice, and a test that makes its own starts from none.
void reset_choice(QWidget* dialog);

// Answers the Select Variables dialog from a reset choice: the outcome (a
// leading "~" uses Set Negated), the conditions in order, and the case label
// variable if any.
modal::Answer select_variables(const QString& outcome, const QStringList& conditions,
                               const QString& case_id = QString());

// Analyze > Truth Table Algorithm with the given answer to its dialog.
void run_truth_table(MainWindow& mw, const modal::Answer& answer);
