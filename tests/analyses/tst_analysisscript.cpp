// The analyses of the Analyze menu in study scripts: done in the desktop
// through the real menu action and dialog, saved with Save Script, and run
// again by `lumbo run` in a fresh process and by File > Run Script, each of
// which must write the pane's text byte for byte; and the refusals of their
// script lines.
#include "analyses/subsuperwindow.h"
#include "app/mainwindow.h"
#include "app/script.h"
#include "truthtable/truthtablewindow.h"
#include "commands.h"
#include "modal.h"
#include "process.h"
#include "studysteps.h"
#include "sheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The pane's whole text, which both replays of a saved script must reproduce exactly.
QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

// Looks the action up by its object name on the main window and fires it as the menu would.
void trigger(MainWindow& mw, const char* action) { mw.findChild<QAction*>(action)->trigger(); }

// True only when the file opened and every UTF-8 byte of the text was written.
bool write_text(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

using steps::coincidence;
using steps::descriptives;
using steps::induction;
using steps::necessary;

// One thing the user does in the desktop.
using Step = std::function<void(MainWindow&)>;

// A menu command answered in its dialog.
Step menu(const char* action, const modal::Answer& answer) {
    // The answer is set up before the action fires, so it is in place when the command's dialog
    // opens; a QVERIFY inside a step returns from that step only, while the failure still counts
    // for the row.
    return [=](MainWindow& mw) {
        modal::answer(answer);
        trigger(mw, action);
        QVERIFY(modal::wait_done());
    };
}

// In the truth table window: Delete... with the frequency typed.
Step delete_below(const QString& frequency) {
    // The dialog is filled through its delete_edit and ok widgets; the expected lines show the
    // step recorded as delete and code frequency with the typed value.
    return [=](MainWindow& mw) {
        modal::answer([=](QWidget* dialog) {
            modal::set(dialog, "delete_edit", frequency);
            modal::click(dialog, "ok");
        });
        mw.get_truth_table_window().findChild<QAction*>("actionDelete_and_code")->trigger();
        QVERIFY(modal::wait_done());
    };
}

// In the truth table window: Delete current row on a row.
Step delete_grid_row(int row) {
    // The row is made current first, since the action deletes the current row; the script records
    // it by its configuration, so grid row 2 of the induction data becomes delete row 101.
    return [=](MainWindow& mw) {
        TruthTableWindow& w = mw.get_truth_table_window();
        w.table()->setCurrentCell(row, 0);
        w.findChild<QAction*>("actionDelete_current_row")->trigger();
    };
}

// In the truth table window: a text typed into a cell, as a user types it.
Step type_cell(int row, int column, const QString& text) {
    // Typed text is recorded by the row's configuration: "0" in column 4 of row 0 gives code 110
    // 0, "-" in column 2 of row 1 gives cell 101 C -, and "0" in column 3 gives cell 011 number 0.
    return [=](MainWindow& mw) {
        type_into_cell(mw.get_truth_table_window().table(), row, column, text);
    };
}

// In the truth table window: Run (analysis mode), each tied chart answered.
Step run_table(const QList<modal::Answer>& charts = {}) {
    // Every chart answer is queued before Run is clicked, in the order the tied charts appear.
    return [=](MainWindow& mw) {
        for (const modal::Answer& chart : charts)
            modal::answer(chart);
        modal::click(&mw.get_truth_table_window(), "specifyAnalysis");
        QVERIFY(modal::wait_done());
    };
}

// In the subset/superset window: a click on a column's header.
Step sort_by(int column) {
    // Clicks the middle of the column's header section: sectionViewportPosition gives its left
    // edge in viewport coordinates, half its width is added, and the height is half the header's.
    return [=](MainWindow& mw) {
        QHeaderView* h = mw.get_sub_super_window().table()->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                                 h->height() / 2));
    };
}

// In the subset/superset window: an Edit action on a row.
Step delete_rows(int row, const char* action) {
    // Each of these Edit actions works from the current row, so that row is set first.
    return [=](MainWindow& mw) {
        SubSuperWindow& w = mw.get_sub_super_window();
        w.table()->setCurrentCell(row, 0);
        w.findChild<QAction*>(action)->trigger();
    };
}

// In the truth table window: a button.
Step table_button(const char* name) {
    // Buttons are found by object name in the truth table window.
    return [=](MainWindow& mw) { modal::click(&mw.get_truth_table_window(), name); };
}

