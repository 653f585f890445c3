// File > New From Expression: the grammar, the rebuilt sheet and the three
// parse failures, through the menu.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "sheet.h"
#include "transform/boolexpr.h"
#include "transform/newfromexpression.h"
#include "transform_helpers.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QMessageBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

// File > New From Expression with the given text, noting any message boxes.
QStringList new_from_expression(MainWindow& mw, const QString& text, int boxes) {
    QStringList seen;
    // The dialog's answer is registered before the box answers, so it meets the "New Truth Table"
    // input first; the title check fails the test if another window comes up in its place.
    modal::answer([=](QWidget* w) {
        QCOMPARE(w->windowTitle(), QString("New Truth Table"));
        modal::enter_text(text)(w);
    });
    // One noting answer per expected message box. A box beyond `boxes` gets no answer and shows up
    // in cleanup, which requires modal::unexpected() to be empty.
    for (int i = 0; i < boxes; ++i)
        modal::answer(modal::note(&seen));
    run(mw, "actionNew_From_Expression");
    return seen;
}

} // namespace

class TestNewFromExpression : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after every test function: an unanswered modal fails that test, and reset
    // drops leftover answers so they cannot leak into the next test.
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void build_data();
    void syntax_hint();
    void build();
    void failures_leave_the_sheet_data();
    void failures_leave_the_sheet();
    void unparsed_rest_still_builds_data();
    void unparsed_rest_still_builds();
    void too_many_variables();
    void unsaved_changes_are_offered_first();
    void save_never_replaces_the_previous_file();
    void deep_nesting_parses_quickly();
};

// Each row pairs an expression with the expected sheet: a header, then one row per assignment
// counted in binary with the first variable as the most significant bit, and y last. For "a*~b +
// c", row 1|0|0 gives a*~b = 1, so y = 1; row 0|1|0 gives 0 and c = 0, so y = 0.
void TestNewFromExpression::build_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("sheet");
    QTest::newRow("one variable") << "a" << "a|y\n0|0\n1|1";
    // "A" and "a" become one column named a, so the table has two rows, not four.
    QTest::newRow("case folded once") << "A+a" << "a|y\n0|0\n1|1";
    QTest::newRow("precedence") << "a*~b + c"
                                << "a|b|c|y\n0|0|0|0\n0|0|1|1\n0|1|0|0\n0|1|1|1\n"
                                   "1|0|0|1\n1|0|1|1\n1|1|0|0\n1|1|1|1";
    QTest::newRow("first variable most significant")
        << "x1*x2+~x3" << "x1|x2|x3|y\n0|0|0|1\n0|0|1|0\n0|1|0|1\n0|1|1|0\n"
                          "1|0|0|1\n1|0|1|0\n1|1|0|1\n1|1|1|1";
    QTest::newRow("parentheses and double negation")
        << " ~( ~a\t) * (b+\na) " << "a|b|y\n0|0|0\n0|1|0\n1|0|1\n1|1|1";
    // Digits may lead a name and a lone digit is a name, so "1" is a variable and y is 1 only in
    // row 1|1.
    QTest::newRow("names may start with a digit") << "2b*1" << "2b|1|y\n0|0|0\n0|1|0\n1|0|0\n1|1|1";
    // Exactly 100 levels still build; 101 levels are rejected in failures_leave_the_sheet_data.
    QTest::newRow("nesting at the limit") << QString(100, '(') + "a" + QString(100, ')')
                                          << "a|y\n0|0\n1|1";
    // As long as the field takes: 16,383 terms, read one after the other.
    QTest::newRow("longest chain") << QString("a+").repeated(16382) + "b"
                                   << "a|b|y\n0|0|0\n0|1|1\n1|0|1\n1|1|1";
    // Each "~a*" adds three characters, 32,764 in all; y is 1 only for a = 0, b = 1, because ~a*b
    // is ANDed with itself 10,921 times.
    QTest::newRow("longest conjunction") << QString("~a*").repeated(10921) + "b"
                                         << "a|b|y\n0|0|0\n0|1|1\n1|0|0\n1|1|0";
}

