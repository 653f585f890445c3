// Every dialog that picks variables opens with the last choice made in it in
// this session, less the names the sheet no longer has.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>
#include <functional>

namespace {

// Entries with no check state at all are always taken and checkable ones only when ticked, so a
// plain list gives every entry and a check list its ticked ones, in list order.
QStringList items(QWidget* dialog, const char* name) {
    QStringList texts;
    auto* list = dialog->findChild<QListWidget*>(name);
    for (int i = 0; i < list->count(); ++i) {
        const QListWidgetItem* item = list->item(i);
        // A list of check boxes gives its ticked entries.
        if (!item->data(Qt::CheckStateRole).isValid() || item->checkState() == Qt::Checked)
            texts << item->text();
    }
    return texts;
}

// A line edit of that name wins; otherwise the name must belong to a combo box, whose current text
// is taken.
QString text(QWidget* dialog, const char* name) {
    if (auto* edit = dialog->findChild<QLineEdit*>(name))
        return edit->text();
    return dialog->findChild<QComboBox*>(name)->currentText();
}

// The outcome and conditions dialog as the user sees it: outcome, conditions
// (with their codes where there are codes), what the list still offers, and
// the case label choice.
QString pick_state(QWidget* d) {
    // Builds the one-line state the expected strings compare against, such as "outcome Y;
    // conditions C=present,A; list B; test > 0.5; cases 0 case". A condition row gets "=present"
    // or "=absent" only where that column holds a checked radio button, so rows without codes show
    // the bare name.
    auto* table = d->findChild<QTableWidget*>("causal_conditions");
    QStringList conditions;
    for (int r = 0; r < table->rowCount(); ++r) {
        QString c = table->item(r, 0)->text();
        if (auto* present = qobject_cast<QRadioButton*>(table->cellWidget(r, 1)))
            c += present->isChecked() ? "=present" : "";
        if (auto* absent = qobject_cast<QRadioButton*>(table->cellWidget(r, 2)))
            c += absent->isChecked() ? "=absent" : "";
        conditions << c;
    }
    QString state = "outcome " + text(d, "outcome") + "; conditions " + conditions.join(',') +
                    "; list " + items(d, "variables").join(',');
    // isVisibleTo asks relative to the dialog, so the result does not hang on the dialog's own
    // window state; among the cases only analytic induction shows the test part.
    if (d->findChild<QLineEdit*>("outcome_value")->isVisibleTo(d))
        state += "; test " + text(d, "outcome_op") + " " + text(d, "outcome_value");
    // The case label part appears only when case_id offers choices, and the check box prints as 0
    // or 1, as in "cases 1 name".
    if (d->findChild<QComboBox*>("case_id")->count() > 0)
        state += QString("; cases %1 %2")
                     .arg(d->findChild<QCheckBox*>("show_solution_cases")->isChecked())
                     .arg(text(d, "case_id"));
    return state;
}

// Each '+' separated term goes to its own numbered field: "B+~LongName" sets condition1 to "B" and
// condition2 to "~LongName" before add is clicked.
void add_necessary(QWidget* d, const QString& condition) {
    const QStringList terms = condition.split('+');
    for (int i = 0; i < terms.size(); ++i)
        modal::set(d, qPrintable(QString("condition%1").arg(i + 1)), terms[i]);
    modal::click(d, "add");
}

// One dialog under test: open_messages counts the boxes that opening the fixture raises,
// renamed_column is the sheet column that gets "2" appended, and first, again and after_rename are
// the states expected on the first opening, after OK or a cancel, and after the rename.
struct Case {
    const char* action;
    const char* fixture;
    int open_messages;
    std::function<void(QWidget*)> choose; // makes the choice, leaves OK to the test
    std::function<QString(QWidget*)> state;
    int renamed_column;
    QString first, again, after_rename;
};

// The vector is built on the first call and kept, so the data function and each test row index the
// same entries.
const std::vector<Case>& cases() {
    static const std::vector<Case> all{
        {"actionTruth_Table_Algorithm", "truthtable.csv", 0,
         [](QWidget* d) {
             pick_variable(d, "Y", "set");
             pick_variable(d, "C", "add");
             pick_variable(d, "A", "add");
             modal::set(d, "show_solution_cases", true);
             modal::set(d, "case_id", "name");
         },
         pick_state, 1, "outcome ; conditions ; list A,B,C,Y,pop; cases 0 name",
         "outcome Y; conditions C,A; list B,pop; cases 1 name",
         "outcome Y; conditions C; list A2,B,pop; cases 1 name"},
        {"actionAnalytic_Induction", "induction.csv", 0,
         [](QWidget* d) {
             pick_variable(d, "Y", "set");
             pick_variable(d, "C", "add");
             pick_variable(d, "A", "add");
             auto* table = d->findChild<QTableWidget*>("causal_conditions");
             qobject_cast<QRadioButton*>(table->cellWidget(0, 1))->click();
             modal::set(d, "outcome_op", ">");
             modal::set(d, "outcome_value", "0.5");
         },
         pick_state, 1,
         "outcome ; conditions ; list A,B,C,Y; test = ; cases 0 case",
         "outcome Y; conditions C=present,A; list B; test > 0.5; cases 0 case",
         "outcome Y; conditions C=present; list A2,B; test > 0.5; cases 0 case"},
        {"actionSubset_Superset_Analysis", "subsuper.csv", 0,
         [](QWidget* d) {
             pick_variable(d, "~Y", "set", "set_negated");
             pick_variable(d, "~C", "add", "add_negated");
             pick_variable(d, "A", "add");
         },
         pick_state, 3, "outcome ; conditions ; list A,B,C,Y",
         "outcome ~Y; conditions ~C,A; list B", "outcome ~Y; conditions A; list B,C2"},
        {"actionNecessary_Conditions", "necessary.csv", 0,
         [](QWidget* d) {
             add_necessary(d, "A");
             add_necessary(d, "B+~LongName");
             modal::set(d, "outcome", "~Y");
         },
         [](QWidget* d) {
             return "conditions " + items(d, "listWidget").join(',') + "; outcome " +
                    text(d, "outcome");
         },
         2, "conditions ; outcome ", "conditions A,B+~LongName; outcome ~Y",
         "conditions A; outcome ~Y"},
        {"actionSet_Coincidence", "coincidence.csv", 0,
         [](QWidget* d) {
             pick_variable(d, "~C", "add", "add_negated");
             pick_variable(d, "A", "add");
         },
         [](QWidget* d) {
             return "sets " + items(d, "added_variables").join(',') + "; list " +
                    items(d, "variables").join(',');
         },
         1, "sets ; list A,B,C,Z1,Z2", "sets ~C,A; list B,Z1,Z2", "sets ~C; list A2,B,Z1,Z2"},
        {"actionDescriptives", "descriptives.csv", 1,
         [](QWidget* d) {
             auto* list = d->findChild<QListWidget*>("variables");
             // The state lists ticked names in the list's own order, which is why ticking y before
             // x still reads "ticked x,y".
             for (const char* name : {"y", "x"})
                 list->findItems(name, Qt::MatchExactly).first()->setCheckState(Qt::Checked);
         },
         [](QWidget* d) { return "ticked " + items(d, "variables").join(','); }, 1, "ticked ",
         "ticked x,y", "ticked y"},
    };
    return all;
}

} // namespace

