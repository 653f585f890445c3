// Analyze > Analytic Induction: the case filter and column assembly, and the
// command end to end as a user runs it, from the dialog through the truth
// table window's analysis mode to the minimisation's report.
#include "analyses/induction.h"
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"
#include "studysteps.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"
#include "truthtable/truthtablewindow.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

Q_DECLARE_METATYPE(std::vector<int>)

namespace {

QString pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

QTableWidget* sheet(MainWindow& mw) {
    return mw.findChild<QTableWidget*>("tableWidget");
}

// Cases > Select If leaves a case out by disabling every cell of its row;
// this does the same for one row.
void deselect_row(MainWindow& mw, int row) {
    QTableWidget* t = sheet(mw);
    for (int c = 0; c < t->columnCount(); ++c)
        if (QTableWidgetItem* item = t->item(row, c))
            item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
}

// One condition of the dialog: its name and "present", "absent" or "".
struct Coded {
    QString name;
    QString code;
};

// Answers the variable selection dialog in outcome-test mode.
modal::Answer choose(const QString& outcome, const QString& op, const QString& value,
                     const QList<Coded>& conditions, const QString& case_id = QString()) {
    QStringList names, codes;
    for (const Coded& c : conditions) {
        names << c.name;
        codes << c.code;
    }
    return steps::induction(outcome, op, value, names, codes, case_id);
}

void run_induction(MainWindow& mw) {
    mw.findChild<QAction*>("actionAnalytic_Induction")->trigger();
    QVERIFY(modal::wait_done());
}

QString join(const std::vector<float>& values) {
    QStringList texts;
    for (float v : values)
        texts << QString::number(static_cast<double>(v));
    return texts.join(',');
}

QString join(const std::vector<std::int32_t>& values) {
    QStringList texts;
    for (std::int32_t v : values)
        texts << QString::number(v);
    return texts.join(',');
}

} // namespace

class TestInduction : public QObject {
    Q_OBJECT

private slots:
    void comparisons_data();
    void comparisons();
    void header_data();
    void header();
    void label_positions();
    void selected_cases_data();
    void selected_cases();
    void end_to_end_with_a_selection();
    void missing_outcome_pairs_with_its_own_case();
    void unknown_outcome_name_refused();
    void outcome_value_must_be_a_number();
};

void TestInduction::comparisons_data() {
    QTest::addColumn<double>("outcome");
    QTest::addColumn<QString>("op");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("passes");
    QTest::newRow("= exact") << 0.5 << "=" << 0.5 << true;
    QTest::newRow("= typed 0.50") << 0.5 << "=" << QString("0.50").toDouble() << true;
    QTest::newRow("= near miss") << 0.5000001 << "=" << 0.5 << false;
    QTest::newRow("> strict") << 0.5 << ">" << 0.5 << false;
    QTest::newRow(">") << 0.6 << ">" << 0.5 << true;
    QTest::newRow("< strict") << 0.5 << "<" << 0.5 << false;
    QTest::newRow("<") << 0.4 << "<" << 0.5 << true;
    QTest::newRow(">= equal") << 0.5 << ">=" << 0.5 << true;
    QTest::newRow(">= below") << 0.4 << ">=" << 0.5 << false;
    QTest::newRow("<= equal") << 0.5 << "<=" << 0.5 << true;
    QTest::newRow("<= above") << 0.6 << "<=" << 0.5 << false;
    QTest::newRow("unknown comparison selects nothing") << 0.5 << "==" << 0.5 << false;
}

void TestInduction::comparisons() {
    QFETCH(double, outcome);
    QFETCH(QString, op);
    QFETCH(double, value);
    QFETCH(bool, passes);
    QCOMPARE(outcome_passes(outcome, op.toStdString(), value), passes);
}

void TestInduction::header_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<std::vector<int>>("codes");
    QTest::addColumn<QString>("text");
    QTest::newRow("present and either")
        << ">" << "0.5" << std::vector<int>{1, 0}
        << "outcome filtering: Y > 0.5\n\ncondition coding:\nA present\nB either\n\n";
    QTest::newRow("absent, value as typed")
        << "<=" << "0.50" << std::vector<int>{-1, 1}
        << "outcome filtering: Y <= 0.50\n\ncondition coding:\nA absent\nB present\n\n";
}

void TestInduction::header() {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(std::vector<int>, codes);
    QFETCH(QString, text);
    InductionChoice choice;
    choice.outcome = "Y";
    choice.op = op.toStdString();
    choice.value_text = value;
    choice.conditions = {"A", "B"};
    choice.codes = codes;
    QCOMPARE(induction_header(choice), text);
}

