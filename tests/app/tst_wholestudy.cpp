// A whole study done in the desktop as a user does it, then repeated from
// the script the desktop wrote: by `lumbo run` in a fresh process and by
// File > Run Script in a fresh window. Both must give the results pane's text
// byte for byte, and Run Script the same sheet.
#include "app/mainwindow.h"
#include "analyses/subsuperwindow.h"
#include "commands.h"
#include "modal.h"
#include "process.h"
#include "sheet.h"
#include "studysteps.h"
#include "truthtable/truthtablewindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }
QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

// Runs a menu action with one queued answer per dialog it opens.
void run(MainWindow& mw, const char* action, const QList<modal::Answer>& answers) {
    for (const modal::Answer& a : answers)
        modal::answer(a);
    mw.findChild<QAction*>(action)->trigger();
    QVERIFY2(modal::wait_done(), action);
}

// Answers every chart of an analysis by hand and the Intermediate dialog by
// the codes given, however many come: each answer queues the next.
void charts_by_hand(const QList<int>& expected) {
    modal::answer([=](QWidget* w) {
        charts_by_hand(expected);
        if (w->windowTitle() == "Intermediate Solution")
            steps::expectations(w, expected);
        else
            steps::tick_until_covered(w);
    });
}

} // namespace

class TestWholeStudy : public QObject {
    Q_OBJECT

private slots:
    void init() { modal::reset(); }
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }

    void desktop_script_and_run_agree();
};

// study.csv holds raw scores: GA is calibrated into A, S recoded into C. The
// truth table of Y over A, B and C is the cyclic one: its charts are tied.
void TestWholeStudy::desktop_script_and_run_agree() {
    QTemporaryDir dir;
    const QString data = dir.filePath("study.csv");
    QVERIFY(QFile::copy(fixture("study.csv"), data));
    MainWindow mw;
    mw.show();
    open_data(mw, data);
    run(mw, "actionCompute", {steps::compute("A", "calibrate(GA, 8, 5, 2)")});
    run(mw, "actionRecode",
        {steps::recode_into({"lowest through 2 -> 0", "3 through highest -> 1"}, "C", "S")});
    run(mw, "actionSelect_If", {steps::select_if("A > 0.5")});
    run(mw, "actionDescriptives", {steps::descriptives({"A", "B", "C", "Y"})});
    run(mw, "actionCancel_Selection", {});
    run(mw, "actionNecessary_Conditions", {steps::necessary("Y", {"A", "B+C"})});
    run(mw, "actionSet_Coincidence", {steps::coincidence({"A", "B", "~C"})});

    run(mw, "actionSubset_Superset_Analysis",
        {steps::outcome_and_conditions("Y", {"A", "B", "C"})});
    SubSuperWindow& terms = mw.get_sub_super_window();
    terms.table()->setCurrentCell(0, 0);
    terms.findChild<QAction*>("actionDelete_current_row")->trigger();
    terms.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();

    run(mw, "actionAnalytic_Induction",
        {steps::induction("Y", ">", "0.5", {"A", "B"}, {"present", "either"}, "name")});

    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "name"));
    TruthTableWindow& table = mw.get_truth_table_window();
    modal::answer([](QWidget* w) { modal::click(w, "ok"); });
    table.findChild<QAction*>("actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    // The dialogs of the analysis open and close within the click; the one
    // answer left over is dropped.
    charts_by_hand({1, -1, 0});
    table.findChild<QPushButton*>("standardAnalyses")->click();
    QCOMPARE(modal::pending(), 1);
    modal::reset();
    table.close();

    const QString saved = dir.filePath("studied.csv");
    run(mw, "actionSave_As", {modal::choose_file(saved)});
    QVERIFY(QFile::exists(saved));
    const QString script = dir.filePath("study.lumbo");
    run(mw, "actionSave_Script", {modal::choose_file(script)});

    const QString desktop = pane(mw);
    QVERIFY(desktop.contains("INTERMEDIATE SOLUTION"));
    QVERIFY(desktop.contains("coincidence"));

    // The saved data file is written again by the script: start without it.
    QVERIFY(QFile::remove(saved));
    const Run process = run_lumbo({"run", script});
    QCOMPARE(process.err, QString());
    QCOMPARE(process.status, 0);
    QCOMPARE_TEXT(process.out, desktop);
    QVERIFY(QFile::exists(saved));

    QVERIFY(QFile::remove(saved));
    MainWindow again;
    again.show();
    run(again, "actionRun_Script", {modal::choose_file(script)});
    QCOMPARE_TEXT(pane(again), desktop);
    QCOMPARE(sheet_text(sheet(again)), sheet_text(sheet(mw)));
    QVERIFY(QFile::exists(saved));
}

LUMBO_TEST_MAIN(TestWholeStudy)
#include "tst_wholestudy.moc"