// In the subset/superset window: a button of the button box.
Step press(const QString& text) {
    // Clicks every button whose text matches; a text that matches no button clicks nothing.
    return [=](MainWindow& mw) {
        for (QAbstractButton* b :
             mw.get_sub_super_window().findChild<QDialogButtonBox*>("buttonBox")->buttons())
            if (b->text() == text)
                b->click();
    };
}

} // namespace

// QTest::addColumn and QFETCH can hold a QList<Step> only once it is a declared metatype.
Q_DECLARE_METATYPE(QList<Step>)

class TestAnalysisScript : public QObject {
    Q_OBJECT

private slots:
    // Each row starts with the modal helper cleared, so answers left by a failed row do not carry
    // over.
    void init() { modal::reset(); }
    // A row fails afterwards if modal reports any dialog it did not expect.
    void cleanup() { QVERIFY(modal::unexpected().isEmpty()); }

    void desktop_and_script_agree_data();
    void desktop_and_script_agree();
    void refusals_data();
    void refusals();
};

void TestAnalysisScript::desktop_and_script_agree_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<int>("notes"); // message boxes opening the data shows
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QList<Step>>("steps");
    // Compared with the recorded script minus its first line, the one that opens the data.
    QTest::addColumn<QStringList>("recorded"); // the lines after open

    // Terms joined with + and negated with ~ are recorded as chosen, in the order chosen.
    QTest::newRow("necessary")
        << "necessary.csv" << 0 << false
        << QList<Step>{menu("actionNecessary_Conditions", necessary("Y", {"A", "~B", "A+~LongName"}))}
        << QStringList{"necessary Y A ~B A+~LongName"};
    // With extended reports on, extended on is recorded ahead of necessary.
    QTest::newRow("necessary extended, negated outcome, four terms")
        << "necessary.csv" << 0 << true
        << QList<Step>{menu("actionNecessary_Conditions",
                             necessary("~Y", {"~A+B+LongName+~Z", "LongName"}))}
        << QStringList{"extended on", "necessary ~Y ~A+B+LongName+~Z LongName"};
    QTest::newRow("coincidence")
        << "coincidence.csv" << 0 << false
        << QList<Step>{menu("actionSet_Coincidence", coincidence({"B", "~A", "C"}))}
        << QStringList{"coincidence B ~A C"};
    // Descriptives records its variables as x z w though they were chosen as z, x, w, while
    // coincidence keeps B ~A C in the order chosen.
    QTest::newRow("descriptives")
        << "descriptives.csv" << 1 << false
        << QList<Step>{menu("actionDescriptives", descriptives({"z", "x", "w"}))}
        << QStringList{"descriptives x z w"};
    // The option is on for all three commands, yet extended on is recorded only just before
    // necessary.
    QTest::newRow("one after another")
        << "fuzzy.csv" << 0 << true
        << QList<Step>{menu("actionDescriptives", descriptives({"A", "Y"})),
                       menu("actionSet_Coincidence", coincidence({"A", "B", "Y"})),
                       menu("actionNecessary_Conditions", necessary("Y", {"A+B", "~A"}))}
        << QStringList{"descriptives A Y", "coincidence A B Y", "extended on",
                       "necessary Y A+B ~A"};
    // A condition left with an empty code is recorded as either.
    QTest::newRow("analytic induction")
        << "induction.csv" << 0 << false
        << QList<Step>{menu("actionAnalytic_Induction",
                            induction("Y", ">=", "0.70", {"A", "B", "C"},
                                      {"present", "absent", ""}, "case")),
                       menu("actionAnalytic_Induction",
                            induction("Y", "<", "0.8", {"C", "A"}, {"", "present"}))}
        << QStringList{"analytic induction Y >= 0.70 conditions A present B absent C either case "
                       "\"case\"",
                       // the case variable stays chosen through Reset
                       "analytic induction Y < 0.8 conditions C either A present case \"case\""};
    // Extended reports are on here, yet no extended on line is recorded; each Run is recorded as
    // run induction after the edits made before it.
    QTest::newRow("analytic induction run")
        << "induction.csv" << 0 << true
        << QList<Step>{menu("actionAnalytic_Induction",
                            induction("Y", ">", "0.5", {"A", "B", "C"}, {"present", "", "absent"},
                                      "case")),
                       delete_grid_row(2), run_table(),
                       menu("actionAnalytic_Induction",
                            induction("Y", ">=", "0.5", {"A", "B", "C"}, {"", "", ""})),
                       delete_below("2"), run_table()}
        << QStringList{"analytic induction Y > 0.5 conditions A present B either C absent case "
                       "\"case\"",
                       "delete row 101", "run induction",
                       "analytic induction Y >= 0.5 conditions A either B either C either case "
                       "\"case\"",
                       "delete and code frequency 2", "run induction"};
    // Ticks every prime of the tied chart and confirms; recorded as chart primes with their
    // numbers, before run induction.
    const modal::Answer every_prime = [](QWidget* w) {
        modal::click(w, "selectAll");
        modal::click(w, "ok");
    };
    QTest::newRow("analytic induction run, tied chart ticked")
        << "cyclic.csv" << 0 << false
        << QList<Step>{menu("actionAnalytic_Induction",
                            induction("Y", ">", "0.5", {"A", "B", "C"}, {"", "", ""})),
                       run_table({every_prime})}
        << QStringList{"analytic induction Y > 0.5 conditions A either B either C either",
                       "chart primes 1 2 3 4 5 6", "run induction"};
    QTest::newRow("analytic induction run, cells typed")
        << "induction.csv" << 0 << false
        << QList<Step>{menu("actionAnalytic_Induction",
                            induction("Y", ">", "0.5", {"A", "B", "C"}, {"", "", ""})),
                       type_cell(0, 4, "0"), type_cell(1, 2, "-"), run_table()}
        << QStringList{"analytic induction Y > 0.5 conditions A either B either C either",
                       "code 110 0", "cell 101 C -", "run induction"};
    // Reset of the truth table is recorded in its place, and the deletion and run after it follow
    // it.
    QTest::newRow("analytic induction run, cells typed, reset")
        << "induction.csv" << 0 << false
        << QList<Step>{menu("actionAnalytic_Induction",
                            induction("Y", ">=", "0.5", {"A", "B", "C"},
                                      {"present", "", ""}, "case")),
                       run_table(), delete_grid_row(1), type_cell(0, 2, "-"),
                       type_cell(1, 3, "0"), run_table(), table_button("reset"),
                       delete_below("2"), run_table()}
        << QStringList{"analytic induction Y >= 0.5 conditions A present B either C either case "
                       "\"case\"",
                       "run induction", "delete row 010", "cell 110 C -", "cell 011 number 0",
                       "run induction", "reset truth table", "delete and code frequency 2",
                       "run induction"};
    // Made once and used in all three subset/superset rows.
    const Step subsuper = menu("actionSubset_Superset_Analysis",
                               steps::outcome_and_conditions("Y", {"A", "B", "C"}));
    QTest::newRow("subset superset as it comes")
        << "subsuper.csv" << 0 << false << QList<Step>{subsuper, press("Send to output")}
        << QStringList{"subset superset Y conditions A B C send"};
    // The rows are deleted after sorting, yet the line gives delete before sort, the order a
    // script line requires.
    QTest::newRow("subset superset sorted, rows deleted")
        << "subsuper.csv" << 0 << false
        << QList<Step>{subsuper, sort_by(2), sort_by(1), sort_by(1), sort_by(2),
                       delete_rows(1, "actionDelete_current_row"),
                       delete_rows(4, "actionDelete_current_row_to_last_row"),
                       press("Send to output")}
        << QStringList{"subset superset Y conditions A B C delete 3 5 6 sort consistency "
                       "descending sort coverage ascending send"};
    // Of the two deletions only the one after Reset is recorded, both sorts stay, and the second
    // analysis records the sort by terms left from the first ahead of its own sort by combined.
    QTest::newRow("subset superset negated, reset, sorted by term")
        << "subsuper.csv" << 0 << false
        << QList<Step>{menu("actionSubset_Superset_Analysis",
                            steps::outcome_and_conditions("~Y", {"~A", "B"})),
                       delete_rows(1, "actionDelete_first_row_to_current_row"), sort_by(3),
                       press("Reset"), sort_by(0), delete_rows(0, "actionDelete_current_row"),
                       press("Send to output"), subsuper, sort_by(3), press("Send to output")}
        << QStringList{"subset superset ~Y conditions ~A B delete 3 sort combined ascending sort "
                       "terms ascending send",
                       "subset superset Y conditions A B C sort terms ascending sort combined "
                       "ascending send"};
}