void TestInduction::label_positions() {
    // Labels were read from every row but row 3 (deselected); a case of row 8
    // takes entry 7. A case whose row gave no label gets an empty one of its
    // own rather than another case's label or a read past the list.
    std::vector<std::string> labels{"r0", "r1", "r2", "r4", "r5", "r6", "r7", "r8"};
    const std::vector<int> index = label_index({0, 2, 8, 3}, {0, 1, 2, 4, 5, 6, 7, 8}, labels);
    QCOMPARE(index, (std::vector<int>{0, 2, 7, 8}));
    QCOMPARE(labels.size(), std::size_t(9));
    QCOMPARE(labels[8], std::string());
}

void TestInduction::selected_cases_data() {
    QTest::addColumn<QString>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("outcome");
    // Row 3 (c4) is deselected. c6 has B "-" (missing) and c8 an outcome "-"
    // (read as 0 by the test, missing as a value): both go. c7 has an empty
    // C, which leaves it out for every condition.
    QTest::newRow("> 0.5") << ">" << "0.5" << "0,1,2,8" << "1,1,0,1" << "0.9,0.8,0.7,0.55";
    QTest::newRow("= 0.50 matches 0.5") << "=" << "0.50" << "9" << "0" << "0.5";
    QTest::newRow("= 0.9: the case with a missing B goes") << "=" << "0.9" << "0" << "1" << "0.9";
    QTest::newRow("< 0.5: the missing outcome goes") << "<" << "0.5" << "4" << "0" << "0.2";
    QTest::newRow("no case passes") << ">" << "5" << "" << "" << "";
}

void TestInduction::selected_cases() {
    QFETCH(QString, op);
    QFETCH(QString, value);
    QFETCH(QString, rows);
    QFETCH(QString, a);
    QFETCH(QString, outcome);
    MainWindow mw;
    open_data(mw, fixture("induction.csv"));
    deselect_row(mw, 3);
    InductionChoice choice;
    choice.outcome = "Y";
    choice.op = op.toStdString();
    choice.value_text = value;
    choice.conditions = {"A", "B", "C"};
    const InductionCases cases = select_induction_cases(mw.data_sheet(), choice);
    QCOMPARE(join(cases.rows), rows);
    QCOMPARE(cases.columns.size(), std::size_t(3));
    QCOMPARE(join(cases.columns[0]), a);
    for (const std::vector<float>& column : cases.columns)
        QCOMPARE(column.size(), cases.rows.size());
    QCOMPARE(join(cases.outcome), outcome);
}

void TestInduction::end_to_end_with_a_selection() {
    MainWindow mw;
    open_data(mw, fixture("induction.csv"));
    deselect_row(mw, 3); // c4 would join configuration A*B*C
    const QString before = pane(mw);
    modal::answer(choose("Y", ">", "0.5", {{"A", "present"}, {"B", ""}, {"C", "absent"}}, "case"));
    run_induction(mw);
    QCOMPARE(modal::unexpected(), QStringList());

    QCOMPARE_TEXT(pane(mw).mid(before.size()),
                  "outcome filtering: Y > 0.5\n\ncondition coding:\nA present\nB either\n"
                  "C absent\n\n");

    // The analysis mode: the outcome is 1, "-" marks a contradicted code,
    // rows without cases are gone, no consistency columns.
    TruthTableWindow& ttw = mw.get_truth_table_window();
    QVERIFY(ttw.isVisible());
    // Rows of equal number keep the order of the grid's own first sort,
    // which the window's tests cover; here they are compared as a set.
    QStringList grid = sheet_text(ttw.table()).split('\n');
    QCOMPARE(grid.mid(0, 2), (QStringList{"A|B|C|number|Y|cases", "1|1|0|2|1|<>"}));
    QStringList single = grid.mid(2);
    single.sort();
    QCOMPARE(single, (QStringList{"-|1|-|1|1|<>", "1|0|-|1|1|<>"}));
    // Each case is labelled from its own row, past the deselected one.
    QString cases;
    modal::answer(modal::press_button(QMessageBox::Ok, &cases));
    qobject_cast<QPushButton*>(ttw.table()->cellWidget(0, 5))->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(cases, QString("c1 (1.00,1.0)\nc9 (1.00,1.0)"));

    // Ctrl+D asks for the frequency threshold only.
    QAction* delete_action = ttw.findChild<QAction*>("actionDelete_and_code");
    QCOMPARE(delete_action->shortcut(), QKeySequence("Ctrl+D"));
    bool code_hidden = false;
    modal::answer([&](QWidget* dialog) {
        code_hidden = dialog->findChild<QWidget*>("code_edit")->isHidden();
        modal::click(dialog, "ok");
    });
    delete_action->trigger();
    QVERIFY(modal::wait_done());
    QVERIFY(code_hidden);
    QCOMPARE(ttw.table()->rowCount(), 3);

    const QString before_run = pane(mw);
    modal::click(&ttw, "specifyAnalysis");
    QVERIFY(modal::wait_done());
    QCOMPARE(modal::unexpected(), QStringList());
    // Rows read as A*B*~C, A*~B and B (a "-" covers both values), all coded
    // 1, remainders false: the solution is A + B. Coverage counts the four
    // cases, each with outcome 1.0.
    QCOMPARE_TEXT(pane(mw).mid(before_run.size()),
                  "**********************\n"
                  "*TRUTH TABLE ANALYSIS*\n"
                  "**********************\n"
                  "\n"
                  "File:  " + fixture("induction.csv") + "\n"
                  "Model: Y = f(A, B, C)\n"
                  "Algorithm: Quine-McCluskey\n"
                  "\n"
                  "--- TRUTH TABLE SOLUTION ---\n"
                  "frequency cutoff: 1\n"
                  "         raw       unique   \n"
                  "       coverage    coverage   \n"
                  "      ----------  ----------  \n"
                  "A     0.75        0.25        \n"
                  "B     0.75        0.25        \n"
                  "solution coverage: 1\n"
                  "\n"
                  "\n"
                  "Cases with greater than 0.5 membership in term A: c1 (1,1.0), \n"
                  "  c2 (1,1.0), c9 (1,1.0)\n"
                  "Cases with greater than 0.5 membership in term B: c1 (1,1.0), \n"
                  "  c3 (1,1.0), c9 (1,1.0)\n");
}

