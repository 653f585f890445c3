// Variables > Recode: the rules, the dialog's checks and the command in both
// modes, through the menu on a fixture sheet.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "progress.h"
#include "sheet.h"
#include "transform/recode.h"
#include "transform/recodedialog.h"
#include "transform/rule.h"
#include "transform_helpers.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

namespace {

// Builds the text the pane should hold after one Recode: the line "recode:", each rule on its own
// line in the order given, then a blank line. For example, {"1 -> 2", "otherwise -> 0"} gives
// "recode:\n1 -> 2\notherwise -> 0\n\n".
QString echo(const QStringList& rules) { return "recode:\n" + rules.join('\n') + "\n\n"; }

// Finds the dialog's button box by its object name "buttonBox" and returns its Ok button, whose
// enabled state the dialog tests check.
QPushButton* ok_button(QWidget& dialog) {
    return dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

} // namespace

class TestRecode : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function. It fails if a modal dialog appeared that no queued answer
    // handled, then clears the queue so the next test starts empty.
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void rule_texts_and_matches();
    void code_new_variable_data();
    void code_new_variable();
    void recode_existing_variables();
    void new_values_as_cells();
    void sorted_column_recoded_in_place();
    void value_required_data();
    void value_required();
    void ok_state_and_remove();
    void typing_selects_the_option();
    void numbers_as_the_sheet_reads_them();
    void cancel_leaves_the_sheet();
};

// Builds each rule type directly, with no dialog or sheet. Otherwise(true, "") shows its new value
// as "missing".
void TestRecode::rule_texts_and_matches() {
    const Value value("5", false, "1");
    const Missing missing(false, "0");
    const LowHigh range("1", "5", false, "1");
    const LowestHigh lowest("3", false, "0");
    const LowHighest highest("4", false, "1");
    const Otherwise otherwise(true, "");
    QCOMPARE(value.text(), QString("5 -> 1"));
    QCOMPARE(missing.text(), QString("missing -> 0"));
    QCOMPARE(range.text(), QString("1 through 5 -> 1"));
    QCOMPARE(lowest.text(), QString("lowest through 3 -> 0"));
    QCOMPARE(highest.text(), QString("4 through highest -> 1"));
    QCOMPARE(otherwise.text(), QString("otherwise -> missing"));
    // A single value must match exactly, so 5.5 misses "5". The missing rule takes the code 99 but
    // not 0. A range includes both ends, so 1 and 5 match while 0.9 and 5.01 do not.
    QVERIFY(value.matches(5) && !value.matches(5.5f));
    QVERIFY(missing.matches(99) && !missing.matches(0));
    QVERIFY(range.matches(1) && range.matches(5) && !range.matches(5.01f) && !range.matches(0.9f));
    QVERIFY(lowest.matches(-100) && lowest.matches(3) && !lowest.matches(3.5f));
    QVERIFY(highest.matches(4) && highest.matches(1000) && !highest.matches(3.9f));
    QVERIFY(otherwise.matches(-1));
    // Low is above high here. Construction does not reject it, and 3 lies neither at or above 5
    // nor at or below 1, so it matches nothing.
    const LowHigh upside_down("5", "1", false, "1"); // accepted, matches nothing
    QVERIFY(!upside_down.matches(3));
}

// Each row gives rules in the order they are added and the texts expected in the new column R, one
// per case. "<>" marks a cell that stays absent.
void TestRecode::code_new_variable_data() {
    QTest::addColumn<QStringList>("rules");
    QTest::addColumn<QStringList>("values");
    // recode.csv: X = 1, 3, 5, 6, 0.
    QTest::newRow("later otherwise decides") << QStringList{"1 through 5 -> 1", "otherwise -> 0"}
                                             << QStringList{"0", "0", "0", "0", "0"};
    // When several rules match, the later one decides. Here X = 1, 3, 5 end on the range (1), and
    // 6 and 0 keep otherwise (0). In the row above, otherwise comes last and sets every case to 0.
    QTest::newRow("otherwise first") << QStringList{"otherwise -> 0", "1 through 5 -> 1"}
                                     << QStringList{"1", "1", "1", "0", "0"};
    // X = 5 matches both rules and takes 2 from the later one, and 6 takes 2. The cases 1, 3 and 0
    // match no rule, so in a new variable their cells stay absent rather than copying X.
    QTest::newRow("ranges include their ends") << QStringList{"5 -> 1", "5 through highest -> 2"}
                                               << QStringList{"<>", "<>", "2", "2", "<>"};
    QTest::newRow("lowest through") << QStringList{"lowest through 3 -> 0", "4 through highest -> 1"}
                                    << QStringList{"0", "0", "1", "1", "0"};
    // A new value of missing is written as the code 99 (X = 3). X = 6 becomes 7, and unmatched
    // cases stay absent.
    QTest::newRow("to missing") << QStringList{"3 -> missing", "6 -> 7"}
                                << QStringList{"<>", "99", "<>", "7", "<>"};
}