class TestSessionChoices : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void dialogs_open_with_the_last_choice_data();
    void dialogs_open_with_the_last_choice();
};

// One row per case, named by its action, carrying only the index into cases().
void TestSessionChoices::dialogs_open_with_the_last_choice_data() {
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].action) << static_cast<int>(i);
}

void TestSessionChoices::dialogs_open_with_the_last_choice() {
    QFETCH(int, index);
    const Case& c = cases()[index];
    MainWindow mw;
    // A fixture whose opening raises message boxes is opened with the number of boxes to note; the
    // others open without any.
    if (c.open_messages > 0)
        open_data_noting(mw, fixture(c.fixture), c.open_messages);
    else
        open_data(mw, fixture(c.fixture));
    QAction* action = mw.findChild<QAction*>(c.action);

    QString first, again, cancelled, after_rename;
    // States are only recorded inside the answers and compared at the end, since a QCOMPARE inside
    // a lambda would return from the lambda, not from the test.
    modal::answer([&](QWidget* d) {
        first = c.state(d);
        c.choose(d);
        modal::press_ok(d);
    });
    action->trigger();
    // This first opening runs the chosen analysis, so it gets a longer wait than the openings that
    // are cancelled.
    QVERIFY(modal::wait_done(20000));
    // The reports and windows of the run are not looked at here.
    modal::unexpected();
    modal::answer([&](QWidget* d) {
        again = c.state(d);
        modal::reject(d);
    });
    action->trigger();
    QVERIFY(modal::wait_done());
    // Cancelling keeps the choice made before.
    modal::answer([&](QWidget* d) {
        cancelled = c.state(d);
        modal::reject(d);
    });
    action->trigger();
    QVERIFY(modal::wait_done());

    const QTableWidget* sheet = mw.findChild<QTableWidget*>("tableWidget");
    // Appending "2" removes the old name from the sheet: in the truth table case column 1 is A, so
    // after the rename A leaves the conditions and A2 appears in the list.
    mw.set_column_name(c.renamed_column,
                       sheet->horizontalHeaderItem(c.renamed_column)->text() + "2");
    modal::answer([&](QWidget* d) {
        after_rename = c.state(d);
        modal::reject(d);
    });
    action->trigger();
    QVERIFY(modal::wait_done());

    QCOMPARE(first, c.first);
    QCOMPARE(again, c.again);
    // The opening after OK and the one after a cancel must both show the same remembered choice.
    QCOMPARE(cancelled, c.again);
    QCOMPARE(after_rename, c.after_rename);
}

LUMBO_TEST_MAIN(TestSessionChoices)
#include "tst_sessionchoices.moc"
