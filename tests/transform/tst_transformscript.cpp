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
#include "sheet.h"
#include "transform_helpers.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Succeeds only when the file opens for writing and the whole UTF-8 encoding of the text is
// written; a short write counts as failure.
bool write_text(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The sheet as the commands read it: names, cell texts and, per case,
// whether it is selected ("-" in front of a deselected one).
QString sheet_state(const Sheet& sheet) {
    // One header line of column names, then one line per row. For example, columns X and Y, with a
    // selected row holding 1 and 2 and a deselected row holding 3 and an empty cell, give
    // "X|Y\n1|2\n-3|".
    QStringList lines;
    QStringList names;
    for (int c = 0; c < sheet.column_count(); ++c)
        names << sheet.column_name(c);
    lines << names.join('|');
    for (int r = 0; r < sheet.row_count(); ++r) {
        QStringList cells;
        for (int c = 0; c < sheet.column_count(); ++c)
            cells << sheet.cell(r, c);
        // Only deselected rows carry the prefix, so two sheets with equal cells but a different
        // selection still give different strings.
        lines << (sheet.is_selected(r) ? "" : "-") + cells.join('|');
    }
    return lines.join('\n');
}

// One step of the desktop: what the user does (a menu action, by default)
// and the answers to its dialogs.
struct Step {
    // Object name of the menu action to trigger; it is used only when act is empty. The step
    // builders below leave it null.
    const char* action;
    // Queued before the step runs, in the order its dialogs come up.
    QList<modal::Answer> answers;
    // When set, this is run in place of triggering the named action.
    std::function<void(MainWindow&)> act = nullptr;
};

// A menu action on the cell made current first (Delete Case, Delete
// Variable).
Step at_cell(int row, int column, const char* action_name, const QList<modal::Answer>& answers) {
    // The delete actions work where the current cell is, so the cell is made current before the
    // trigger. The lambda copies row, column and the name pointer, because it runs after this
    // function has returned.
    return {nullptr, answers, [=](MainWindow& mw) {
                sheet(mw)->setCurrentCell(row, column);
                action(mw, action_name)->trigger();
            }};
}

// A double-click on a column's header, answered with the new name.
Step rename_header(int column, const QString& name) {
    // The single queued answer types the new name into the dialog that the double-click opens.
    return {nullptr, {modal::enter_text(name)}, [=](MainWindow& mw) {
                QHeaderView* h = sheet(mw)->horizontalHeader();
                // Aims at the middle of the section, in viewport coordinates. For example, a
                // section starting at x 100 with width 80 is hit at x 140, half the header's
                // height down.
                const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                                h->height() / 2);
                QTest::mouseDClick(h->viewport(), Qt::LeftButton, Qt::NoModifier, at);
            }};
}

// Text typed into a cell through the sheet's editor, ended with Return.
Step type_cell(int row, int column, const QString& text) {
    return {nullptr, {}, [=](MainWindow& mw) {
                QTableWidget* t = sheet(mw);
                t->setCurrentCell(row, column);
                // Opens the editor on the cell. The editor is then found among the viewport's
                // children, because edit() does not return it.
                t->edit(t->model()->index(row, column));
                // The editor of an earlier cell may linger, closed, until deleted.
                QLineEdit* editor = nullptr;
                // Keeps the last visible line edit, so an editor left hidden by an earlier cell is
                // never typed into.
                for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>())
                    if (e->isVisible())
                        editor = e;
                // Inside the lambda, a failed check returns only from the lambda; the step's
                // wait_done check still follows.
                QVERIFY(editor);
                // Selecting all first makes the typed text replace the cell's old text instead of
                // being inserted into it.
                editor->selectAll();
                QTest::keyClicks(editor, text);
                // Return commits the edit, which is what the desktop records as a set line.
                QTest::keyClick(editor, Qt::Key_Return);
            }};
}

} // namespace

// Lets QList<Step> serve as a test data column, read back with QFETCH.
Q_DECLARE_METATYPE(QList<Step>)

