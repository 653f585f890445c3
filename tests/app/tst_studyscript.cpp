// The session's study script: File > Save Script writes what the user did,
// File > Run Script runs a script in the desktop as `lumbo run` runs it, and
// script words read back as they were written.
#include "app/mainwindow.h"
#include "app/script.h"
#include "commands.h"
#include "modal.h"
#include "process.h"
#include "sheet.h"
#include "studysteps.h"
#include "truthtable/truthtablewindow.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QTableWidget* sheet(MainWindow& mw) { return mw.findChild<QTableWidget*>("tableWidget"); }
QString pane(MainWindow& mw) { return mw.findChild<QPlainTextEdit*>("results")->toPlainText(); }

void trigger(MainWindow& mw, const char* action) { mw.findChild<QAction*>(action)->trigger(); }

bool write_text(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The study the tests run: a truth table analysis of the crisp fixture.
QString study(const QString& data) {
    return "open " + script_word(data) +
           "\ntruth table Y conditions A B C case name\ndelete and code consistency 0.8\n"
           "chart all\nexpect A present\nstandard analyses\n";
}

} // namespace

class TestStudyScript : public QObject {
    Q_OBJECT

private slots:
    void init() { modal::reset(); }
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }

    void words_read_back_data();
    void words_read_back();
    void random_words_read_back();
    void save_script_names_files_relative_to_it();
    void run_script_in_the_desktop();
    void refused_script_changes_nothing();
    void run_script_warns_of_cases_left_out();
    void new_sheet_is_recorded();
    void cancelled_analysis_is_not_recorded();
    void script_sets_extended_reports();
};

void TestStudyScript::words_read_back_data() {
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "GDP" << "GDP";
    QTest::newRow("blank") << "gross product" << "\"gross product\"";
    QTest::newRow("quote") << "say \"hi\"" << "\"say \"\"hi\"\"\"";
    QTest::newRow("comment sign") << "A#1" << "\"A#1\"";
    QTest::newRow("keyword") << "case" << "\"case\"";
    QTest::newRow("empty") << "" << "\"\"";
    QTest::newRow("leading quote") << "\"x" << "\"\"\"x\"";
    QTest::newRow("negated name") << "~A" << "~A";
}

void TestStudyScript::words_read_back() {
    QFETCH(QString, word);
    QFETCH(QString, written);
    QCOMPARE(script_word(word), written);
    std::vector<ScriptLine> lines;
    QString error;
    int line = 0;
    QVERIFY(split_script("rename " + written + " x", lines, error, line));
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines[0].words.value(1), word);
}

// Words drawn from blanks, quotes, comment signs, keywords and letters beyond
// ASCII read back as the same words.
void TestStudyScript::random_words_read_back() {
    QRandomGenerator random(20261213);
    const QStringList pieces{"a", "B", " ", "\"", "#", "case", "open", "é", "~", "\t", "1.5", "-"};
    for (int round = 0; round < 500; ++round) {
        QStringList words{"descriptives"};
        const int count = 1 + random.bounded(5);
        for (int w = 0; w < count; ++w) {
            QString word;
            const int length = random.bounded(4);
            for (int p = 0; p < length; ++p)
                word += pieces[random.bounded(pieces.size())];
            words << word;
        }
        std::vector<ScriptLine> lines;
        QString error;
        int line = 0;
        const QString text = script_words(words);
        QVERIFY2(split_script(text, lines, error, line), qPrintable(text));
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].words, words);
    }
}

void TestStudyScript::save_script_names_files_relative_to_it() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath("data files"));
    const QString data = dir.filePath("data files/crisp study.csv");
    QVERIFY(QFile::copy(fixture("crisp.csv"), data));
    MainWindow mw;
    mw.show();
    open_data(mw, data);
    modal::answer(modal::choose_file(dir.filePath("study")));
    trigger(mw, "actionSave_Script");
    QVERIFY(modal::wait_done());
    // The extension is added to a name without one.
    QCOMPARE(QString::fromUtf8(file_bytes(dir.filePath("study.lumbo"))),
             QString("open \"data files/crisp study.csv\"\n"));
}

