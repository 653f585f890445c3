// Analyze > Necessary Conditions as a user runs it: a fixture opened through
// File > Open, the conditions composed in the real dialog, and the report
// compared in full.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "truthtable/truthtable.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Reads the whole results pane, so a report test that compares it in full also fails if anything
// besides the analysis wrote to it.
QString pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

// qFatal ends the run at once when a box is missing, so a renamed combo box stops the test instead
// of handing a null pointer to the caller.
QComboBox* box(QWidget* dialog, const QString& name) {
    auto* b = dialog->findChild<QComboBox*>(name);
    if (!b)
        qFatal("no box %s", qPrintable(name));
    return b;
}

// The tests expect this button enabled only while the list holds at least one condition and an
// outcome is chosen, as the steps in a_condition_can_be_removed and condition_row record.
QPushButton* ok_button(QWidget* dialog) {
    return dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
}

// Returns the list's texts in display order; an empty list gives an empty QStringList, which the
// step records join to nothing.
QStringList listed(QWidget* dialog) {
    auto* list = dialog->findChild<QListWidget*>("listWidget");
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Composes a condition in the row of boxes from left to right, each box
// being visible and enabled when its turn comes, then presses "-->".
void add_condition(QWidget* dialog, const QString& condition) {
    // Term i goes into box condition(i+1), so "A+~B" fills condition1 with "A" and condition2 with
    // "~B".
    const QStringList terms = condition.split('+');
    for (int i = 0; i < terms.size(); ++i) {
        QComboBox* b = box(dialog, QString("condition%1").arg(i + 1));
        // Filling box i is what enables box i+1, so checking before each fill proves the dialog
        // opens the row one box at a time; a failure here returns from this helper only.
        QVERIFY2(b->isVisible() && b->isEnabled(), qPrintable(b->objectName()));
        // findText gives -1 for a name the box does not offer, which fails with the missing term
        // printed.
        const int index = b->findText(terms[i]);
        QVERIFY2(index >= 0, qPrintable(terms[i]));
        b->setCurrentIndex(index);
    }
    // The composed row is copied into the list and the boxes are cleared, ready for the next
    // condition.
    modal::click(dialog, "add");
}

// The answer lists every condition in the given order, then chooses the outcome and presses OK;
// the title check guards against answering some other dialog.
modal::Answer necessary(const QString& outcome, const QStringList& conditions) {
    // Captured by value because the lambda runs later, when the modal dialog opens, after this
    // call has returned.
    return [=](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Necessary Conditions"));
        for (const QString& c : conditions)
            add_condition(dialog, c);
        modal::set(dialog, "outcome", outcome);
        modal::press_ok(dialog);
    };
}

// The answer must be queued before the trigger, since the trigger opens a modal dialog that blocks
// until something answers it; wait_done reports whether the queued answer ran.
void run(MainWindow& mw, const modal::Answer& answer) {
    modal::answer(answer);
    mw.findChild<QAction*>("actionNecessary_Conditions")->trigger();
    QVERIFY(modal::wait_done());
}

// The rows compare sum min(x, y) / sum y as consistency and sum min(x, y) / sum x as coverage; for
// ~A in report_data that is 1 / 2 = 0.5 and 1 / 2.25 = 0.444444, and a zero denominator prints
// nan.
QString expected_report(const QString& outcome, const QString& lines) {
    return "\n\nAnalysis of Necessary Conditions\n\nOutcome variable: " + outcome +
           "\n\nConditions tested:\n" + lines;
}

} // namespace

class TestNecessary : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function and fails it if a dialog or message box appeared that no
    // queued answer expected.
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void report_data();
    void report();
    void extended_report_data();
    void extended_report();
    void table_is_left_filled();
    void ties_round_to_even();
    void condition_row();
    void reset_keeps_the_conditions();
    void shared_name_is_refused();
    void a_condition_can_be_removed();
};

