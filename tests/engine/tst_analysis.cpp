// The truth table analysis end to end, as a user runs it: open a data file,
// Analyze > Truth Table Algorithm, Delete and code, then the minimisation
// from the truth table window, with the results pane compared in full.
#include "app/mainwindow.h"
#include "chart.h"
#include "commands.h"
#include "modal.h"
#include "truthtable/truthtablewindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The whole results pane as text, which the tests compare in full or by its end.
QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

// Analyze > Truth Table Algorithm with the given outcome, conditions and,
// when named, the case label variable; then Delete and code with the defaults.
TruthTableWindow& truth_table(MainWindow& mw, const QString& outcome, const QStringList& conditions,
                              const QString& labels = QString()) {
    // With no labels variable the cases are unnamed, and the pane then carries no case lists.
    run_truth_table(mw, select_variables(outcome, conditions, labels));
    TruthTableWindow& ttw = mw.get_truth_table_window();
    // Registered before the action is triggered, so the answer is ready when the action's dialog
    // opens.
    modal::answer([](QWidget* w) { modal::click(w, "ok"); });
    ttw.findChild<QAction*>("actionDelete_and_code")->trigger();
    modal::wait_done();
    return ttw;
}

// Answers the Intermediate dialog: codes per condition, 1 present, 0 absent.
modal::Answer expectations(const QVector<int>& codes) {
    // Codes match conditions by position: {0, 1} checks absent_0 and present_1, and any other
    // code, such as -1, checks either_i.
    return [=](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Intermediate Solution"));
        for (int i = 0; i < codes.size(); ++i) {
            const QString name = (codes[i] == 1 ? "present_" : codes[i] == 0 ? "absent_" : "either_") +
                                 QString::number(i);
            modal::set(w, name.toUtf8().constData(), true);
        }
        modal::press_ok(w);
    };
}

// Answers the prime implicant chart by checking the primes shown by these
// names; the chart says which solution it completes.
modal::Answer choose_primes(const QStringList& primes, const QString& solution) {
    // Title and purpose text are checked first, so a chart shown for the wrong solution fails
    // instead of being answered.
    return [=](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Prime Implicant Chart"));
        QCOMPARE(w->findChild<QLabel*>("purpose")->text(),
                 "Choose the prime implicants that complete the " + solution +
                     " solution; OK is enabled once every column is covered.");
        // chart::check takes the primes by the names the chart shows, such as "~B ~C".
        chart::check(w, primes);
        modal::click(w, "ok");
    };
}

void click(TruthTableWindow& ttw, const char* button) {
    // The run the button starts must end, by modal::wait_done, before the pane is read.
    ttw.findChild<QPushButton*>(button)->click();
    QVERIFY(modal::wait_done());
}

// Written ahead of each solution section; the file path is the one fixture(file) returns.
QString banner(const QString& file, const QString& model) {
    return "**********************\n"
           "*TRUTH TABLE ANALYSIS*\n"
           "**********************\n"
           "\n"
           "File:  " + fixture(file) + "\n"
           "Model: " + model + "\n"
           "Algorithm: Quine-McCluskey\n"
           "\n";
}

// The three heading lines of a solution table with "ruc" columns, for a
// longest term of the given length.
QString heading(int longest) {
    // The term column is the longest term plus five characters wide: heading(6), for "A*B*~C",
    // pads 11 spaces, and each row pads its term to that width.
    const QString pad(longest + 5, ' ');
    return pad + "   raw       unique              \n" + pad +
           " coverage    coverage   consistency \n" + pad + "----------  ----------  ----------  \n";
}

} // namespace

class TestAnalysis : public QObject {
    Q_OBJECT
private slots:
    // Each test must leave modal::unexpected() empty; the modal state is then reset for the next
    // test.
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void crisp_standard_analyses();
    void fuzzy_standard_analyses();
    void tied_chart_is_answered();
    void cancelled_chart_ends_the_run();
    void cancelled_expectations_end_the_run();
    void empty_on_set_goes_on_with_the_next_solution();
    void nothing_coded_one_gives_empty_solutions();
    void specified_analysis();
    void uncoded_row_stops_standard_analyses();
};