class TestTransformScript : public QObject {
    Q_OBJECT

private slots:
    // Clears queued answers before each test function and each data row, so no answer carries
    // over.
    void init() { modal::reset(); }
    // Each row must end with modal::unexpected() empty, or it fails.
    void cleanup() { QVERIFY(modal::unexpected().isEmpty()); }

    // Each _data slot supplies the rows that its namesake slot reads with QFETCH.
    void desktop_and_script_agree_data();
    void desktop_and_script_agree();
    void expressions_read_back_data();
    void expressions_read_back();
    void save_writes_the_sheet();
    void refusals_data();
    void refusals();
};

// Each row gives a fixture to open (empty means no data), the desktop steps, and the script lines
// the desktop must record after its open line.
void TestTransformScript::desktop_and_script_agree_data() {
    QTest::addColumn<QString>("data");
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<QStringList>("recorded"); // the lines after open

    // transform.csv: A = 0.3, 0.7, empty; B = 0.6, 0.2, 0.5; X = 5, 10, 0;
    // label = one, two, three.
    const Step calibrate{"actionCompute", {compute_answer("C", "calibrate(X, 10, 5, 0)")}};
    // The answer fills the Compute dialog with the new name and the expression. The recorded line
    // is that text after "compute".
    QTest::newRow("compute")
        << "transform.csv" << QList<Step>{calibrate}
        << QStringList{"compute C = calibrate(X, 10, 5, 0)"};
    // A's third case is empty, so one input is missing for that case; ~ negates B inside fuzzyand.
    QTest::newRow("compute with a negation and a missing input")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("Y", "fuzzyand(A, ~B)")}}}
        << QStringList{"compute Y = fuzzyand(A, ~B)"};
    QTest::newRow("compute dualcal")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("T", "dualcal(X, 10, 5, 0, 20)")}}}
        << QStringList{"compute T = dualcal(X, 10, 5, 0, 20)"};
    // label holds text, so replacing it brings up a question; the second answer presses Yes. The
    // recorded line carries no trace of the confirmation.
    QTest::newRow("compute replacing a text variable")
        << "transform.csv"
        << QList<Step>{{"actionCompute",
                        {compute_answer("label", "A + 1"), modal::press_button(QMessageBox::Yes)}}}
        << QStringList{"compute label = A + 1"};
    // The expression spans two lines and holds # inside single quotes, so it is recorded as one
    // double-quoted word on a single line, with the line break turned into a blank.
    QTest::newRow("compute over two lines, with a comment sign in text")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("Z", "X > 4 ?\n'a #' == 'a #' : 0")}}}
        << QStringList{"compute Z = \"X > 4 ? 'a #' == 'a #' : 0\""};
    // The comment ran to the end of its line and still does. (Words in a
    // comment are taken for variable names and refused.)
    QTest::newRow("compute over two lines, with a comment")
        << "transform.csv"
        << QList<Step>{{"actionCompute", {compute_answer("Z", "X + 1 // + 2 */\n- B")}}}
        << QStringList{"compute Z = X + 1 /* + 2 * / */ - B"};
    // Select If, Compute and Cancel Selection are recorded one line each, in the order they were
    // done. The calibrate step is the same one used in the first row.
    QTest::newRow("select if, compute, cancel selection")
        << "transform.csv"
        << QList<Step>{{"actionSelect_If", {select_if_answer("X >= 5 && label != \"two\"")}},
                       calibrate,
                       {"actionCancel_Selection", {}}}
        << QStringList{"select if X >= 5 && label != \"two\"", "compute C = calibrate(X, 10, 5, 0)",
                       "cancel selection"};
    // Here the selection is left in place, so the reruns must also reproduce the deselected rows,
    // which sheet_state compares.
    QTest::newRow("select if kept")
        << "transform.csv"
        << QList<Step>{calibrate, {"actionSelect_If", {select_if_answer("C > 0.1")}}}
        << QStringList{"compute C = calibrate(X, 10, 5, 0)", "select if C > 0.1"};

    // recode.csv: X = 1, 3, 5, 6, 0; Z = 7, 99, empty, 2, 1.5.
    QTest::newRow("recode into a new variable, every kind of rule")
        << "recode.csv"
        << QList<Step>{{"actionRecode",
                        {recode_answer({"1 -> 1.50", "lowest through 0 -> 5", "2 through 3 -> high",
                                        "6 through highest -> missing", "missing -> 0",
                                        "otherwise -> 9"},
                                       "R", {"X"})}}}
        << QStringList{"recode X into R 1 -> 1.50; lowest thru 0 -> 5; 2 thru 3 -> high; "
                       "6 thru highest -> missing; missing -> 0; else -> 9"};
    // An empty into-name and two chosen variables record "recode X Z" with no "into". "through" is
    // recorded as "thru".
    QTest::newRow("recode in place")
        << "recode.csv"
        << QList<Step>{{"actionRecode",
                        {recode_answer({"1 -> 2", "2 through 3 -> 9", "missing -> 0",
                                        "lowest through 0 -> 5"},
                                       QString(), {"X", "Z"})}}}
        << QStringList{"recode X Z 1 -> 2; 2 thru 3 -> 9; missing -> 0; lowest thru 0 -> 5"};
    // Desktop rows and columns count from 0, script ones from 1. Adding W (column 2) and 2 cases
    // to the 5 rows gives 7; typing at row 5 records "set 6 W 0.25", and deleting at row 1 records
    // "delete cases 2". A text with a blank is quoted, and the later recode uses the new name ZZ.
    QTest::newRow("variables and cases added, renamed, typed in, deleted")
        << "recode.csv"
        << QList<Step>{{"actionAddVariable", {modal::enter_text("W")}},
                       {"actionAddCases", {modal::enter_int(2)}},
                       type_cell(5, 2, "0.25"),
                       type_cell(0, 0, "two words"),
                       rename_header(1, "ZZ"),
                       at_cell(1, 0, "actionDeleteCase", {modal::press_button(QMessageBox::Yes)}),
                       at_cell(0, 0, "actionDeleteVariable",
                               {modal::press_button(QMessageBox::Yes)}),
                       {"actionRecode", {recode_answer({"otherwise -> 1"}, QString(), {"ZZ"})}}}
        << QStringList{"add variable W", "add cases 2", "set 6 W 0.25", "set 1 X \"two words\"",
                       "rename Z ZZ", "delete cases 2", "delete variable X",
                       "recode ZZ else -> 1"};
    // The rename at column index 1 is recorded with "column 2" because two columns share A. Once
    // it is renamed, A is unique, so the delete line needs no column.
    QTest::newRow("a shared name told apart by its column")
        << "dupnames.csv"
        << QList<Step>{rename_header(1, "A2"),
                       {"actionCompute", {compute_answer("C", "A + A2")}},
                       at_cell(0, 0, "actionDeleteVariable",
                               {modal::press_button(QMessageBox::Yes)})}
        << QStringList{"rename A column 2 A2", "compute C = A + A2", "delete variable A"};
    // With no data, Compute first asks how many cases to add, and "add cases 2" is recorded before
    // the compute line. There is also no open line to skip.
    QTest::newRow("compute on an empty sheet asks for cases")
        << QString()
        << QList<Step>{{"actionCompute", {compute_answer("T", "2/4"), modal::enter_int(2)}}}
        << QStringList{"add cases 2", "compute T = 2/4"};
    // The recorded line quotes the expression and lists the variables a b c after it. The later
    // lines use lower-case names, like that list.
    QTest::newRow("new from expression, then compute and select if")
        << "transform.csv"
        << QList<Step>{{"actionNew_From_Expression", {modal::enter_text("A*B + ~c")}},
                       {"actionCompute", {compute_answer("z", "fuzzyor(a, y)")}},
                       {"actionSelect_If", {select_if_answer("z == 1")}}}
        << QStringList{"new from expression \"A*B + ~c\" a b c", "compute z = fuzzyor(a, y)",
                       "select if z == 1"};
}