// necessary.csv: five cases; c4 misses B. Worked out by hand, every sum
// exact in single precision.
void TestNecessary::report_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("expected");

    // B is named, so c4 leaves every line: sum y = 1 + .5 + 0 + .5 = 2.
    // A: sum min = 1.75 = sum x. ~A: sum min 1, sum x 2.25.
    // LongName+~B: x = 1, 0, 1, .25; sum min 1.25, sum x 2.25.
    // Z is 0 throughout: coverage 0/0.
    QTest::newRow("missing value, union, twice, no cases")
        << "Y" << QStringList{"A", "~A", "LongName+~B", "A", "Z"}
        << expected_report("Y", "             Consistency    Coverage\n"
                       "A            0.875000       1.000000\n"
                       "~A           0.500000       0.444444\n"
                       "LongName+~B  0.625000       0.555556\n"
                       "A            0.875000       1.000000\n"
                       "Z            0.000000       nan\n");
    // Without B named, c4 counts: sum y = 3, sum min = sum x = 2.75.
    QTest::newRow("case kept when its missing variable is not named")
        << "Y" << QStringList{"A"}
        << expected_report("Y", "   Consistency    Coverage\n"
                       "A  0.916667       1.000000\n");
    // ~Y: y = 0, .5, 1, 0, .5, sum 2. A+~A: x = 1, .5, 1, 1, .75 (sum 4.25),
    // sum min 2. ~LongName: x = .5, 1, 0, .5, .75 (sum 2.75), sum min 1.
    QTest::newRow("negated outcome")
        << "~Y" << QStringList{"A+~A", "~LongName"}
        << expected_report("~Y", "           Consistency    Coverage\n"
                        "A+~A       1.000000       0.470588\n"
                        "~LongName  0.500000       0.363636\n");
    // Four terms: ~Z is 1 throughout, so x = 1 for the four cases left.
    QTest::newRow("four terms")
        << "Y" << QStringList{"A+B+LongName+~Z", "A+A"}
        << expected_report("Y", "                 Consistency    Coverage\n"
                       "A+B+LongName+~Z  1.000000       0.500000\n"
                       "A+A              0.875000       1.000000\n");
    // An outcome without membership: consistency 0/0.
    QTest::newRow("empty outcome")
        << "Z" << QStringList{"A"}
        << expected_report("Z", "   Consistency    Coverage\n"
                       "A  nan            0.000000\n");
}

// Each row gets its own window and fixture, so the pane starts empty and the report must match it
// character for character.
void TestNecessary::report() {
    QFETCH(QString, outcome);
    QFETCH(QStringList, conditions);
    QFETCH(QString, expected);
    MainWindow mw;
    open_data(mw, fixture("necessary.csv"));
    run(mw, necessary(outcome, conditions));
    QCOMPARE_TEXT(pane(mw), expected);
}

// Analyze > Extended Reports adds the relevance of necessity,
// sum(1 - x) / sum(1 - min(x, y)), and the cases used and left out.
void TestNecessary::extended_report_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("expected");
    // c4 left out (B named). A: 2.25 / 2.25. ~A: x = 0, .5, 1, .75 against
    // min(x, y) = 0, .5, 0, .5: 1.75 / 3. LongName+~B: x = 1, 0, 1, .25,
    // min = 1, 0, 0, .25: 1.75 / 2.75.
    QTest::newRow("missing value, union")
        << "Y" << QStringList{"A", "~A", "LongName+~B"}
        << expected_report("Y", "             Consistency    Coverage       Relevance\n"
                                "A            0.875000       1.000000       1.000000\n"
                                "~A           0.500000       0.444444       0.583333\n"
                                "LongName+~B  0.625000       0.555556       0.636364\n"
                                "cases used: 4, left out for missing values: 1\n");
    // Every case: A is a subset of Y, so 1 - x = 1 - min(x, y) case by case.
    QTest::newRow("all cases")
        << "Y" << QStringList{"A"}
        << expected_report("Y", "   Consistency    Coverage       Relevance\n"
                                "A  0.916667       1.000000       1.000000\n"
                                "cases used: 5, left out for missing values: 0\n");
}

void TestNecessary::extended_report() {
    QFETCH(QString, outcome);
    QFETCH(QStringList, conditions);
    QFETCH(QString, expected);
    MainWindow mw;
    mw.findChild<QAction*>("actionExtended_Reports")->setChecked(true);
    open_data(mw, fixture("necessary.csv"));
    run(mw, necessary(outcome, conditions));
    mw.findChild<QAction*>("actionExtended_Reports")->setChecked(false);
    QCOMPARE_TEXT(pane(mw), expected);
}

// ties.csv: X = 0.0078125, 0; Y = 1, 0. The consistency 0.0078125 / 1 is an
// exact tie at six decimals and rounds to the even digit, as C's printf does.
void TestNecessary::ties_round_to_even() {
    MainWindow mw;
    open_data(mw, fixture("ties.csv"));
    run(mw, necessary("Y", {"X"}));
    // Six decimals cut 0.0078125 at 0.007812|5; the dropped part is exactly half and the kept
    // digit 2 is even, so it stays 0.007812. Coverage is 0.0078125 / 0.0078125 = 1.
    QCOMPARE_TEXT(pane(mw), expected_report("Y", "   Consistency    Coverage\n"
                                                 "X  0.007812       1.000000\n"));
}