void TestAnalysis::crisp_standard_analyses() {
    MainWindow mw;
    open_data(mw, fixture("crisp.csv"));
    // The "name" column labels the cases, which puts Ant, Bee and Fox in the case lists.
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B", "C"}, "name");
    // All three conditions expected present; this is the only dialog the run opens.
    modal::answer(expectations({1, 1, 1}));
    click(ttw, "standardAnalyses");

    // Coverage 0.666667 is two of the three positive cases, Ant and Fox; the term holding Bee
    // alone has 0.333333.
    const QString b = banner("crisp.csv", "Y = f(A, B, C)");
    QCOMPARE_TEXT(pane(mw),
             b + "--- COMPLEX SOLUTION ---\n"
                 "frequency cutoff: 1\n"
                 "consistency cutoff: 1\n" +
                 heading(6) +
                 "A*B*~C     0.666667    0.666667    1           \n"
                 "A*~B*C     0.333333    0.333333    1           \n"
                 "solution coverage: 1\n"
                 "solution consistency: 1\n"
                 "\n"
                 "\n"
                 "Cases with greater than 0.5 membership in term A*B*~C: Ant (1,1), \n"
                 "  Fox (1,1)\n"
                 "Cases with greater than 0.5 membership in term A*~B*C: Bee (1,1)\n" +
                 b + "--- PARSIMONIOUS SOLUTION ---\n"
                     "frequency cutoff: 1\n"
                     "consistency cutoff: 1\n" +
                 heading(3) +
                 "C       0.333333    0.333333    1           \n"
                 "A*B     0.666667    0.666667    1           \n"
                 "solution coverage: 1\n"
                 "solution consistency: 1\n"
                 "\n"
                 "\n"
                 "Cases with greater than 0.5 membership in term C: Bee (1,1)\n"
                 "Cases with greater than 0.5 membership in term A*B: Ant (1,1), \n"
                 "  Fox (1,1)\n" +
                 b + "--- INTERMEDIATE SOLUTION ---\n"
                     "frequency cutoff: 1\n"
                     "consistency cutoff: 1\n"
                     "Assumptions:\n"
                     "A (present)\n"
                     "B (present)\n"
                     "C (present)\n" +
                 heading(3) +
                 "A*B     0.666667    0.666667    1           \n"
                 "A*C     0.333333    0.333333    1           \n"
                 "solution coverage: 1\n"
                 "solution consistency: 1\n"
                 "\n"
                 "\n"
                 "Cases with greater than 0.5 membership in term A*B: Ant (1,1), \n"
                 "  Fox (1,1)\n"
                 "Cases with greater than 0.5 membership in term A*C: Bee (1,1)\n");
}

void TestAnalysis::fuzzy_standard_analyses() {
    MainWindow mw;
    open_data(mw, fixture("fuzzy.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B"}, "name");
    // Condition 0 (A) is expected absent and 1 (B) present, listed as "~A (absent)" and "B
    // (present)".
    modal::answer(expectations({0, 1}));
    click(ttw, "standardAnalyses");

    // A: 2.3 of its 2.7 in Y, covering 2.3 of Y's 2.5.
    const QString section = heading(1) +
                            "A     0.92        0.92        0.851852    \n"
                            "solution coverage: 0.92\n"
                            "solution consistency: 0.851852\n"
                            "\n"
                            "\n"
                            "Cases with greater than 0.5 membership in term A: p1 (0.9,0.9), \n"
                            "  p2 (0.8,0.7), p5 (0.7,0.4)\n";
    const QString cutoffs = "frequency cutoff: 1\n"
                            "consistency cutoff: 0.9\n";
    const QString b = banner("fuzzy.csv", "Y = f(A, B)");
    // The same section follows each banner, so all three solutions are the single term A.
    QCOMPARE_TEXT(pane(mw), b + "--- COMPLEX SOLUTION ---\n" + cutoffs + section + b +
                           "--- PARSIMONIOUS SOLUTION ---\n" + cutoffs + section + b +
                           "--- INTERMEDIATE SOLUTION ---\n" + cutoffs +
                           "Assumptions:\n"
                           "~A (absent)\n"
                           "B (present)\n" +
                           section);
}