// Does the steps in one window and takes its pane as the expected text. It saves the script, runs
// it with lumbo in a separate process, and runs it again through File > Run Script in a new
// window; both reruns must match the pane, and the second must also match the sheet.
void TestTransformScript::desktop_and_script_agree() {
    QFETCH(QString, data);
    QFETCH(QList<Step>, steps);
    QFETCH(QStringList, recorded);

    QTemporaryDir dir;
    MainWindow mw;
    mw.show();
    if (!data.isEmpty()) {
        // The fixture is copied next to where the script will be saved, so the saved open line and
        // both reruns find the same copy.
        QVERIFY(QFile::copy(fixture(data), dir.filePath(data)));
        // Names two columns share are reported once on opening.
        if (data == "dupnames.csv")
            open_data_noting(mw, dir.filePath(data), 1);
        else
            open_data(mw, dir.filePath(data));
    }
    for (const Step& step : steps) {
        // Answers must be queued before the trigger, because the step's dialogs open while the
        // action runs.
        for (const modal::Answer& a : step.answers)
            modal::answer(a);
        if (step.act)
            step.act(mw);
        else
            action(mw, step.action)->trigger();
        // Each step must report done before the next step's answers are queued, so answers cannot
        // reach the wrong dialog.
        QVERIFY(modal::wait_done());
    }
    const QString expected = pane(mw);
    // An empty pane would make the text comparisons below pass trivially.
    QVERIFY(!expected.isEmpty());
    // mid(1) drops the first recorded line, the open line, when a fixture was opened; without data
    // nothing is dropped. Joining the lines shows the whole text on a mismatch.
    QCOMPARE(mw.recorded_script().mid(data.isEmpty() ? 0 : 1).join('\n'), recorded.join('\n'));

    const QString script = dir.filePath("study.lumbo");
    // Answers the Save Script file dialog with the path inside the temporary directory.
    modal::answer(modal::choose_file(script));
    action(mw, "actionSave_Script")->trigger();
    QVERIFY(modal::wait_done());

    // The script runs in a fresh process: nothing on standard error, exit status 0, and standard
    // output equal to the desktop's pane.
    const Run run = run_lumbo({"run", script});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE_TEXT(run.out, expected);

    // The second window starts with no data, so the script's own lines must open it and replay
    // every step.
    MainWindow again;
    again.show();
    modal::answer(modal::choose_file(script));
    action(again, "actionRun_Script")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE_TEXT(pane(again), expected);
    // Compares names, cells and per-case selection, not just the pane text.
    QCOMPARE(sheet_state(again.data_sheet()), sheet_state(mw.data_sheet()));
}