// After the run the truth table holds every column name, the conditions as composed, and one value
// per case kept; B is named, so c4 is dropped and each vector has four entries.
void TestNecessary::table_is_left_filled() {
    MainWindow mw;
    open_data(mw, fixture("necessary.csv"));
    run(mw, necessary("~Y", {"LongName+~B", "A"}));
    TruthTable& tt = mw.get_truth_table();
    QCOMPARE(tt.column_names, (std::vector<std::string>{"A", "B", "LongName", "Y", "Z"}));
    QCOMPARE(tt.condition_names, (std::vector<std::string>{"LongName+~B", "A"}));
    // A union takes the larger membership per case, here max(LongName, 1 - B).
    QCOMPARE(tt.conditions[0], (std::vector<float>{1, 0, 1, 0.25f}));
    QCOMPARE(tt.conditions[1], (std::vector<float>{1, 0.5f, 0, 0.25f}));
    QCOMPARE(tt.outcome_name, std::string("~Y"));
    // ~Y over the four kept cases is 0, .5, 1, .5, summing to the 2 checked next.
    QCOMPARE(tt.outcome, (std::vector<float>{0, 0.5f, 1, 0.5f}));
    QCOMPARE(tt.outcome_sum, 2.0f);
    // This command leaves the truth table's analytic-induction mode off.
    QVERIFY(!tt.analytic_induction);
}