void TestAnalysis::tied_chart_is_answered() {
    MainWindow mw;
    open_data(mw, fixture("cyclic.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B", "C"});
    // Each prime covers one of three positive cases, hence 0.333333 apiece.
    const QStringList cover{"~B ~C", "~A B", "A C"};
    // Answers are queued in the order the run opens its dialogs: complex chart, parsimonious
    // chart, Intermediate dialog, intermediate chart.
    modal::answer(choose_primes(cover, "complex"));
    // Parsimonious: no remainders, the same chart.
    modal::answer(choose_primes(cover, "parsimonious"));
    // With every condition either, the Assumptions line is followed by no condition.
    modal::answer(expectations({-1, -1, -1}));
    // Intermediate: the complex configurations again.
    modal::answer(choose_primes(cover, "intermediate"));
    click(ttw, "standardAnalyses");
    // Each chart is answered with the same three primes, which the solution
    // lists in the chart's row order.
    const QString cutoffs = "frequency cutoff: 1\n"
                            "consistency cutoff: 1\n";
    // heading(5) because the longest term, "~B*~C", has five characters; with no labels column no
    // case lists follow, so the table ends after one blank line.
    const QString table = heading(5) +
                            "~B*~C     0.333333    0.333333    1           \n"
                            "~A*B      0.333333    0.333333    1           \n"
                            "A*C       0.333333    0.333333    1           \n"
                            "solution coverage: 1\n"
                            "solution consistency: 1\n"
                            "\n";
    const QString b = banner("cyclic.csv", "Y = f(A, B, C)");
    QCOMPARE_TEXT(pane(mw), b + "--- COMPLEX SOLUTION ---\n" + cutoffs + table + b +
                                "--- PARSIMONIOUS SOLUTION ---\n" + cutoffs + table + b +
                                "--- INTERMEDIATE SOLUTION ---\n" + cutoffs + "Assumptions:\n" +
                                table);
}

void TestAnalysis::cancelled_chart_ends_the_run() {
    MainWindow mw;
    open_data(mw, fixture("cyclic.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B", "C"});
    // The first dialog, the complex chart, is cancelled.
    modal::answer([](QWidget* w) { modal::click(w, "cancel"); });
    click(ttw, "standardAnalyses");
    // Gives the event loop time, so any output or dialog coming after the cancel would appear
    // before the checks.
    QTest::qWait(200);
    QCOMPARE_TEXT(pane(mw), QString());
    // No dialog may remain open after the cancel.
    QVERIFY(!QApplication::activeModalWidget());
}

void TestAnalysis::cancelled_expectations_end_the_run() {
    MainWindow mw;
    open_data(mw, fixture("crisp.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B", "C"});
    // Cancelling the Intermediate dialog, the only dialog this data opens, ends the run before the
    // intermediate banner.
    modal::answer(modal::cancel());
    click(ttw, "standardAnalyses");
    // The parsimonious section is the last one written.
    const QString text = pane(mw);
    QVERIFY(!text.contains("INTERMEDIATE"));
    QVERIFY(text.endsWith("--- PARSIMONIOUS SOLUTION ---\n"
                          "frequency cutoff: 1\n"
                          "consistency cutoff: 1\n" +
                          heading(3) +
                          "C       0.333333    0.333333    1           \n"
                          "A*B     0.666667    0.666667    1           \n"
                          "solution coverage: 1\n"
                          "solution consistency: 1\n"
                          "\n"));
}