// File > Save As writes the sheet; the script's save line writes the same
// bytes, to the file named relative to the script.
void TestTransformScript::save_writes_the_sheet() {
    // Checks that Save As is recorded as a save line naming the file relative to the script, and
    // that running the script writes the same bytes as the desktop did.
    QTemporaryDir dir;
    QVERIFY(QFile::copy(fixture("transform.csv"), dir.filePath("transform.csv")));
    MainWindow mw;
    mw.show();
    open_data(mw, dir.filePath("transform.csv"));
    // The answer is queued before run() triggers Compute, so that the dialog finds it.
    modal::answer(compute_answer("C", "calibrate(X, 10, 5, 0)"));
    run(mw, "actionCompute");
    modal::answer(modal::choose_file(dir.filePath("saved.csv")));
    run(mw, "actionSave_As");
    modal::answer(modal::choose_file(dir.filePath("study.lumbo")));
    run(mw, "actionSave_Script");
    // Both files are in the same directory, so the open and save lines carry bare file names. The
    // text must match exactly, including the final newline.
    QCOMPARE(QString::fromUtf8(file_bytes(dir.filePath("study.lumbo"))),
             QString("open transform.csv\ncompute C = calibrate(X, 10, 5, 0)\nsave saved.csv\n"));
    // The desktop's bytes are kept and the file is removed, so the final byte comparison can pass
    // only if the script run writes the file itself.
    const QByteArray desktop = file_bytes(dir.filePath("saved.csv"));
    QVERIFY(QFile::remove(dir.filePath("saved.csv")));

    const Run run = run_lumbo({"run", dir.filePath("study.lumbo")});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QCOMPARE_TEXT(run.out, pane(mw));
    QCOMPARE(file_bytes(dir.filePath("saved.csv")), desktop);
}