// The steps run in a window, the recorded script is saved, then replayed in a separate process and
// through Run Script in a new window; each replay must give the pane's text.
void TestAnalysisScript::desktop_and_script_agree() {
    QFETCH(QString, data);
    QFETCH(int, notes);
    QFETCH(bool, extended);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, recorded);

    QTemporaryDir dir;
    // The data are copied into the temporary directory, so the saved script opens that copy.
    QVERIFY(QFile::copy(fixture(data), dir.filePath(data)));
    MainWindow mw;
    mw.show();
    mw.findChild<QAction*>("actionExtended_Reports")->setChecked(extended);
    open_data_noting(mw, dir.filePath(data), notes);
    for (const Step& step : steps)
        step(mw);
    const QString expected = pane(mw);
    // An empty pane would let both comparisons pass without testing anything.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(mw.recorded_script().mid(1), recorded);

    const QString script = dir.filePath("study.lumbo");
    // The file name is set up as the answer before Save Script asks for it.
    modal::answer(modal::choose_file(script));
    trigger(mw, "actionSave_Script");
    QVERIFY(modal::wait_done());

    // Any text on standard error or a non-zero status fails the row before the output is compared.
    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE_TEXT(run.out, expected);

    MainWindow again;
    again.show();
    // Extended reports are off here whatever the row set, so matching output shows the script
    // itself turns them on where needed.
    again.findChild<QAction*>("actionExtended_Reports")->setChecked(false);
    modal::answer(modal::choose_file(script));
    trigger(again, "actionRun_Script");
    QVERIFY(modal::wait_done());
    QCOMPARE_TEXT(pane(again), expected);
}