// Runs the new-variable mode of the command from the menu. A non-empty name "R" with source X
// makes a new column and leaves X as it was. The command counts as an edit, so Save becomes
// enabled.
void TestRecode::code_new_variable() {
    QFETCH(QStringList, rules);
    QFETCH(QStringList, values);
    MainWindow mw;
    open_data(mw, fixture("recode.csv"));
    modal::answer(recode_answer(rules, "R", {"X"}));
    run(mw, "actionRecode");
    QCOMPARE(column_texts(mw, "R"), values);
    QCOMPARE(column_texts(mw, "X"), (QStringList{"1", "3", "5", "6", "0"}));
    QCOMPARE_TEXT(pane(mw), echo(rules));
    QVERIFY(action(mw, "actionSave")->isEnabled());
}

void TestRecode::recode_existing_variables() {
    MainWindow mw;
    open_data(mw, fixture("recode.csv"));
    // Every rule sees the value from before the command: 1 -> 2 does not
    // feed 2 through 3 -> 9. Missing cells (empty, and the code 99) match
    // only the missing and otherwise rules and are never read as 0.
    const QStringList rules{"1 -> 2", "2 through 3 -> 9", "missing -> 0", "lowest through 0 -> 5"};
    // An empty new-variable name selects recode in place for the checked variables X and Z. Unlike
    // a new variable, cases that match no rule keep their own value.
    modal::answer(recode_answer(rules, QString(), {"X", "Z"}));
    run(mw, "actionRecode");
    // X was 1, 3, 5, 6, 0. 1 takes "1 -> 2". 3 takes "2 through 3 -> 9". 5 and 6 match nothing and
    // stay. 0 takes "lowest through 0 -> 5".
    QCOMPARE(column_texts(mw, "X"), (QStringList{"2", "9", "5", "6", "5"}));
    // Z was 7, 99, empty, 2, 1.5. Both missing cells become 0, 2 becomes 9, and 7 and 1.5 match
    // nothing and stay.
    QCOMPARE(column_texts(mw, "Z"), (QStringList{"7", "0", "0", "9", "1.5"}));
    QCOMPARE_TEXT(pane(mw), echo(rules));
}

