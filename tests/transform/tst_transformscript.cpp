// The transformation commands in study scripts: each done in the desktop
// through the real menu action and dialog, saved with Save Script, and run
// again by `lumbo run` in a fresh process and by File > Run Script, which
// must write the pane's text byte for byte and leave the same sheet; and
// the refusals of their script lines, in the desktop's words.
#include "app/mainwindow.h"
#include "app/script.h"
#include "commands.h"
#include "data/sheet.h"
#include "modal.h"
#include "process.h"
#include "transform_helpers.h"

#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool write_text(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The sheet as the commands read it: names, cell texts and, per case,
// whether it is selected ("-" in front of a deselected one).
QString sheet_state(const Sheet& sheet) {
    QStringList lines;
    QStringList names;
    for (int c = 0; c < sheet.column_count(); ++c)
        names << sheet.column_name(c);
    lines << names.join('|');
    for (int r = 0; r < sheet.row_count(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet.column_count(); ++c)
            cells << sheet.cell(r, c);
        lines << (sheet.is_selected(r) ? "" : "-") + cells.join('|');
    }
    return lines.join('\n');
}

// One step of the desktop: a menu action and the answers to its dialogs.
struct Step {
    const char* action;
    QList<modal::Answer> answers;
};

} // namespace

Q_DECLARE_METATYPE(QList<Step>)

class TestTransformScript : public QObject {
    Q_OBJECT

private slots:
    void init() { modal::reset(); }
    void cleanup() { QVERIFY(modal::unexpected().isEmpty()); }

    void desktop_and_script_agree_data();
    void desktop_and_script_agree();
    void expressions_read_back_data();
    void expressions_read_back();
    void refusals_data();
    void refusals();
};

void TestTransformScript::desktop_and_script_agree_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("recorded"); // the lines after open

    // transform.csv: A = 0.3, 0.7, empty; B = 0.6, 0.2, 0.5; X = 5, 10, 0;
    // label = one, two, three.
    const Step calibrate{"actionCompute", {compute_answer("C", "calibrate(X, 10, 5, 0)")}};
    QTest::newRow("compute")
        << "transform.csv" << QList<Step>{calibrate}
        << QStringList{"compute C = calibrate(X, 10, 5, 0)"};
    QTest::newRow("compute with a negation and a missing input")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("Y", "fuzzyand(A, ~B)")}}}
        << QStringList{"compute Y = fuzzyand(A, ~B)"};
    QTest::newRow("compute dualcal")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("T", "dualcal(X, 10, 5, 0, 20)")}}}
        << QStringList{"compute T = dualcal(X, 10, 5, 0, 20)"};
    QTest::newRow("compute replacing a text variable")
        << "transform.csv"
        << QList<Step>{{"actionCompute",
                        {compute_answer("label", "A + 1"), modal::press_button(QMessageBox::Yes)}}}
        << QStringList{"compute label = A + 1"};
    QTest::newRow("compute over two lines, with a comment sign in text")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("Z", "X > 4 ?\n'a #' == 'a #' : 0")}}}
        << QStringList{"compute Z = \"X > 4 ? 'a #' == 'a #' : 0\""};
    QTest::newRow("select if, compute, cancel selection")
        << "transform.csv"
        << QList<Step>{{"actionSelect_If", {select_if_answer("X >= 5 && label != \"two\"")}},
                       calibrate,
                       {"actionCancel_Selection", {}}}
        << QStringList{"select if X >= 5 && label != \"two\"", "compute C = calibrate(X, 10, 5, 0)",
                       "cancel selection"};
    QTest::newRow("select if kept")
        << "transform.csv"
        << QList<Step>{calibrate, {"actionSelect_If", {select_if_answer("C > 0.1")}}}
        << QStringList{"compute C = calibrate(X, 10, 5, 0)", "select if C > 0.1"};
}

void TestTransformScript::desktop_and_script_agree() {
    QFETCH(QString, data);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, recorded);

    QTemporaryDir dir;
    QVERIFY(QFile::copy(fixture(data), dir.filePath(data)));
    MainWindow mw;
    mw.show();
    open_data(mw, dir.filePath(data));
    for (const Step& step : steps) {
        for (const modal::Answer& a : step.answers)
            modal::answer(a);
        action(mw, step.action)->trigger();
        QVERIFY(modal::wait_done());
    }
    const QString expected = pane(mw);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(mw.recorded_script().mid(1), recorded);

    const QString script = dir.filePath("study.lumbo");
    modal::answer(modal::choose_file(script));
    action(mw, "actionSave_Script")->trigger();
    QVERIFY(modal::wait_done());

    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE_TEXT(run.out, expected);

    MainWindow again;
    again.show();
    modal::answer(modal::choose_file(script));
    action(again, "actionRun_Script")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE_TEXT(pane(again), expected);
    QCOMPARE(sheet_state(again.data_sheet()), sheet_state(mw.data_sheet()));
}