// Each row is a script and the one message it must be refused with, prefixed by the script's file
// name and the number of the refused line.
void TestAnalysisScript::refusals_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    const QString necessary_data = "open " + script_word(fixture("necessary.csv")) + "\n";
    const QString descriptives_data =
        "open " + script_word(fixture("descriptives.csv")) + "\n";
    const QString raw_data = "open " + script_word(fixture("raw.csv")) + "\n";
    // With no open line, the first line is the refused one.
    QTest::newRow("necessary without data")
        << "necessary Y A\n"
        << "study.lumbo:1: there are no data for necessary; open a data file first.";
    QTest::newRow("necessary without a condition")
        << necessary_data + "necessary Y\n"
        << "study.lumbo:2: necessary needs an outcome and at least one condition.";
    QTest::newRow("necessary of no variable")
        << necessary_data + "necessary Y A+~GDP\n"
        << "study.lumbo:2: there is no variable named GDP";
    QTest::newRow("necessary of five terms")
        << necessary_data + "necessary Y A+B+Z+~A+~B\n"
        << "study.lumbo:2: a condition joins one to four terms with +, not \"A+B+Z+~A+~B\".";
    QTest::newRow("necessary of a text variable")
        << necessary_data + "necessary Y name\n"
        << "study.lumbo:2: the variable name is not numeric.";
    QTest::newRow("necessary of a raw variable")
        << raw_data + "necessary y ~gdp\n"
        << "study.lumbo:2: gdp holds values from 13 to 82; calibrate it first (Variables > "
           "Compute, calibrate)";
    QTest::newRow("coincidence of nothing")
        << necessary_data + "coincidence\n"
        << "study.lumbo:2: coincidence needs at least one set.";
    QTest::newRow("coincidence of a raw variable")
        << raw_data + "coincidence y green debt\n"
        << "study.lumbo:2: debt holds values from -0.5 to 1.5; calibrate it first (Variables > "
           "Compute, calibrate)";
    // Seventeen repetitions of one name exceed the limit of 16, and the message reports the count
    // chosen.
    QTest::newRow("coincidence of too many sets")
        << necessary_data + "coincidence" + QString(" A").repeated(17) + "\n"
        << "study.lumbo:2: Set coincidence can take at most 16 sets; 17 were chosen.";
    QTest::newRow("subset superset without conditions")
        << necessary_data + "subset superset Y A B send\n"
        << "study.lumbo:2: subset superset needs an outcome, \"conditions\" and their names.";
    // The message gives this table 3 rows, so position 4 is beyond it.
    QTest::newRow("subset superset deleting a row beyond the table")
        << necessary_data + "subset superset Y conditions A B delete 2 4 send\n"
        << "study.lumbo:2: delete names row 4, but the table has 3 rows.";
    QTest::newRow("subset superset deleting no position")
        << necessary_data + "subset superset Y conditions A B delete first send\n"
        << "study.lumbo:2: delete takes the positions of rows from 1, not \"first\".";
    QTest::newRow("subset superset sorted by no column")
        << necessary_data + "subset superset Y conditions A B sort raw ascending send\n"
        << "study.lumbo:2: sort takes a column (terms, consistency, coverage, combined) and "
           "ascending or descending.";
    // Nothing may follow send.
    QTest::newRow("subset superset with more after send")
        << necessary_data + "subset superset Y conditions A B send now\n"
        << "study.lumbo:2: subset superset takes delete, sort and send after its conditions, in "
           "that order, not \"now\".";
    QTest::newRow("subset superset of a raw variable")
        << raw_data + "subset superset y conditions ~gdp\n"
        << "study.lumbo:2: gdp holds values from 13 to 82; calibrate it first (Variables > "
           "Compute, calibrate)";
    QTest::newRow("subset superset of too many conditions")
        << necessary_data + "subset superset Y conditions" + QString(" A").repeated(17) + "\n"
        << "study.lumbo:2: Subset/superset analysis can take at most 16 causal conditions; 17 "
           "were chosen.";
    const QString induction_data = "open " + script_word(fixture("induction.csv")) + "\n";
    QTest::newRow("analytic induction of no variable")
        << induction_data + "analytic induction Y > 0.5 conditions A present GDP absent\n"
        << "study.lumbo:2: There is no variable named \"GDP\".";
    QTest::newRow("analytic induction without a test")
        << induction_data + "analytic induction Y conditions A present\n"
        << "study.lumbo:2: analytic induction needs the outcome, its test (= > < >= or <= and a "
           "value), \"conditions\" and each condition with present, absent or either.";
    QTest::newRow("analytic induction with another test")
        << induction_data + "analytic induction Y != 0.5 conditions A present\n"
        << "study.lumbo:2: analytic induction tests the outcome with =, >, <, >= or <=, not "
           "\"!=\".";
    QTest::newRow("analytic induction against no number")
        << induction_data + "analytic induction Y > high conditions A present\n"
        << "study.lumbo:2: \"high\" is not a number. Please enter a number for the outcome "
           "value.";
    QTest::newRow("analytic induction of a condition without its code")
        << induction_data + "analytic induction Y > 0.5 conditions A B present\n"
        << "study.lumbo:2: each condition of analytic induction takes present, absent or either "
           "after its name.";
    QTest::newRow("analytic induction of a raw variable")
        << raw_data + "analytic induction y > 0.5 conditions green present gdp absent\n"
        << "study.lumbo:2: gdp holds values from 13 to 82; calibrate it first (Variables > "
           "Compute, calibrate)";
    QTest::newRow("analytic induction of too many conditions")
        << induction_data + "analytic induction Y > 0.5 conditions" +
               QString(" A present").repeated(17) + "\n"
        << "study.lumbo:2: A truth table can have at most 16 causal conditions; 17 were chosen.";
    QTest::newRow("run induction without analytic induction")
        << induction_data + "truth table Y conditions A B C\nrun induction\n"
        << "study.lumbo:3: there is no table of analytic induction for run induction; run "
           "analytic induction first.";
    QTest::newRow("standard analyses of the table of analytic induction")
        << induction_data + "analytic induction Y > 0.5 conditions A present\nstandard analyses\n"
        << "study.lumbo:3: the table of analytic induction is run by run induction; standard "
           "analyses needs a truth table line first.";
    QTest::newRow("descriptives of nothing")
        << descriptives_data + "descriptives\n"
        << "study.lumbo:2: descriptives needs at least one variable.";
    QTest::newRow("descriptives of no variable")
        << descriptives_data + "descriptives x GDP\n"
        << "study.lumbo:2: there is no variable named GDP";
    QTest::newRow("descriptives of a text variable")
        << descriptives_data + "descriptives name\n"
        << "study.lumbo:2: the variable name is not numeric.";
}

void TestAnalysisScript::refusals() {
    QFETCH(QString, script);
    QFETCH(QString, message);
    // The script must be refused with exactly this message.
    QVERIFY_SCRIPT_REFUSED(script, message);
}

LUMBO_TEST_MAIN(TestAnalysisScript)
#include "tst_analysisscript.moc"