void TestRecode::new_values_as_cells() {
    MainWindow mw;
    open_data(mw, fixture("recode.csv"));
    // New values are given as text: a number with a trailing zero, and a word that is no number.
    modal::answer(recode_answer({"1 -> 1.50", "3 -> high"}, "R", {"X"}));
    run(mw, "actionRecode");
    // Column 2 is the new column R, after X and Z, and rows 0 and 1 are the cases X = 1 and X = 3.
    // "1.50" lands as the number 1.5, right-aligned like other numbers, while "high" is kept as
    // text.
    QTableWidget* t = sheet(mw);
    QCOMPARE(t->item(0, 2)->text(), QString("1.5"));
    QCOMPARE(t->item(0, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(t->item(1, 2)->text(), QString("high"));
}

void TestRecode::sorted_column_recoded_in_place() {
    // Rows must not move under the command while it writes into the column
    // the sheet is sorted by; the sheet sorts again afterwards.
    MainWindow mw;
    open_data(mw, fixture("recode.csv"));
    // Sorting by column 0 (X) puts the cases in the order 0, 1, 3, 5, 6 before the command writes
    // into that same column.
    sheet(mw)->sortByColumn(0, Qt::AscendingOrder);
    QCOMPARE(column_texts(mw, "X"), (QStringList{"0", "1", "3", "5", "6"}));
    modal::answer(recode_answer({"lowest through 3 -> 10"}, QString(), {"X"}));
    run(mw, "actionRecode");
    // The sorted X = 0, 1, 3 all become 10 and sort again below 5 and 6. The Z check after this
    // one shows that each row's Z moved with its row. Its 1.5, 7, 99 follow the order those three
    // rows had before the command, which holds only if no row moved during the writes.
    QCOMPARE(column_texts(mw, "X"), (QStringList{"5", "6", "10", "10", "10"}));
    // The line "5," has no second field: its cell stays absent.
    QCOMPARE(column_texts(mw, "Z"), (QStringList{"<>", "2", "1.5", "7", "99"}));
}

// Each row gives pairs of field object name and text to fill, the option to choose, the title the
// warning must carry, and the object name of the field that should get focus afterwards. For
// example, in "range low" only lh_high is filled, so the warning names the low value and focus
// goes to lh_low.
void TestRecode::value_required_data() {
    QTest::addColumn<QStringList>("fields"); // object name, text pairs
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("focus");
    QTest::newRow("new value") << QStringList{"value_old_value", "1"} << "value_new"
                               << "Value Required" << "value_new_value";
    QTest::newRow("old value") << QStringList{"value_new_value", "1"} << "value_old"
                               << "Value Required" << "value_old_value";
    QTest::newRow("range low") << QStringList{"value_new_value", "1", "lh_high", "4"}
                               << "range_low_high" << "Low Value Required" << "lh_low";
    QTest::newRow("range high") << QStringList{"value_new_value", "1", "lh_low", "4"}
                                << "range_low_high" << "High Value Required" << "lh_high";
    QTest::newRow("lowest through") << QStringList{"value_new_value", "1"} << "range_lowest_high"
                                    << "High Value Required" << "high";
    QTest::newRow("through highest") << QStringList{"value_new_value", "1"} << "range_low_highest"
                                     << "Low Value Required" << "low";
}

// Fills the fields, checks the option, then presses Add with one field left empty. The Ok press on
// the warning is queued before the click because the message box is modal and would otherwise
// block the click. It also captures the warning's title and text.
void TestRecode::value_required() {
    QFETCH(QStringList, fields);
    QFETCH(QString, option);
    QFETCH(QString, title);
    QFETCH(QString, focus);
    RecodeDialog dialog({"X", "Z"});
    dialog.show();
    // The dialog is shown and exposed first, because the focus check at the end reads the focus
    // widget of a visible window.
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    for (int i = 0; i < fields.size(); i += 2)
        modal::set(&dialog, qPrintable(fields[i]), fields[i + 1]);
    modal::set(&dialog, qPrintable(option), true);
    QString seen_title, seen_text;
    modal::answer(modal::press_button(QMessageBox::Ok, &seen_text, &seen_title));
    modal::click(&dialog, "add");
    QVERIFY(modal::wait_done());
    QCOMPARE(seen_title, title);
    QCOMPARE(seen_text, QString("Please enter a value"));
    // A refused Add leaves both the dialog's rules and the visible rule list empty.
    QCOMPARE(dialog.rules().size(), size_t(0));
    QCOMPARE(dialog.findChild<QListWidget*>("rules")->count(), 0);
    QCOMPARE(dialog.focusWidget(), dialog.findChild<QWidget*>(focus));
}

// Checks when Ok is enabled. In new-variable mode it needs at least one rule and a name that is
// not an existing numeric variable. In recode mode it needs at least one rule and at least one
// checked variable. Remove is enabled only while a rule row is current.
void TestRecode::ok_state_and_remove() {
    RecodeDialog dialog({"X", "Z"});
    QCOMPARE(dialog.windowTitle(), QString("Recode or Code"));
    auto* name = dialog.findChild<QLineEdit*>("new_variable");
    auto* rules = dialog.findChild<QListWidget*>("rules");
    auto* remove = dialog.findChild<QPushButton*>("remove");
    QVERIFY(dialog.findChild<QListWidget*>("variables")->isHidden());
    QVERIFY(!ok_button(dialog)->isEnabled());
    QTest::keyClicks(name, "R");
    QVERIFY(!ok_button(dialog)->isEnabled()); // no rule yet
    add_rule(&dialog, "1 -> 2");
    add_rule(&dialog, "otherwise -> 0");
    QVERIFY(ok_button(dialog)->isEnabled());
    name->clear();
    QTest::keyClicks(name, "X"); // a numeric variable is never the new name
    QVERIFY(!ok_button(dialog)->isEnabled());
    // The field already holds "X", so this makes "X2", which names no variable.
    QTest::keyClicks(name, "2");
    QVERIFY(ok_button(dialog)->isEnabled());

    // Switching to recode mode shows the variable list and hides the name field.
    modal::set(&dialog, "recode", true);
    QVERIFY(!dialog.findChild<QListWidget*>("variables")->isHidden());
    QVERIFY(dialog.findChild<QLineEdit*>("new_variable")->isHidden());
    QVERIFY(!ok_button(dialog)->isEnabled()); // nothing checked
    // Item 1 is "Z", the second name given to the dialog, so variables() returns only Z.
    dialog.findChild<QListWidget*>("variables")->item(1)->setCheckState(Qt::Checked);
    QVERIFY(ok_button(dialog)->isEnabled());
    QCOMPARE(dialog.variables(), (std::vector<QString>{"Z"}));

    QVERIFY(!remove->isEnabled());
    rules->setCurrentRow(0);
    QVERIFY(remove->isEnabled());
    // Removing a row updates both the visible list and rules(), and the rules that remain keep
    // their order.
    remove->click();
    QCOMPARE(rules->count(), 1);
    QCOMPARE(rules->item(0)->text(), QString("otherwise -> 0"));
    QCOMPARE(dialog.rules().front()->text(), QString("otherwise -> 0"));
    rules->setCurrentRow(0);
    remove->click();
    // With no rules left, Ok is disabled again even though Z is still checked.
    QVERIFY(!ok_button(dialog)->isEnabled());
}

void TestRecode::typing_selects_the_option() {
    RecodeDialog dialog({"X"});
    // Each pair gives a field and the radio button that typing into it must check. The order
    // switches between options, so each check shows a real change of option.
    const QList<QPair<const char*, const char*>> pairs = {{"lh_low", "range_low_high"},
                                                          {"high", "range_lowest_high"},
                                                          {"lh_high", "range_low_high"},
                                                          {"low", "range_low_highest"},
                                                          {"value_old_value", "value_old"}};
    for (const auto& p : pairs) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(p.first), "1");
        QVERIFY2(dialog.findChild<QRadioButton*>(p.second)->isChecked(), p.first);
    }
    // The new-value side works the same way: typing a new value leaves the missing option for
    // value_new.
    modal::set(&dialog, "missing_new", true);
    QTest::keyClicks(dialog.findChild<QLineEdit*>("value_new_value"), "1");
    QVERIFY(dialog.findChild<QRadioButton*>("value_new")->isChecked());
}