void TestAnalysis::empty_on_set_goes_on_with_the_next_solution() {
    MainWindow mw;
    open_data(mw, fixture("dontcare.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B"});
    // The row of e3 (A present, B absent) becomes a don't care: nothing is
    // coded 1, so the complex solution has nothing to minimise.
    QTableWidget* grid = ttw.table();
    // Columns 0 and 1 hold A and B, so this picks the rows with A=1 and B=0.
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, 0)->text() == "1" && grid->item(r, 1)->text() == "0")
            grid->item(r, ttw.get_outcome_column())->setText("-");
    // Both conditions either, so the intermediate Assumptions list stays empty.
    modal::answer(expectations({-1, -1}));
    click(ttw, "standardAnalyses");

    // The error text stands where the banner would be, ahead of the section heading, and the run
    // goes on with the next solution.
    const QString error = "*** ERROR(Quine-McCluskey): The 1 Matrix is Empty. ***\n"
                          "\n"
                          "Algorithm: Quine-McCluskey\n"
                          "\n";
    const QString cutoffs = "frequency cutoff: 1\n"
                            "consistency cutoff: 1\n";
    // Only the parsimonious section gets a banner and a table; the complex and intermediate
    // sections end at their cutoffs and Assumptions lines.
    QCOMPARE_TEXT(pane(mw), error + "--- COMPLEX SOLUTION ---\n" + cutoffs +
                           banner("dontcare.csv", "Y = f(A, B)") +
                           "--- PARSIMONIOUS SOLUTION ---\n" + cutoffs + heading(1) +
                           "A     1           1           1           \n"
                           "solution coverage: 1\n"
                           "solution consistency: 1\n"
                           "\n" +
                           error + "--- INTERMEDIATE SOLUTION ---\n" + cutoffs +
                           "Assumptions:\n");
}

// With no row coded 1 there is nothing to explain: the parsimonious run
// shows no chart (it would list the primes of the remainders) and its
// solution has no term.
void TestAnalysis::nothing_coded_one_gives_empty_solutions() {
    MainWindow mw;
    open_data(mw, fixture("dontcare.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B"});
    QTableWidget* grid = ttw.table();
    // Every row is coded 0, including e3's.
    for (int r = 0; r < grid->rowCount(); ++r)
        grid->item(r, ttw.get_outcome_column())->setText("0");
    modal::answer(expectations({-1, -1}));
    click(ttw, "standardAnalyses");

    const QString error = "*** ERROR(Quine-McCluskey): The 1 Matrix is Empty. ***\n"
                          "\n"
                          "Algorithm: Quine-McCluskey\n"
                          "\n";
    const QString cutoffs = "frequency cutoff: 1\n"
                            "consistency cutoff: 1\n";
    // heading(0) pads five spaces since there is no term; with no term the coverage is 0 and the
    // consistency prints as nan.
    QCOMPARE_TEXT(pane(mw), error + "--- COMPLEX SOLUTION ---\n" + cutoffs +
                           banner("dontcare.csv", "Y = f(A, B)") +
                           "--- PARSIMONIOUS SOLUTION ---\n" + cutoffs + heading(0) +
                           "solution coverage: 0\n"
                           "solution consistency: nan\n"
                           "\n" +
                           error + "--- INTERMEDIATE SOLUTION ---\n" + cutoffs +
                           "Assumptions:\n");
}