// An expression is written as it is when the rest of the line reads back as
// it, else as one quoted word.
void TestTransformScript::expressions_read_back_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "calibrate(X, 10, 5, 0)" << "calibrate(X, 10, 5, 0)";
    QTest::newRow("quoted text") << "label == \"a b\"" << "label == \"a b\"";
    QTest::newRow("comment sign inside a word") << "'#' + A" << "'#' + A";
    QTest::newRow("comment sign in single quotes") << "'a #' + A" << "\"'a #' + A\"";
    QTest::newRow("one quoted word") << "\"abc\"" << "\"\"\"abc\"\"\"";
    QTest::newRow("blanks around") << " A " << "\" A \"";
    QTest::newRow("unclosed script quote") << "A + \"x" << "\"A + \"\"x\"";
}

void TestTransformScript::expressions_read_back() {
    QFETCH(QString, expression);
    QFETCH(QString, written);
    QCOMPARE(script_expression(expression), written);
    std::vector<ScriptLine> lines;
    QString error;
    int line = 0;
    QVERIFY(split_script("select if " + written + "   # why", lines, error, line));
    QCOMPARE(lines[0].expression_after(2), expression);
}

void TestTransformScript::refusals_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    const QString open = "open " + script_word(fixture("transform.csv")) + "\n";
    const QString none = "The expression gives no number for any case, so nothing was computed.";
    QTest::newRow("compute without =") << open + "compute C calibrate(X, 10, 5, 0)\n"
                                       << "study.lumbo:2: compute takes a new variable's name, "
                                          "\"=\" and the expression.";
    QTest::newRow("compute without an expression")
        << open + "compute C =   # nothing\n"
        << "study.lumbo:2: compute needs an expression after \"=\".";
    QTest::newRow("compute of no variable")
        << open + "compute C = GDP * 2\n"
        << "study.lumbo:2: There is no variable named GDP; the names are case-sensitive.";
    QTest::newRow("compute of no number") << open + "compute C = sqrt(-1 - X)\n"
                                          << "study.lumbo:2: " + none;
    QTest::newRow("compute failing")
        << open + "compute C = X +* 2\n"
        << "study.lumbo:2: " + none + "\nSyntaxError: Unexpected token `*'";
    QTest::newRow("compute dualcal of four")
        << open + "compute T = dualcal(X, 10, 5, 0)\n"
        << "study.lumbo:2: dualcal takes five arguments separated by commas: "
           "dualcal(x,n1,n2,n3,n4).";
    QTest::newRow("compute of a text cell")
        << open + "compute C = label * 2\n"
        << "study.lumbo:2: Case 1 of variable label holds \"one\", which is not a number.";
    QTest::newRow("compute into a numeric variable")
        << open + "compute X = A + 1\n"
        << "study.lumbo:2: The variable X exists. Compute writes a new variable or replaces one "
           "that holds text.";
    QTest::newRow("compute into a bad name")
        << open + "compute 1x = A + 1\n"
        << "study.lumbo:2: The name 1x cannot be computed: a new variable's name starts with a "
           "letter and holds only letters, digits and _.";
    QTest::newRow("compute on no cases") << "compute C = 2/4\n"
                                         << "study.lumbo:1: there are no cases to compute; add "
                                            "cases first.";
    QTest::newRow("compute of a shared name")
        << "open " + script_word(fixture("dupnames.csv")) + "\ncompute C = A + 1\n"
        << "study.lumbo:2: More than one column is named \"A\". Rename one of them "
           "(double-click its header) before choosing it.";
    QTest::newRow("select if without a condition") << open + "select if\n"
                                                   << "study.lumbo:2: select if needs a condition.";
    QTest::newRow("select if assigning")
        << open + "select if X = 5\n" << "study.lumbo:2: Use == to compare, as in X == 5.";
    QTest::newRow("select if of a text cell")
        << "open " + script_word(fixture("nonnumeric.csv")) + "\nselect if x > 0\n"
        << "study.lumbo:2: Case 2 of variable x holds \"n/a\", which is not a number.";
    QTest::newRow("cancel selection of something")
        << open + "cancel selection now\n"
        << "study.lumbo:2: cancel selection takes nothing after it.";
}

void TestTransformScript::refusals() {
    QFETCH(QString, script);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(write_text(dir.filePath("study.lumbo"), script));
    // Run from the script's folder, so that the message names it as given.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("QT_QPA_PLATFORM");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(dir.path());
    p.start(LUMBO_BINARY, {"run", "study.lumbo", "--output", "out.txt"});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), message + "\n");
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(!QFile::exists(dir.filePath("out.txt")));
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString());
}

LUMBO_TEST_MAIN(TestTransformScript)
#include "tst_transformscript.moc"