// An expression is written as it is when the rest of the line reads back as
// it, else as one quoted word.
void TestTransformScript::expressions_read_back_data() {
    // expression is what the user typed; written is how the script line holds it.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain") << "calibrate(X, 10, 5, 0)" << "calibrate(X, 10, 5, 0)";
    QTest::newRow("quoted text") << "label == \"a b\"" << "label == \"a b\"";
    QTest::newRow("comment sign inside a word") << "'#' + A" << "'#' + A";
    // The # inside single quotes, after a blank, keeps the expression from being written bare; the
    // whole expression becomes one double-quoted word.
    QTest::newRow("comment sign in single quotes") << "'a #' + A" << "\"'a #' + A\"";
    // An expression that is itself a quoted word is wrapped in quotes, and each inner " is
    // doubled, so "abc" is written as """abc""".
    QTest::newRow("one quoted word") << "\"abc\"" << "\"\"\"abc\"\"\"";
    // Bare blanks at either end would be lost on reading back, so the expression is quoted to keep
    // them.
    QTest::newRow("blanks around") << " A " << "\" A \"";
    // The stray quote is doubled inside the wrapping quotes: A + "x becomes "A + ""x".
    QTest::newRow("unclosed script quote") << "A + \"x" << "\"A + \"\"x\"";
}

void TestTransformScript::expressions_read_back() {
    QFETCH(QString, expression);
    QFETCH(QString, written);
    // Checks the written form first, then that reading it back gives the expression unchanged.
    QCOMPARE(script_expression(expression), written);
    std::vector<ScriptLine> lines;
    QString error;
    int line = 0;
    // A trailing comment after blanks is added to show that the reader drops it and the split
    // still succeeds.
    QVERIFY(split_script("select if " + written + "   # why", lines, error, line));
    // The text after the first two words, "select" and "if", must equal the original expression,
    // so writing and reading undo each other.
    QCOMPARE(lines[0].expression_after(2), expression);
}

