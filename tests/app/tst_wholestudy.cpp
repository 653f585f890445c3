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
#include <QMessageBox>
#include <QRandomGenerator>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }
QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

// Runs a menu action with one queued answer per dialog it opens.
// Whether standard error holds nothing but what the script's lines warn of
// (cases a truth table leaves out), each naming its line.
bool only_warnings(const QString& err, const QString& script) {
    const QRegularExpression warning("^" + QRegularExpression::escape(script) +
                                     ":\\d+: (warning|note): ");
    for (const QString& line : err.split('\n', Qt::SkipEmptyParts))
        if (!warning.match(line).hasMatch())
            return false;
    return true;
}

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

// Answers whatever an analysis asks, however many dialogs come: charts by
// ticking every prime, the Intermediate dialog with every condition either,
// and a message box with OK (noting its text).
void answer_everything(QStringList* boxes) {
    modal::answer([=](QWidget* w) {
        answer_everything(boxes);
        if (w->windowTitle() == "Intermediate Solution") {
            modal::press_ok(w);
        } else if (w->findChild<QPushButton*>("selectAll")) {
            modal::click(w, "selectAll");
            modal::click(w, "ok");
        } else {
            boxes->append(modal::title(w) + ": " + modal::text(w));
            modal::press(w, QMessageBox::Ok);
        }
    });
}

// Random cases: a label, four fuzzy or crisp sets with now and then a
// missing cell, and a fuzzy outcome.
QString random_cases(QRandomGenerator& random) {
    QString text = "name,V1,V2,V3,V4,Y\n";
    const int cases = 6 + random.bounded(20);
    for (int c = 0; c < cases; ++c) {
        text += QString("k%1").arg(c);
        for (int v = 0; v < 5; ++v) {
            text += ',';
            if (v < 4 && random.bounded(30) == 0)
                continue;
            text += random.bounded(3) == 0 ? QString::number(random.bounded(2))
                                           : QString::number(random.bounded(101) / 100.0);
        }
        text += '\n';
    }
    return text;
}

} // namespace

class TestWholeStudy : public QObject {
    Q_OBJECT

private slots:
    void init() { modal::reset(); }
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }

    void desktop_script_and_run_agree();
    void random_steps_agree();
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
    QVERIFY2(only_warnings(process.err, script), qPrintable(process.err));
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

// Random series of steps on random data: computed sets, selections made and
// cancelled, and each analysis, done in the desktop; the saved script run by
// lumbo run and by Run Script gives the same pane and sheet.
void TestWholeStudy::random_steps_agree() {
    QRandomGenerator random(1213);
    for (int series = 0; series < 12; ++series) {
        QTemporaryDir dir;
        const QString data = dir.filePath("random.csv");
        {
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(random_cases(random).toUtf8());
        }
        MainWindow mw;
        mw.show();
        open_data(mw, data);
        QStringList sets{"V1", "V2", "V3", "V4"};
        auto any = [&] { return sets[random.bounded(sets.size())]; };
        QStringList boxes;
        QStringList steps_done;
        // Queues the step's own answers, then one for whatever else comes.
        auto answers = [&](const QList<modal::Answer>& own) {
            for (const modal::Answer& a : own)
                modal::answer(a);
            answer_everything(&boxes);
        };
        for (int step = 0; step < 8; ++step) {
            switch (random.bounded(7)) {
            case 0: {
                const QString target = QString("S%1").arg(step);
                const QString expression = random.bounded(2)
                                               ? "fuzzyand(" + any() + ", ~" + any() + ")"
                                               : "fuzzyor(" + any() + ", " + any() + ")";
                answers({steps::compute(target, expression)});
                mw.findChild<QAction*>("actionCompute")->trigger();
                sets << target;
                steps_done << "compute " + target + " = " + expression;
                break;
            }
            case 1: {
                const QString condition = any() + " > 0.5 || " + any() + " < 0.2";
                answers({steps::select_if(condition)});
                mw.findChild<QAction*>("actionSelect_If")->trigger();
                steps_done << "select if " + condition;
                break;
            }
            case 2:
                answers({});
                mw.findChild<QAction*>("actionCancel_Selection")->trigger();
                steps_done << "cancel selection";
                break;
            case 3: {
                const QStringList chosen{any(), "Y"};
                answers({steps::descriptives(chosen)});
                mw.findChild<QAction*>("actionDescriptives")->trigger();
                steps_done << "descriptives " + chosen.join(' ');
                break;
            }
            case 4: {
                const QStringList conditions{any(), any() + "+" + any()};
                answers({steps::necessary("Y", conditions)});
                mw.findChild<QAction*>("actionNecessary_Conditions")->trigger();
                steps_done << "necessary Y " + conditions.join(' ');
                break;
            }
            case 5: {
                const QString first = any();
                QString second = any();
                while (second == first)
                    second = any();
                const QStringList chosen{first, "~" + second};
                answers({steps::coincidence(chosen)});
                mw.findChild<QAction*>("actionSet_Coincidence")->trigger();
                steps_done << "coincidence " + chosen.join(' ');
                break;
            }
            default: {
                QStringList conditions = sets;
                while (conditions.size() > 3)
                    conditions.removeAt(random.bounded(conditions.size()));
                answers({select_variables("Y", conditions, "name")});
                mw.findChild<QAction*>("actionTruth_Table_Algorithm")->trigger();
                modal::reset();
                TruthTableWindow& table = mw.get_truth_table_window();
                answers({[](QWidget* w) { modal::click(w, "ok"); }});
                table.findChild<QAction*>("actionDelete_and_code")->trigger();
                modal::reset();
                answers({});
                table.findChild<QPushButton*>("standardAnalyses")->click();
                table.close();
                steps_done << "truth table Y " + conditions.join(' ');
                break;
            }
            }
            modal::reset();
        }
        const QString script = dir.filePath("random.lumbo");
        modal::answer(modal::choose_file(script));
        mw.findChild<QAction*>("actionSave_Script")->trigger();
        QVERIFY(modal::wait_done());
        const QString why = steps_done.join("; ") + " | boxes: " + boxes.join("; ");

        const Run process = run_lumbo({"run", script});
        QVERIFY2(only_warnings(process.err, script), qPrintable(process.err + " after " + why));
        QCOMPARE(process.status, 0);
        QVERIFY2(process.out == pane(mw), qPrintable(why));

        MainWindow again;
        again.show();
        modal::answer(modal::choose_file(script));
        again.findChild<QAction*>("actionRun_Script")->trigger();
        QVERIFY(modal::wait_done());
        QVERIFY2(pane(again) == pane(mw), qPrintable(why));
        QVERIFY2(sheet_text(sheet(again)) == sheet_text(sheet(mw)), qPrintable(why));
    }
}

LUMBO_TEST_MAIN(TestWholeStudy)
#include "tst_wholestudy.moc"