// Data is opened first so that there is an existing sheet to be replaced; no message box may
// appear.
void TestNewFromExpression::build() {
    QFETCH(QString, expression);
    QFETCH(QString, sheet);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    QCOMPARE(new_from_expression(mw, expression, 0), QStringList());
    QCOMPARE_TEXT(sheet_text(::sheet(mw)), sheet);
    // The rebuilt sheet counts as unsaved, so Save is enabled.
    QVERIFY(action(mw, "actionSave")->isEnabled());
    // A new sheet, bound to no file; the pane names the expression.
    QCOMPARE(mw.file_name(), QString());
    QCOMPARE(mw.windowTitle(), QString("Untitled"));
    QCOMPARE_TEXT(pane(mw), "new from expression: " + expression + "\n\n");
    // Row 1, column 0 is a generated cell; it must stay enabled and be right-aligned like numbers.
    const QTableWidgetItem* cell = ::sheet(mw)->item(1, 0);
    QVERIFY(cell->flags() & Qt::ItemIsEnabled);
    QCOMPARE(cell->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// Each message is the text after "Parsing Error: ". The expectation_failure messages quote the
// input left at the point of failure.
void TestNewFromExpression::failures_leave_the_sheet_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("starts with +") << "+a" << "invalid expression";
    QTest::newRow("starts with )") << ")" << "invalid expression";
    QTest::newRow("only blanks") << "   " << "invalid expression";
    // The closing parenthesis is missing at the very end, so the quoted rest is empty.
    QTest::newRow("unclosed parenthesis") << "(a*b" << "expectation_failure at ''";
    // Two tildes in a row fail here, while "~( ~a\t)" in build_data parses.
    QTest::newRow("double negation") << "~~a" << "expectation_failure at '~a'";
    QTest::newRow("nothing after (") << "a*(+b)" << "expectation_failure at '+b)'";
    const QString too_deep = "Parentheses nest deeper than 100 levels, the most an expression "
                             "may have.";
    QTest::newRow("nesting beyond the limit")
        << QString(101, '(') + "a" + QString(101, ')') << too_deep;
    // Even 5,500 levels give the depth message, not some other failure.
    QTest::newRow("nesting as deep as the field allows")
        << QString(5500, '(') + "a" + QString(5500, ')') << too_deep;
    // Each "~(" opens a level, so 10,000 levels fail on depth as well.
    QTest::newRow("negated nesting") << QString("~(").repeated(10000) + "a" + QString(10000, ')')
                                     << too_deep;
    // Bytes outside ASCII are no name characters.
    QTest::newRow("bytes outside ASCII") << QString::fromUtf8("~\u00ff\u00ff~a")
                                         << QString::fromUtf8("expectation_failure at '\u00ff\u00ff~a'");
}

// A failed parse must keep the old sheet exactly and must not enable Save.
void TestNewFromExpression::failures_leave_the_sheet() {
    QFETCH(QString, expression);
    QFETCH(QString, message);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    const QString before = sheet_text(sheet(mw));
    QCOMPARE(new_from_expression(mw, expression, 1), QStringList{"Parsing Error: " + message});
    QCOMPARE(sheet_text(sheet(mw)), before);
    QVERIFY(!action(mw, "actionSave")->isEnabled());
}

// Here the parser stops after a valid prefix; the prefix still builds and one box names the unread
// rest.
void TestNewFromExpression::unparsed_rest_still_builds_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    QTest::newRow("two names") << "a b" << "unparsed: 'b'";
    QTest::newRow("trailing operator") << "a+" << "unparsed: '+'";
    QTest::newRow("blank before the rest") << "a  *" << "unparsed: '*'";
}

void TestNewFromExpression::unparsed_rest_still_builds() {
    QFETCH(QString, expression);
    QFETCH(QString, message);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    QCOMPARE(new_from_expression(mw, expression, 1), QStringList{"Parsing Error: " + message});
    // In all three rows only "a" is read, so each yields the one-variable table.
    QCOMPARE_TEXT(sheet_text(sheet(mw)), "a|y\n0|0\n1|1");
    QVERIFY(action(mw, "actionSave")->isEnabled());
}

// Names v1 to v17 joined by '*'. The expected text assumes max_expression_variables is 16.
void TestNewFromExpression::too_many_variables() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    const QString before = sheet_text(sheet(mw));
    QStringList names;
    for (int i = 1; i <= max_expression_variables + 1; ++i)
        names << QString("v%1").arg(i);
    QCOMPARE(new_from_expression(mw, names.join('*'), 1),
             QStringList{"Parsing Error: An expression may use at most 16 variables; this one "
                         "uses 17."});
    QCOMPARE(sheet_text(sheet(mw)), before);
}