// numbertexts.dat: B = 1, "0,567", "1,000"; N = 2, "nan", "inf". The
// analyses read all but 1 and 2 as missing values; so does Recode.
void TestRecode::numbers_as_the_sheet_reads_them() {
    MainWindow mw;
    // Opening this file is expected to raise one note, the 1 passed here.
    open_data_noting(mw, fixture("numbertexts.dat"), 1);
    const QStringList rules{"missing -> 0", "0 through highest -> 1"};
    modal::answer(recode_answer(rules, QString(), {"B", "N"}));
    run(mw, "actionRecode");
    // In B, 1 falls in "0 through highest" and becomes 1, while "0,567" and "1,000" are missing
    // and become 0. In N, 2 becomes 1, and "nan" and "inf" become 0.
    QCOMPARE(column_texts(mw, "B"), (QStringList{"1", "0", "0"}));
    QCOMPARE(column_texts(mw, "N"), (QStringList{"1", "0", "0"}));
}

// The progress dialog's Cancel, pressed while the new values are worked out.
void TestRecode::cancel_leaves_the_sheet() {
    MainWindow mw;
    open_data(mw, fixture("recode.csv"));
    const QString before = sheet_text(sheet(mw));
    // Presses Cancel on the next progress dialog and records its title. The title "Recode" shows
    // that the cancel hit this command.
    ProgressCanceller canceller;
    modal::answer(recode_answer({"lowest through 3 -> 0", "4 through highest -> 1"}, QString(),
                                {"X"}));
    run(mw, "actionRecode");
    QCOMPARE(canceller.title(), QString("Recode"));
    // After the cancel, the sheet text, the pane and the Save state are all as they were before
    // the command ran.
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(pane(mw), QString());
    QVERIFY(!action(mw, "actionSave")->isEnabled());
}

LUMBO_TEST_MAIN(TestRecode)
#include "tst_recode.moc"