// Each row is a script and the exact refusal, prefixed with the script name and the 1-based line
// refused. After the open line, that line is 2.
void TestTransformScript::refusals_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");

    // script_word writes the fixture path as a single script word, so the path parses as one
    // argument.
    const QString open = "open " + script_word(fixture("transform.csv")) + "\n";
    // Shared by the no-number row and the syntax-error row; the latter adds the parser's message
    // on a new line.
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
    // The expression fails to parse, and the parser's own text follows the shared message.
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
    // Cases are counted from 1 in the message: the second row of the file holds "n/a".
    QTest::newRow("select if of a text cell")
        << "open " + script_word(fixture("nonnumeric.csv")) + "\nselect if x > 0\n"
        << "study.lumbo:2: Case 2 of variable x holds \"n/a\", which is not a number.";
    const QString recode = "open " + script_word(fixture("recode.csv")) + "\n";
    QTest::newRow("recode without rules") << recode + "recode X\n"
                                          << "study.lumbo:2: recode needs at least one rule, as "
                                             "in 1 thru 5 -> 1.";
    QTest::newRow("recode of a broken rule")
        << recode + "recode X 1 thru -> 2\n"
        << "study.lumbo:2: \"1 thru -> 2\" is no recode rule; the old values are a value, LOW "
           "thru HIGH, lowest thru HIGH, LOW thru highest, missing or else.";
    QTest::newRow("recode without a new value")
        << recode + "recode X 1 ->\n"
        << "study.lumbo:2: \"1 ->\" is no recode rule; a rule reads OLD -> NEW.";
    QTest::newRow("recode of no variable") << recode + "recode GDP 1 -> 2\n"
                                           << "study.lumbo:2: there is no variable named GDP";
    QTest::newRow("recode into a numeric variable")
        << recode + "recode X into Z 1 -> 2\n"
        << "study.lumbo:2: recode cannot write Z: a new variable's name starts with a letter, "
           "holds only letters, digits and _, and is no numeric variable's.";
    QTest::newRow("rename to a name taken")
        << recode + "rename X Z\n"
        << "study.lumbo:2: There is already a variable with the name Z.";
    QTest::newRow("rename to a bad name")
        << recode + "rename X 1a\n" << "study.lumbo:2: The first character must be a letter.";
    QTest::newRow("add variable taken")
        << recode + "add variable X\n"
        << "study.lumbo:2: There is already a variable with the name X.";
    QTest::newRow("delete variable of no variable")
        << recode + "delete variable GDP\n" << "study.lumbo:2: there is no variable named GDP";
    QTest::newRow("delete variable of another column")
        << recode + "delete variable X column 2\n" << "study.lumbo:2: column 2 is not named X.";
    QTest::newRow("rename of no variable")
        << recode + "rename GDP W\n" << "study.lumbo:2: there is no variable named GDP";
    QTest::newRow("add variable of a bad name")
        << recode + "add variable \"a b\"\n" << "study.lumbo:2: Spaces are not allowed.";
    // recode.csv has 5 cases, so row 6 is out of range, and the message states the range 1 to 5.
    QTest::newRow("set a cell beyond the sheet")
        << recode + "set 6 X 1\n" << "study.lumbo:2: the row must be a whole number from 1 to 5.";
    // 0 is below the allowed range of 1 to 1000000.
    QTest::newRow("add no cases")
        << recode + "add cases 0\n"
        << "study.lumbo:2: the number of cases must be a whole number from 1 to 1000000.";
    QTest::newRow("delete a case beyond the sheet")
        << recode + "delete cases 9\n"
        << "study.lumbo:2: the row must be a whole number from 1 to 5.";
    QTest::newRow("set a cell of no variable") << recode + "set 1 GDP 3\n"
                                               << "study.lumbo:2: there is no variable named GDP";
    QTest::newRow("save as a statistics file")
        << recode + "save out.sav\n"
        << "study.lumbo:2: The data are saved as comma-separated text only; a file of that type "
           "would be overwritten with it. Please choose a name ending in .csv.";
    QTest::newRow("new from expression of no expression")
        << "new from expression \"+a\"\n" << "study.lumbo:1: invalid expression";
    QTest::newRow("new from expression unclosed")
        << "new from expression \"(a*b\"\n" << "study.lumbo:1: expectation_failure at ''";
    // The 17 names a to q joined by * make an expression of 17 variables, one more than the 16
    // allowed.
    QTest::newRow("new from expression of too many variables")
        << "new from expression " + QStringList({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j",
                                                 "k", "l", "m", "n", "o", "p", "q"})
                                        .join('*') +
               "\n"
        << "study.lumbo:1: An expression may use at most 16 variables; this one uses 17.";
    // The listed variables must match the expression's variables in their order: "b a" is refused
    // because the order is a b.
    QTest::newRow("new from expression of other variables")
        << "new from expression A*B b a\n"
        << "study.lumbo:1: the variables of the expression are a b, in that order.";
    QTest::newRow("cancel selection of something")
        << open + "cancel selection now\n"
        << "study.lumbo:2: cancel selection takes nothing after it.";
}

// QVERIFY_SCRIPT_REFUSED takes the script and the expected refusal message.
void TestTransformScript::refusals() {
    QFETCH(QString, script);
    QFETCH(QString, message);
    QVERIFY_SCRIPT_REFUSED(script, message);
}

// LUMBO_TEST_MAIN supplies main() for this test class.
LUMBO_TEST_MAIN(TestTransformScript)
#include "tst_transformscript.moc"
