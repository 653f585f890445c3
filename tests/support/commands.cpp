/*
 * Drives menu commands and dialog variable lists as a user does. Each command helper queues its
 * modal answers first, triggers the action found by object name, and then waits until every answer
 * has run. A dialog answer built by select_variables resets the dialog, picks the outcome and
 * conditions by name, and presses OK.
 */
#include "commands.h"

#include "app/mainwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QTest>

void open_data(MainWindow& mw, const QString& path) {
    modal::answer(modal::choose_file(path));
    mw.findChild<QAction*>("actionOpen")->trigger();
    QVERIFY(modal::wait_done());
}

// The file answer is queued first, then one note per expected message box, since answers are taken
// in the order modal widgets appear.
QStringList open_data_noting(MainWindow& mw, const QString& path, int messages) {
    QStringList seen;
    modal::answer(modal::choose_file(path));
    for (int i = 0; i < messages; ++i)
        modal::answer(modal::note(&seen));
    mw.findChild<QAction*>("actionOpen")->trigger();
    // Returns whatever notes were recorded, even when the wait ends before every answer has run.
    modal::wait_done();
    return seen;
}

void pick_variable(QWidget* dialog, QString name, const char* button,
                   const char* negated_button) {
    // A leading "~" means negation only when a negated button is given; otherwise the name keeps
    // the tilde and must match exactly.
    const bool negated = negated_button && name.startsWith('~');
    if (negated)
        name.remove(0, 1);
    auto* list = dialog->findChild<QListWidget*>("variables");
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        qFatal("variable %s is not offered", qPrintable(name));
    list->setCurrentItem(found.first());
    modal::click(dialog, negated ? negated_button : button);
}

void reset_choice(QWidget* dialog) {
    // The Reset button is found by its text, and every button with that text is clicked.
    for (QAbstractButton* button : dialog->findChild<QDialogButtonBox*>("buttonBox")->buttons())
        if (button->text() == QLatin1String("Reset"))
            button->click();
}

modal::Answer select_variables(const QString& outcome, const QStringList& conditions,
                               const QString& case_id) {
    // Arguments are captured by value, so the answer can run after the caller's strings are gone.
    return [=](QWidget* dialog) {
        reset_choice(dialog);
        // The case-label option is switched off first and back on only when a case label is given,
        // so a run without one leaves it off.
        modal::set(dialog, "show_solution_cases", false);
        pick_variable(dialog, outcome, "set", "set_negated");
        for (const QString& c : conditions)
            pick_variable(dialog, c, "add");
        if (!case_id.isEmpty()) {
            modal::set(dialog, "show_solution_cases", true);
            modal::set(dialog, "case_id", case_id);
        }
        modal::press_ok(dialog);
    };
}

void run_truth_table(MainWindow& mw, const modal::Answer& answer) {
    modal::answer(answer);
    mw.findChild<QAction*>("actionTruth_Table_Algorithm")->trigger();
    QVERIFY(modal::wait_done());
}