void TestStudyScript::run_script_in_the_desktop() {
    QTemporaryDir dir;
    QVERIFY(QFile::copy(fixture("crisp.csv"), dir.filePath("crisp.csv")));
    const QString script = dir.filePath("study.lumbo");
    QVERIFY(write_text(script, study("crisp.csv")));
    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("--- INTERMEDIATE SOLUTION"));

    MainWindow mw;
    mw.show();
    modal::answer(modal::choose_file(script));
    trigger(mw, "actionRun_Script");
    QVERIFY(modal::wait_done());
    QCOMPARE(pane(mw), run.out);

    // The sheet is the data file's, bound to it, and nothing is unsaved.
    MainWindow opened;
    open_data(opened, dir.filePath("crisp.csv"));
    QCOMPARE(sheet_text(sheet(mw)), sheet_text(sheet(opened)));
    QCOMPARE(mw.file_name(), dir.filePath("crisp.csv"));
    QVERIFY(!mw.findChild<QAction*>("actionSave")->isEnabled());

    // Run again from its own saved script, the session gives the same text.
    modal::answer(modal::choose_file(dir.filePath("again.lumbo")));
    trigger(mw, "actionSave_Script");
    QVERIFY(modal::wait_done());
    QCOMPARE(QString::fromUtf8(file_bytes(dir.filePath("again.lumbo"))), study("crisp.csv"));
}

// Cases a truth table leaves out (a missing value, exactly 0.5) are named as
// lumbo run names them on standard error: in the status bar.
void TestStudyScript::run_script_warns_of_cases_left_out() {
    QTemporaryDir dir;
    const QString script = dir.filePath("study.lumbo");
    QVERIFY(write_text(script, "open " + script_word(fixture("halves.csv")) +
                                   "\ntruth table Y conditions A B\ndelete and code\n"));
    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.status, 0);
    const QString warnings =
        script + ":2: warning: 1 of 5 cases left out for missing values (A 1)\n" + script +
        ":2: warning: 3 cases at exactly 0.5 in a condition belong to no row (A 2, B 2)\n";
    QCOMPARE(run.err, warnings);

    MainWindow mw;
    mw.show();
    modal::answer(modal::choose_file(script));
    trigger(mw, "actionRun_Script");
    QVERIFY(modal::wait_done());
    QCOMPARE(mw.statusBar()->currentMessage(),
             warnings.trimmed().split('\n').join("; "));
}

// File > New is a line of the script: after an Open, the sheet built by
// hand replays as built, not onto the data file opened before.
void TestStudyScript::new_sheet_is_recorded() {
    QTemporaryDir dir;
    MainWindow mw;
    mw.show();
    trigger(mw, "actionNew");
    modal::answer(modal::enter_text("X"));
    trigger(mw, "actionAddVariable");
    QVERIFY(modal::wait_done());
    modal::answer(modal::enter_int(3));
    trigger(mw, "actionAddCases");
    QVERIFY(modal::wait_done());
    type_into_cell(sheet(mw), 0, 0, "1");
    type_into_cell(sheet(mw), 1, 0, "0");
    type_into_cell(sheet(mw), 2, 0, "0.4");
    modal::answer(steps::descriptives({"X"}));
    trigger(mw, "actionDescriptives");
    QVERIFY(modal::wait_done());
    const QString script = dir.filePath("study.lumbo");
    modal::answer(modal::choose_file(script));
    trigger(mw, "actionSave_Script");
    QVERIFY(modal::wait_done());
    const QString text = QString::fromUtf8(file_bytes(script));
    QVERIFY2(text.startsWith("new\nadd variable X\nadd cases 3\nset 1 X 1\n"), qPrintable(text));
    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("X"));
    QCOMPARE(run.out, pane(mw));

    // The same after an Open: the script opens the file, then starts anew.
    MainWindow after_open;
    after_open.show();
    open_data(after_open, fixture("crisp.csv"));
    trigger(after_open, "actionNew");
    modal::answer(modal::enter_text("X"));
    trigger(after_open, "actionAddVariable");
    QVERIFY(modal::wait_done());
    modal::answer(modal::enter_int(1));
    trigger(after_open, "actionAddCases");
    QVERIFY(modal::wait_done());
    type_into_cell(sheet(after_open), 0, 0, "0.7");
    modal::answer(steps::descriptives({"X"}));
    trigger(after_open, "actionDescriptives");
    QVERIFY(modal::wait_done());
    const QString second = dir.filePath("after open.lumbo");
    modal::answer(modal::choose_file(second));
    trigger(after_open, "actionSave_Script");
    QVERIFY(modal::wait_done());
    QVERIFY(QString::fromUtf8(file_bytes(second)).contains("\nnew\n"));
    const Run again = run_lumbo({"run", second});
    QCOMPARE(again.status, 0);
    QCOMPARE(again.out, pane(after_open));
}

