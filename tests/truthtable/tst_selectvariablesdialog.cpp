// The Select Variables dialog in its three modes: truth table, analytic
// induction (outcome test with present/absent codes) and subset/superset
// (negated conditions).
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "truthtable/selectvariablesdialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The variables the dialog offers for outcome and conditions; it is the first constructor argument
// in every test.
const std::vector<std::string> numeric{"A", "B", "C", "Y"};
// Every column, including the text column "name". Passed by address as the case-label choices, it
// gives the case_id combo five names; passing nullptr leaves the combo empty.
std::vector<std::string> all{"name", "A", "B", "C", "Y"};

// Finds a widget by object name. A missing one stops the whole run with its name, rather than
// failing later on a null pointer.
template <typename T> T* child(QWidget& dialog, const char* name) {
    T* w = dialog.findChild<T*>(name);
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

// The texts of the "variables" list, in display order.
QStringList list_texts(QWidget& dialog) {
    QStringList texts;
    auto* list = child<QListWidget>(dialog, "variables");
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Column 0 of the conditions table holds the names; in analytic induction the other columns hold
// radio buttons, not items.
QStringList condition_texts(QWidget& dialog) {
    QStringList texts;
    auto* table = child<QTableWidget>(dialog, "causal_conditions");
    for (int r = 0; r < table->rowCount(); ++r)
        texts << table->item(r, 0)->text();
    return texts;
}

// The buttons act on the current list item, so the exactly matching item is made current before
// the click.
void pick(QWidget& dialog, const QString& name, const char* button) {
    auto* list = child<QListWidget>(dialog, "variables");
    list->setCurrentItem(list->findItems(name, Qt::MatchExactly).first());
    child<QPushButton>(dialog, button)->click();
}

QPushButton* ok_button(QWidget& dialog) {
    return child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

class TestSelectVariablesDialog : public QObject {
    Q_OBJECT
private slots:
    void modes_data();
    void modes();
    void truth_table_selection();
    void reset_keeps_the_case_label_choice();
    void outcome_test_codes();
    void negated_conditions();
    void double_click_puts_a_condition_back();
    void shared_names_are_refused_data();
    void shared_names_are_refused();
    void conditions_differing_in_case_are_refused_data();
    void conditions_differing_in_case_are_refused();
};

// One row per combination of the constructor flags used by the three modes. columns is 1 for the
// names alone, and 3 when present and absent columns are added.
void TestSelectVariablesDialog::modes_data() {
    QTest::addColumn<bool>("add_negated");
    QTest::addColumn<bool>("outcome_test");
    QTest::addColumn<QString>("outcome_label");
    QTest::addColumn<int>("columns");
    QTest::newRow("truth table") << false << false << "outcome" << 1;
    QTest::newRow("analytic induction") << false << true << "outcome equals 1 if..." << 3;
    QTest::newRow("subset/superset") << true << false << "outcome" << 1;
}

void TestSelectVariablesDialog::modes() {
    QFETCH(bool, add_negated);
    QFETCH(bool, outcome_test);
    QFETCH(QString, outcome_label);
    QFETCH(int, columns);
    // Subset/superset mode passes no case-label list, which leaves case_id empty.
    SelectVariablesDialog dialog(numeric, add_negated ? nullptr : &all, add_negated, outcome_test);
    QCOMPARE(dialog.windowTitle(), QString("Select Variables"));
    QCOMPARE(dialog.size(), QSize(642, 412));
    QCOMPARE(child<QLabel>(dialog, "label_2")->text(), outcome_label);
    // Setting a negated outcome is hidden only in analytic induction; adding negated conditions is
    // shown only in subset/superset.
    QCOMPARE(child<QPushButton>(dialog, "set_negated")->isHidden(), outcome_test);
    QCOMPARE(child<QPushButton>(dialog, "add_negated")->isHidden(), !add_negated);
    QCOMPARE(child<QComboBox>(dialog, "outcome_op")->isHidden(), !outcome_test);
    QCOMPARE(child<QLineEdit>(dialog, "outcome_value")->isHidden(), !outcome_test);
    QCOMPARE(child<QTableWidget>(dialog, "causal_conditions")->columnCount(), columns);
    // The combo holds all five names or none, and stays disabled until show_solution_cases is
    // checked.
    QCOMPARE(child<QComboBox>(dialog, "case_id")->count(), add_negated ? 0 : 5);
    QVERIFY(!child<QComboBox>(dialog, "case_id")->isEnabled());
    QCOMPARE(list_texts(dialog), (QStringList{"A", "B", "C", "Y"}));
    // The first variable starts current, so a button works before anything is clicked.
    QCOMPARE(child<QListWidget>(dialog, "variables")->currentRow(), 0);
    // OK stays off until an outcome and at least one condition are chosen.
    QVERIFY(!ok_button(dialog)->isEnabled());
    QStringList ops;
    auto* op = child<QComboBox>(dialog, "outcome_op");
    for (int i = 0; i < op->count(); ++i)
        ops << op->itemText(i);
    // The order matters: outcome_test_codes picks index 3, which is ">=".
    QCOMPARE(ops, (QStringList{"=", ">", "<", ">=", "<="}));
}

void TestSelectVariablesDialog::truth_table_selection() {
    SelectVariablesDialog dialog(numeric, &all, false, false);
    pick(dialog, "Y", "set");
    QCOMPARE(child<QLineEdit>(dialog, "outcome")->text(), QString("Y"));
    QVERIFY(!ok_button(dialog)->isEnabled()); // no condition yet
    // The outcome comes from the list only: a typed name that is no numeric
    // variable would have no values to analyse.
    QTest::keyClicks(child<QLineEdit>(dialog, "outcome"), "Z");
    QCOMPARE(child<QLineEdit>(dialog, "outcome")->text(), QString("Y"));
    // A second outcome replaces the first, which goes back to its place in
    // the list, current; so does a negated one.
    pick(dialog, "C", "set_negated");
    QCOMPARE(child<QLineEdit>(dialog, "outcome")->text(), QString("~C"));
    QCOMPARE(list_texts(dialog), (QStringList{"A", "B", "Y"}));
    QCOMPARE(child<QListWidget>(dialog, "variables")->currentItem()->text(), QString("Y"));
    // Setting B replaces ~C, and C returns without its ~: A,C,Y. Setting ~C again gives A,B,Y.
    pick(dialog, "B", "set");
    QCOMPARE(list_texts(dialog), (QStringList{"A", "C", "Y"}));
    pick(dialog, "C", "set_negated");
    QCOMPARE(list_texts(dialog), (QStringList{"A", "B", "Y"}));
    pick(dialog, "B", "add");
    QVERIFY(ok_button(dialog)->isEnabled());
    pick(dialog, "A", "add");
    pick(dialog, "Y", "add");
    // Conditions stay in the order they were added, not the list's order.
    QCOMPARE(condition_texts(dialog), (QStringList{"B", "A", "Y"}));
    // The list is empty: nothing to set or add.
    QVERIFY(!child<QPushButton>(dialog, "set")->isEnabled());
    QVERIFY(!child<QPushButton>(dialog, "add")->isEnabled());

    // The case label is only given when asked for.
    child<QComboBox>(dialog, "case_id")->setCurrentIndex(0);
    // The combo shows "name", yet no case label is given while the checkbox is off.
    QCOMPARE(dialog.get_case_id(), QString());
    child<QCheckBox>(dialog, "show_solution_cases")->click();
    QVERIFY(child<QComboBox>(dialog, "case_id")->isEnabled());
    // Checking the box enables the combo, and the chosen entry becomes the case label.
    QCOMPARE(dialog.get_case_id(), QString("name"));

    ok_button(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // The outcome keeps its ~ prefix. Outside analytic induction no codes are collected.
    QCOMPARE(dialog.outcome_text, QString("~C"));
    QCOMPARE(dialog.selected_conditions, (std::vector<std::string>{"B", "A", "Y"}));
    QVERIFY(dialog.condition_codes.empty());
}

// Reset clears the outcome and conditions and restores the full list, but keeps the case label.
// Index 2 of all is "B".
void TestSelectVariablesDialog::reset_keeps_the_case_label_choice() {
    SelectVariablesDialog dialog(numeric, &all, false, false);
    child<QCheckBox>(dialog, "show_solution_cases")->click();
    child<QComboBox>(dialog, "case_id")->setCurrentIndex(2);
    pick(dialog, "Y", "set");
    pick(dialog, "A", "add");
    pick(dialog, "C", "add");
    auto* box = child<QDialogButtonBox>(dialog, "buttonBox");
    box->button(QDialogButtonBox::Reset)->click();
    QCOMPARE(list_texts(dialog), (QStringList{"A", "B", "C", "Y"}));
    QCOMPARE(child<QLineEdit>(dialog, "outcome")->text(), QString());
    QCOMPARE(child<QTableWidget>(dialog, "causal_conditions")->rowCount(), 0);
    QVERIFY(!ok_button(dialog)->isEnabled());
    QCOMPARE(dialog.get_case_id(), QString("B"));
}

void TestSelectVariablesDialog::outcome_test_codes() {
    SelectVariablesDialog dialog(numeric, &all, false, true);
    pick(dialog, "Y", "set");
    pick(dialog, "A", "add");
    pick(dialog, "B", "add");
    pick(dialog, "C", "add");
    // In analytic induction, OK also waits for a test value.
    QVERIFY(!ok_button(dialog)->isEnabled()); // no test value yet
    child<QLineEdit>(dialog, "outcome_value")->setText("0.5");
    QVERIFY(ok_button(dialog)->isEnabled());
    // Index 3 of "=", ">", "<", ">=", "<=" is ">=".
    child<QComboBox>(dialog, "outcome_op")->setCurrentIndex(3);

    auto* table = child<QTableWidget>(dialog, "causal_conditions");
    auto radio = [&](int row, int column) {
        return qobject_cast<QRadioButton*>(table->cellWidget(row, column));
    };
    QCOMPARE(radio(0, 1)->text(), QString("present"));
    QCOMPARE(radio(0, 2)->text(), QString("absent"));
    QVERIFY(!radio(0, 1)->isChecked() && !radio(0, 2)->isChecked());
    radio(0, 1)->click();
    radio(1, 1)->click();
    // Choosing absent unchecks present in the same row, but leaves other rows as they are.
    radio(1, 2)->click(); // exclusive within the row
    QVERIFY(!radio(1, 1)->isChecked());
    QVERIFY(radio(0, 1)->isChecked()); // rows are independent
    // Clicking the checked code again takes the condition back to either,
    // and a code can be chosen again after that.
    radio(2, 2)->click();
    QVERIFY(radio(2, 2)->isChecked());
    radio(2, 2)->click();
    QVERIFY(!radio(2, 1)->isChecked() && !radio(2, 2)->isChecked());
    radio(2, 1)->click();
    QVERIFY(radio(2, 1)->isChecked());
    // A real mouse click at (5, 5) must toggle the checked code off just as click() does.
    QTest::mouseClick(radio(2, 1), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QVERIFY(!radio(2, 1)->isChecked() && !radio(2, 2)->isChecked());
    QVERIFY(radio(1, 2)->isChecked()); // the other rows keep theirs

    ok_button(dialog)->click();
    QCOMPARE(dialog.outcome_text, QString("Y"));
    QCOMPARE(dialog.outcome_op_text, QString(">="));
    QCOMPARE(dialog.outcome_value_text, QString("0.5"));
    QCOMPARE(dialog.selected_conditions, (std::vector<std::string>{"A", "B", "C"}));
    // present gives 1, absent gives -1, and neither gives 0: A present, B absent, C cleared give
    // {1, -1, 0}.
    QCOMPARE(dialog.condition_codes, (std::vector<int>{1, -1, 0}));
}

// add_negated puts the condition in with a ~ prefix. With no case-label list, get_case_id stays
// empty.
void TestSelectVariablesDialog::negated_conditions() {
    SelectVariablesDialog dialog(numeric, nullptr, true, false);
    dialog.show_add_negated();
    QCOMPARE(child<QPushButton>(dialog, "add_negated")->size(), QSize(114, 32));
    pick(dialog, "Y", "set");
    pick(dialog, "A", "add_negated");
    pick(dialog, "B", "add");
    ok_button(dialog)->click();
    QCOMPARE(dialog.selected_conditions, (std::vector<std::string>{"~A", "B"}));
    QCOMPARE(dialog.get_case_id(), QString());
}


void TestSelectVariablesDialog::double_click_puts_a_condition_back() {
    SelectVariablesDialog dialog(numeric, &all, true, false);
    // The dialog is shown and exposed, so visualItemRect and the mouse events refer to real
    // positions.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    pick(dialog, "Y", "set");
    pick(dialog, "A", "add");
    pick(dialog, "C", "add_negated");
    pick(dialog, "B", "add");
    QCOMPARE(list_texts(dialog), QStringList());
    auto* table = child<QTableWidget>(dialog, "causal_conditions");
    // A single click at the cell's centre comes first, then the double-click at the same point.
    auto double_click = [&](int row) {
        const QRect cell = table->visualItemRect(table->item(row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    // "~C" goes back as C, at its place in the list; the others stay in order.
    double_click(1);
    QCOMPARE(condition_texts(dialog), (QStringList{"A", "B"}));
    QCOMPARE(list_texts(dialog), QStringList{"C"});
    double_click(0);
    QCOMPARE(condition_texts(dialog), QStringList{"B"});
    QCOMPARE(list_texts(dialog), (QStringList{"A", "C"}));
    // A double-click opens no editor: the names are not typed here.
    QVERIFY(!(table->item(0, 0)->flags() & Qt::ItemIsEditable));
    double_click(0);
    QCOMPARE(list_texts(dialog), (QStringList{"A", "B", "C"}));
    // With the last condition back in the list, OK is off again and add is enabled again.
    QVERIFY(!ok_button(dialog)->isEnabled()); // no condition left
    QVERIFY(child<QPushButton>(dialog, "add")->isEnabled());
}

// An empty refused value means the choice is accepted and the truth table window opens.
void TestSelectVariablesDialog::shared_names_are_refused_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("refused");
    QTest::newRow("condition") << "Y" << QStringList{"A", "B"} << "A";
    QTest::newRow("outcome") << "A" << QStringList{"B"} << "A";
    QTest::newRow("unshared names") << "Y" << QStringList{"B"} << "";
}

void TestSelectVariablesDialog::shared_names_are_refused() {
    QFETCH(QString, outcome);
    QFETCH(QStringList, conditions);
    QFETCH(QString, refused);
    // Two columns named A: a file with a duplicate name is still loaded.
    MainWindow mw;
    QStringList seen;
    modal::answer(modal::choose_file(fixture("dupnames.csv")));
    modal::answer(modal::note(&seen));
    mw.findChild<QAction*>("actionOpen")->trigger();
    QVERIFY(modal::wait_done());
    // Loading a file whose names repeat gives this one note and still loads the data.
    QCOMPARE(seen, QStringList{"Invalid Variable: The variable A is not valid. There is already a "
                               "variable with the name A."});

    seen.clear();
    bool still_open = false;
    // When a refusal is expected, the note is answered next, and then the dialog, still up, is
    // rejected.
    modal::answer(select_variables(outcome, conditions));
    if (!refused.isEmpty()) {
        modal::answer(modal::note(&seen));
        modal::answer([&](QWidget* dialog) {
            // The dialog's visibility is recorded at that moment, to show that the refusal did not
            // close it.
            still_open = dialog->isVisible();
            modal::reject(dialog);
        });
    }
    mw.findChild<QAction*>("actionTruth_Table_Algorithm")->trigger();
    QVERIFY(modal::wait_done());
    // An accepted choice must bring up no note and open the truth table window.
    if (refused.isEmpty()) {
        QCOMPARE(seen, QStringList());
        QVERIFY(mw.get_truth_table_window().isVisible());
        return;
    }
    QCOMPARE(seen, QStringList{"Invalid Variable: More than one column is named \"" + refused +
                               "\". Rename one of them (double-click its header) before "
                               "choosing it."});
    // A refusal keeps the dialog open and leaves the truth table window hidden.
    QVERIFY(still_open);
    QVERIFY(!mw.get_truth_table_window().isVisible());
}

// Solution terms find their conditions without regard to letter case, so
// conditions lit and LIT would be confused: the truth table command and
// analytic induction keep the dialog open until one is renamed. An outcome
// named like a condition in another case is no such pair.
void TestSelectVariablesDialog::conditions_differing_in_case_are_refused_data() {
    // command is the object name of the menu action to trigger, so both commands share one test.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("refused");
    const QString message = "Invalid Variable: Conditions lit and LIT differ only in letter case; "
                            "rename one of them.";
    QTest::newRow("truth table") << "actionTruth_Table_Algorithm" << "Y"
                                 << QStringList{"lit", "B", "LIT"} << message;
    QTest::newRow("truth table, negated") << "actionTruth_Table_Algorithm" << "Y"
                                          << QStringList{"~lit", "LIT"} << message;
    QTest::newRow("analytic induction") << "actionAnalytic_Induction" << "Y"
                                        << QStringList{"B", "lit", "LIT"} << message;
    // An outcome whose name differs only in case from a condition is accepted.
    QTest::newRow("one of them") << "actionTruth_Table_Algorithm" << "LIT"
                                 << QStringList{"lit", "B"} << QString();
}

void TestSelectVariablesDialog::conditions_differing_in_case_are_refused() {
    QFETCH(QString, command);
    QFETCH(QString, outcome);
    QFETCH(QStringList, conditions);
    QFETCH(QString, refused);
    MainWindow mw;
    open_data(mw, fixture("lettercase.csv"));
    // Analytic induction needs a test value before OK is enabled, so 0.5 is set for it.
    const bool induction = command == "actionAnalytic_Induction";
    modal::answer([=](QWidget* dialog) {
        pick_variable(dialog, outcome, "set");
        if (induction)
            modal::set(dialog, "outcome_value", "0.5");
        for (const QString& c : conditions)
            pick_variable(dialog, c, "add", "add_negated");
        modal::press_ok(dialog);
    });
    QStringList seen;
    bool still_open = false;
    if (!refused.isEmpty()) {
        modal::answer(modal::note(&seen));
        modal::answer([&](QWidget* dialog) {
            still_open = dialog->isVisible();
            modal::reject(dialog);
        });
    }
    mw.findChild<QAction*>(command)->trigger();
    QVERIFY(modal::wait_done());
    if (refused.isEmpty()) {
        QCOMPARE(seen, QStringList());
        QVERIFY(mw.get_truth_table_window().isVisible());
        return;
    }
    QCOMPARE(seen, QStringList{refused});
    QVERIFY(still_open);
    QVERIFY(!mw.get_truth_table_window().isVisible());
}

// LUMBO_TEST_MAIN supplies main() for this test class.
LUMBO_TEST_MAIN(TestSelectVariablesDialog)
#include "tst_selectvariablesdialog.moc"