// Every box offers each variable followed by its negation, in column order, with nothing chosen
// when the dialog opens.
void TestNecessary::condition_row() {
    MainWindow mw;
    open_data(mw, fixture("necessary.csv"));
    modal::answer([](QWidget* d) {
        const QStringList names{"A", "~A", "B", "~B", "LongName", "~LongName", "Y", "~Y", "Z", "~Z"};
        for (const char* name : {"outcome", "condition1", "condition2", "condition3", "condition4"}) {
            QComboBox* b = box(d, name);
            QStringList items;
            for (int i = 0; i < b->count(); ++i)
                items << b->itemText(i);
            QCOMPARE(items, names);
            QCOMPARE(b->currentIndex(), -1);
        }
        auto shown = [&](const char* name) { return d->findChild<QWidget*>(name)->isVisible(); };
        auto enabled = [&](const char* name) { return d->findChild<QWidget*>(name)->isEnabled(); };
        // At first only condition1 is usable; condition2 shows but is disabled and the boxes after
        // it are hidden.
        QVERIFY(shown("plus1") && shown("condition2") && !enabled("condition2"));
        QVERIFY(!shown("plus2") && !shown("condition3") && !shown("plus3") && !shown("condition4"));
        QVERIFY(!ok_button(d)->isEnabled());

        // "-->" with an empty first box adds nothing, pressed or invoked.
        QVERIFY(!enabled("add"));
        modal::click(d, "add");
        // Invoking the slot directly proves the slot itself ignores an empty first box, not just
        // the disabled button.
        QMetaObject::invokeMethod(d, "on_add_clicked");
        QCOMPARE(listed(d), QStringList());

        // Choosing a term enables the next box and reveals the one after it, still disabled.
        modal::set(d, "condition1", "A");
        QVERIFY(enabled("add") && enabled("condition2"));
        QVERIFY(shown("plus2") && shown("condition3") && !enabled("condition3"));
        QVERIFY(!shown("condition4"));
        modal::set(d, "condition2", "~B");
        QVERIFY(enabled("condition3") && shown("plus3") && shown("condition4"));
        QVERIFY(!enabled("condition4"));
        modal::set(d, "condition3", "LongName");
        QVERIFY(enabled("condition4"));
        modal::click(d, "add");
        // The listed condition joins the chosen terms with '+' in box order.
        QCOMPARE(listed(d), QStringList{"A+~B+LongName"});
        // The row starts over; OK waits for an outcome.
        for (const char* name : {"condition1", "condition2", "condition3", "condition4"})
            QCOMPARE(box(d, name)->currentIndex(), -1);
        QVERIFY(!shown("plus2") && !shown("condition3") && !shown("plus3") && !shown("condition4"));
        QVERIFY(!enabled("add"));
        QVERIFY(!ok_button(d)->isEnabled());
        modal::set(d, "outcome", "Y");
        QVERIFY(ok_button(d)->isEnabled());
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionNecessary_Conditions")->trigger();
    QVERIFY(modal::wait_done());
    // Cancel writes nothing.
    QCOMPARE(pane(mw), QString());
}

void TestNecessary::reset_keeps_the_conditions() {
    MainWindow mw;
    open_data(mw, fixture("necessary.csv"));
    // Reset clears the outcome and every box but keeps the listed conditions.
    modal::answer([](QWidget* d) {
        add_condition(d, "A");
        modal::set(d, "outcome", "Y");
        modal::set(d, "condition1", "B");
        QVERIFY(ok_button(d)->isEnabled());
        QPushButton* reset =
            d->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Reset);
        QCOMPARE(reset->text(), QString("Reset"));
        reset->click();
        QCOMPARE(listed(d), QStringList{"A"});
        QCOMPARE(box(d, "outcome")->currentIndex(), -1);
        QCOMPARE(box(d, "condition1")->currentIndex(), -1);
        QVERIFY(!ok_button(d)->isEnabled());
        // Choosing an outcome again enables OK.
        modal::set(d, "outcome", "~Y");
        QVERIFY(ok_button(d)->isEnabled());
        modal::press_ok(d);
    });
    mw.findChild<QAction*>("actionNecessary_Conditions")->trigger();
    QVERIFY(modal::wait_done());
    // ~Y over all five cases: y = 0, .5, 1, 0, .5; A = 1, .5, 0, 1, .25.
    QCOMPARE_TEXT(pane(mw), expected_report("~Y", "   Consistency    Coverage\n"
                                         "A  0.375000       0.272727\n"));
}

void TestNecessary::a_condition_can_be_removed() {
    MainWindow mw;
    open_data(mw, fixture("necessary.csv"));
    QStringList steps;
    modal::answer([&](QWidget* d) {
        auto* list = d->findChild<QListWidget*>("listWidget");
        auto* remove = d->findChild<QPushButton*>("remove");
        // Records the list, then whether Remove and OK are enabled, as 1 or 0.
        const auto step = [&](const QString& what) {
            steps << what + ": " + listed(d).join(' ') + QString(" remove %1 ok %2")
                                                        .arg(remove->isEnabled())
                                                        .arg(ok_button(d)->isEnabled());
        };
        QCOMPARE(remove->text(), QString("Remove"));
        step("opened");
        for (const QString& c : {"A", "A+~B", "B+LongName+Y"})
            add_condition(d, c);
        modal::set(d, "outcome", "Y");
        list->setCurrentRow(1);
        step("chosen");
        // The Delete key in the list.
        list->setFocus();
        // The Delete key removes the list's current row just as the Remove button does.
        QTest::keyClick(list, Qt::Key_Delete);
        step("Delete");
        // A current row is set before each Remove, since Remove is enabled only while the list has
        // one; after a fresh add it is off.
        list->setCurrentRow(0);
        modal::click(d, "remove");
        step("Remove");
        list->setCurrentRow(0);
        modal::click(d, "remove");
        step("last removed");
        add_condition(d, "B");
        step("added again");
        modal::press_ok(d);
    });
    mw.findChild<QAction*>("actionNecessary_Conditions")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(steps, (QStringList{"opened:  remove 0 ok 0", "chosen: A A+~B B+LongName+Y remove 1 ok 1",
                                 "Delete: A B+LongName+Y remove 1 ok 1",
                                 "Remove: B+LongName+Y remove 1 ok 1",
                                 "last removed:  remove 0 ok 0", "added again: B remove 0 ok 1"}));
    // Only what is left in the list is tested.
    QVERIFY(pane(mw).contains("\nB "));
    QVERIFY(!pane(mw).contains("\nA "));
}

void TestNecessary::shared_name_is_refused() {
    MainWindow mw;
    open_data(mw, fixture("necessary.csv"));
    // After this rename two columns are called "A", and choosing that name is refused both when
    // composing a condition and as the outcome.
    mw.set_column_name(5, "A"); // Z now shares the name of A
    QStringList seen;
    modal::answer([&](QWidget* d) {
        // Message boxes opened from inside the dialog need their answers queued inside the
        // dialog's own answer; note records each one as "title: text".
        modal::answer(modal::note(&seen));
        add_condition(d, "~A");
        // The refused "~A" never reaches the list.
        QCOMPARE(listed(d), QStringList());
        add_condition(d, "B");
        modal::set(d, "outcome", "A");
        modal::answer(modal::note(&seen));
        modal::press_ok(d);
        // Refusing the outcome on OK keeps the dialog open, so it has to be rejected here.
        QVERIFY(d->isVisible());
        modal::reject(d);
    });
    mw.findChild<QAction*>("actionNecessary_Conditions")->trigger();
    QVERIFY(modal::wait_done());
    const QString message = "Invalid Variable: More than one column is named \"A\". Rename one "
                            "of them (double-click its header) before choosing it.";
    // The same message is shown once for the condition and once for the outcome.
    QCOMPARE(seen, (QStringList{message, message}));
    QCOMPARE(pane(mw), QString());
}

LUMBO_TEST_MAIN(TestNecessary)
#include "tst_necessary.moc"