// A refused line shows the script and the line, and the sheet and the pane
// stay as they were, however many lines ran before it.
void TestStudyScript::refused_script_changes_nothing() {
    QTemporaryDir dir;
    const QString script = dir.filePath("study.lumbo");
    QVERIFY(write_text(script, "truth table Y conditions A B C\ndelete and code\n"
                               "standard analyses\ntruth table Y conditions A GDP\n"));
    MainWindow mw;
    mw.show();
    open_data(mw, fixture("crisp.csv"));
    mw.output("earlier results\n");
    const QString before = sheet_text(sheet(mw));
    QString seen, title;
    modal::answer(modal::choose_file(script));
    modal::answer(modal::press_button(QMessageBox::Ok, &seen, &title));
    trigger(mw, "actionRun_Script");
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Script Problem"));
    QCOMPARE(seen, script + ":4: there is no variable named GDP");
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(pane(mw), QString("earlier results\n"));
    QCOMPARE(mw.file_name(), fixture("crisp.csv"));
}

// An analysis whose chart the user cancels leaves no line; the next one,
// answered, records the primes ticked before its line.
void TestStudyScript::cancelled_analysis_is_not_recorded() {
    MainWindow mw;
    mw.show();
    open_data(mw, fixture("cyclic.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    TruthTableWindow& window = mw.get_truth_table_window();
    modal::answer([](QWidget* w) { modal::click(w, "ok"); });
    window.findChild<QAction*>("actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    modal::answer([](QWidget* w) { modal::click(w, "cancel"); });
    window.findChild<QPushButton*>("standardAnalyses")->click();
    QVERIFY(modal::wait_done());
    const QStringList before = mw.recorded_script();
    QCOMPARE(before.mid(1), (QStringList{"truth table Y conditions A B C",
                                         "delete and code frequency 1 consistency 0.8"}));

    const modal::Answer every_prime = [](QWidget* w) {
        modal::click(w, "selectAll");
        modal::click(w, "ok");
    };
    modal::answer(every_prime);
    modal::answer(every_prime);
    modal::answer([](QWidget* w) { modal::press_ok(w); }); // the expectations
    modal::answer(every_prime);
    window.findChild<QPushButton*>("standardAnalyses")->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(mw.recorded_script().mid(before.size()),
             (QStringList{"chart primes 1 2 3 4 5 6", "chart primes 1 2 3 4 5 6",
                          "expect A either B either C either", "chart primes 1 2 3 4 5 6",
                          "standard analyses"}));
}

// "extended on" in a script run in the desktop leaves Extended Reports on,
// and the analyses after it in the session need no line of their own.
void TestStudyScript::script_sets_extended_reports() {
    QTemporaryDir dir;
    const QString script = dir.filePath("study.lumbo");
    QVERIFY(write_text(script, "open " + script_word(fixture("crisp.csv")) + "\nextended on\n"));
    MainWindow mw;
    mw.show();
    QAction* extended = mw.findChild<QAction*>("actionExtended_Reports");
    extended->setChecked(false);
    modal::answer(modal::choose_file(script));
    trigger(mw, "actionRun_Script");
    QVERIFY(modal::wait_done());
    QVERIFY(extended->isChecked());
    mw.record_extended();
    QCOMPARE(mw.recorded_script(),
             (QStringList{"open " + script_word(fixture("crisp.csv")), "extended on"}));
    extended->setChecked(false);
    mw.record_extended();
    QCOMPARE(mw.recorded_script().last(), QString("extended off"));
}

LUMBO_TEST_MAIN(TestStudyScript)
#include "tst_studyscript.moc"