void TestAnalysis::specified_analysis() {
    MainWindow mw;
    open_data(mw, fixture("crisp.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B", "C"}, "name");
    QTableWidget* grid = ttw.table();
    const int outcome = ttw.get_outcome_column();
    // The row with the given A, B and C cells, or -1 when there is none.
    auto row_of = [&](const QString& a, const QString& b, const QString& c) {
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == a && grid->item(r, 1)->text() == b &&
                grid->item(r, 2)->text() == c)
                return r;
        return -1;
    };

    // Negative cases and remainders join the on-set; the row of Cat (none
    // present), typed as a don't care, stays out of it as a constraint.
    grid->item(row_of("0", "0", "0"), outcome)->setText("-");
    modal::answer([](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("Specify Analysis"));
        modal::set(w, "negative_true", true);
        modal::set(w, "remainder_dc", true);
        modal::press_ok(w);
    });
    click(ttw, "specifyAnalysis");
    const QString b = banner("crisp.csv", "Y = f(A, B, C)");
    // From the case lists: A holds for Ant, Bee, Eel and Fox, three in Y, so 3/4 = 0.75; B for
    // Ant, Dog and Fox gives 2/3; together five cases, three in Y, give solution consistency 0.6.
    const QString first = b + "--- TRUTH TABLE SOLUTION ---\n"
                              "frequency cutoff: 1\n"
                              "consistency cutoff: 1\n"
                              "Assumptions:\n" +
                          heading(1) +
                          "A     1           0.333333    0.75        \n"
                          "B     0.666667    0           0.666667    \n"
                          "solution coverage: 1\n"
                          "solution consistency: 0.6\n"
                          "\n"
                          "\n"
                          "Cases with greater than 0.5 membership in term A: Ant (1,1), \n"
                          "  Bee (1,1), Eel (1,0), Fox (1,1)\n"
                          "Cases with greater than 0.5 membership in term B: Ant (1,1), \n"
                          "  Dog (1,0), Fox (1,1)\n";
    // A's unique coverage 0.333333 is Bee, the one positive case B does not hold for; B's is 0
    // because A also covers Ant and Fox.
    QCOMPARE_TEXT(pane(mw), first);

    // An empty outcome cell makes Eel's row (A alone) a remainder, which the
    // remainders-as-don't-cares run may use: A alone then explains both
    // positive rows.
    grid->item(row_of("0", "0", "0"), outcome)->setText("0");
    grid->item(row_of("1", "0", "0"), outcome)->setText("");
    // Only remainder_dc is set; negative_true is left as the dialog shows it.
    modal::answer([](QWidget* w) {
        modal::set(w, "remainder_dc", true);
        modal::press_ok(w);
    });
    click(ttw, "specifyAnalysis");
    // The second section is appended below the first; with a single term its unique coverage
    // equals its raw coverage, 1.
    QCOMPARE_TEXT(pane(mw), first + b +
                           "--- TRUTH TABLE SOLUTION ---\n"
                           "frequency cutoff: 1\n"
                           "consistency cutoff: 1\n"
                           "Assumptions:\n" +
                           heading(1) +
                           "A     1           1           0.75        \n"
                           "solution coverage: 1\n"
                           "solution consistency: 0.75\n"
                           "\n"
                           "\n"
                           "Cases with greater than 0.5 membership in term A: Ant (1,1), \n"
                           "  Bee (1,1), Eel (1,0), Fox (1,1)\n");
}

void TestAnalysis::uncoded_row_stops_standard_analyses() {
    MainWindow mw;
    open_data(mw, fixture("crisp.csv"));
    TruthTableWindow& ttw = truth_table(mw, "Y", {"A", "B", "C"});
    // Emptying one outcome cell leaves a row uncoded.
    ttw.table()->item(0, ttw.get_outcome_column())->setText("");
    QString said;
    // press_button answers the message box with Ok and stores its text in said.
    modal::answer(modal::press_button(QMessageBox::Ok, &said));
    click(ttw, "standardAnalyses");
    QCOMPARE(said, QString("Please code Outcome variable first."));
    // No section is written when the coding check fails.
    QCOMPARE_TEXT(pane(mw), QString());
}

LUMBO_TEST_MAIN(TestAnalysis)
#include "tst_analysis.moc"