// Editing a cell leaves unsaved data, so the action first asks to save. Cancel ends it before the
// expression dialog: only one answer is queued, and cleanup would report that dialog if it opened.
void TestNewFromExpression::unsaved_changes_are_offered_first() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    sheet(mw)->item(0, 0)->setText("0.4");
    const QString before = sheet_text(sheet(mw));
    QString text;
    modal::answer(modal::press_button(QMessageBox::Cancel, &text));
    run(mw, "actionNew_From_Expression");
    QCOMPARE(text, QString("Do you want to save the data?"));
    QCOMPARE(sheet_text(sheet(mw)), before);
}

void TestNewFromExpression::save_never_replaces_the_previous_file() {
    // The data saved as energy.csv, then a sheet from an expression and
    // Save: the file keeps the data, and Save asks for a new name.
    QTemporaryDir dir;
    const QString energy = dir.filePath("energy.csv");
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    // Save As binds the window to energy.csv; its bytes are kept to compare later.
    modal::answer(modal::choose_file(energy));
    run(mw, "actionSave_As");
    const QByteArray data = file_bytes(energy);
    QVERIFY(data.startsWith("\"A\",\"B\",\"X\",\"label\"\n"));
    new_from_expression(mw, "a*b", 0);

    QString title;
    // Save on the generated sheet must open the "Save File" dialog and not write over energy.csv.
    modal::answer([&](QWidget* w) {
        title = w->windowTitle();
        modal::choose_file(dir.filePath("generated"))(w);
    });
    run(mw, "actionSave");
    QCOMPARE(title, QString("Save File"));
    QCOMPARE(file_bytes(energy), data);
    // The name was chosen without an extension and the file is written as generated.csv; y is 1
    // only in row 1,1 for a*b.
    QCOMPARE(file_bytes(dir.filePath("generated.csv")),
             QByteArray("\"a\",\"b\",\"y\"\n0,0,0\n0,1,0\n1,0,0\n1,1,1\n"));
    // After saving, the window title shows the new file's path.
    QCOMPARE(mw.windowTitle(), dir.filePath("generated.csv"));
}

// Calls the parser directly, with no window. Forty levels around a small term must parse in under
// a second.
void TestNewFromExpression::deep_nesting_parses_quickly() {
    // Each parenthesis must not multiply the parser's work.
    const std::string text = std::string(40, '(') + "a*~b" + std::string(40, ')') + "+c";
    QElapsedTimer timer;
    timer.start();
    const boolexpr::ParseResult parsed = boolexpr::parse(text);
    QVERIFY(timer.elapsed() < 1000);
    QCOMPARE(parsed.status, boolexpr::ParseResult::ok);
    // The variables must come out as a, b, c.
    QCOMPARE(boolexpr::variables(parsed.tree), (std::vector<std::string>{"a", "b", "c"}));
}

// No data is opened, because only the dialog's layout is inspected.
void TestNewFromExpression::syntax_hint() {
    MainWindow mw;
    QString label, hint;
    bool under = false;
    modal::answer([&](QWidget* w) {
        // label ends up as the text of the last QLabel that is not the hint.
        for (const QLabel* l : w->findChildren<QLabel*>())
            if (l->objectName() != "syntaxHint")
                label = l->text();
        auto* h = w->findChild<QLabel*>("syntaxHint");
        hint = h ? h->text() : QString();
        const QWidget* field = w->findChild<QLineEdit*>();
        // under is false if the hint is missing; otherwise its top must not be above the field's
        // bottom edge.
        under = h && h->geometry().top() >= field->geometry().bottom();
        // Entering text closes the dialog so that run returns.
        modal::enter_text("A*B")(w);
    });
    run(mw, "actionNew_From_Expression");
    QCOMPARE(label, QString("Expression:"));
    QCOMPARE(hint, QString("Example: A*B + ~C"));
    QVERIFY(under);
}

LUMBO_TEST_MAIN(TestNewFromExpression)
#include "tst_newfromexpression.moc"