void TestInduction::missing_outcome_pairs_with_its_own_case() {
    // c8's outcome is "-": it passes "< 0.5" as 0 but has no outcome value,
    // so it leaves the analysis; c5 keeps its own outcome and label.
    MainWindow mw;
    open_data(mw, fixture("induction.csv"));
    modal::answer(choose("Y", "<", "0.5", {{"A", ""}, {"B", ""}}, "case"));
    run_induction(mw);
    TruthTableWindow& ttw = mw.get_truth_table_window();
    QCOMPARE(sheet_text(ttw.table()), QString("A|B|number|Y|cases\n0|0|1|1|<>"));
    QCOMPARE(mw.get_truth_table().outcome, std::vector<float>{0.2f});
    QString cases;
    modal::answer(modal::press_button(QMessageBox::Ok, &cases));
    qobject_cast<QPushButton*>(ttw.table()->cellWidget(0, 4))->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(cases, QString("c5 (1.00,1.0)"));
}

void TestInduction::unknown_outcome_name_refused() {
    MainWindow mw;
    open_data(mw, fixture("induction.csv"));
    const QString before = pane(mw);
    // The outcome field is filled from the variable list; a name typed in
    // by other means must not reach the analysis.
    QString text, title;
    auto typed = [](QWidget* dialog) {
        auto* list = dialog->findChild<QListWidget*>("variables");
        list->setCurrentItem(list->findItems("A", Qt::MatchExactly).first());
        modal::click(dialog, "add");
        modal::set(dialog, "outcome", "Nope");
        modal::set(dialog, "outcome_value", "0.5");
        modal::press_ok(dialog);
    };
    modal::answer(typed);
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    run_induction(mw);
    QCOMPARE(title, QString("Invalid Variable"));
    QCOMPARE(text, QString("There is no variable named \"Nope\"."));
    QCOMPARE(pane(mw), before);
    QVERIFY(!mw.get_truth_table_window().isVisible());
}

void TestInduction::outcome_value_must_be_a_number() {
    MainWindow mw;
    open_data(mw, fixture("induction.csv"));
    const QString before = pane(mw);
    QString text, title;
    bool still_open = false;
    modal::answer(choose("Y", ">", "half", {{"A", ""}}));
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    modal::answer([&](QWidget* dialog) {
        still_open = dialog->isVisible();
        modal::reject(dialog);
    });
    run_induction(mw);
    QCOMPARE(title, QString("Invalid Number"));
    QVERIFY(text.contains("\"half\" is not a number"));
    QVERIFY(still_open);
    QCOMPARE(pane(mw), before);
}

LUMBO_TEST_MAIN(TestInduction)
#include "tst_induction.moc"
