// Variables > Compute: the expression library, the name scan and "~"
// rewrite, and the command run through its dialog on fixture sheets.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "process.h"
#include "progress.h"
#include "sheet.h"
#include "transform/compute.h"
#include "transform/computedialog.h"
#include "transform/prelude.h"
#include "transform_helpers.h"

#include <QDialogButtonBox>
#include <QJSEngine>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

// Each slot ending in _data supplies the rows for the slot of the same name, which QtTest runs
// once per row.
class TestCompute : public QObject {
    Q_OBJECT
private slots:
    // After every test function and data row, any dialog the queued answers did not expect fails
    // the test. The queue is then cleared so the next row starts empty.
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void prelude_values_data();
    void prelude_values();
    void expression_names_data();
    void expression_names();
    void rewrite_negations_data();
    void rewrite_negations();
    void dialog_lists_and_placeholder();
    void dialog_ok_state();
    void compute_command_data();
    void compute_command();
    void names_with_underscores();
    void dualcal();
    void dualcal_needs_five_arguments_data();
    void dualcal_needs_five_arguments();
    void replace_variable_data();
    void replace_variable();
    void empty_sheet_asks_for_cases();
    void expression_without_numbers_is_refused_data();
    void expression_without_numbers_is_refused();
    void cell_that_is_no_number_data();
    void cell_that_is_no_number();
    void function_tooltips_data();
    void function_tooltips();
    void written_column_in_view_data();
    void written_column_in_view();
    void numbers_as_the_sheet_reads_them_data();
    void numbers_as_the_sheet_reads_them();
    void names_of_the_engine_data();
    void names_of_the_engine();
    void cancel_leaves_the_sheet();
    void calibration_direction_data();
    void calibration_direction();
};

void TestCompute::prelude_values_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<double>("value");
    // The rows pin the prelude's results. The crossover gives 0.5, the full-membership anchor 0.95
    // and the non-membership anchor 0.05, and values far past the anchors reach 1 and 0.
    QTest::newRow("crossover") << "calibrate(5, 10, 5, 0)" << 0.5;
    QTest::newRow("full membership") << "calibrate(10, 10, 5, 0)" << 0.95;
    QTest::newRow("full non-membership") << "calibrate(0, 10, 5, 0)" << 0.05;
    // With full membership at 0 and none at 10, x = 10 sits on the non-membership anchor and gives
    // 0.05.
    QTest::newRow("falling") << "calibrate(10, 0, 5, 10)" << 0.05;
    QTest::newRow("between") << "calibrate(7, 10, 5, 0)" << 0.77;
    QTest::newRow("far above") << "calibrate(1000, 10, 5, 0)" << 1.0;
    QTest::newRow("far below") << "calibrate(-1000, 10, 5, 0)" << 0.0;
    QTest::newRow("and") << "fuzzyand(0.3, 0.8)" << 0.3;
    QTest::newRow("or") << "fuzzyor(0.3, 0.8)" << 0.8;
    // fuzzyand and fuzzyor keep their results in [0, 1]: 1.7 is capped to 1 and -2 floored to 0.
    // With no argument they give 1 and 0.
    QTest::newRow("and capped") << "fuzzyand(1.7)" << 1.0;
    QTest::newRow("or floored") << "fuzzyor(-2)" << 0.0;
    QTest::newRow("and of none") << "fuzzyand()" << 1.0;
    QTest::newRow("or of none") << "fuzzyor()" << 0.0;
    QTest::newRow("not") << "fuzzynot(0.25)" << 0.75;
    QTest::newRow("pow") << "pow(2, 3)" << 8.0;
    // -2.5 goes up to -2, not away from zero.
    QTest::newRow("round half up") << "round(-2.5)" << -2.0;
    QTest::newRow("natural log") << "log(exp(2))" << 2.0;
    QTest::newRow("log10") << "log10(1000)" << 3.0;
    QTest::newRow("cbrt") << "cbrt(27)" << 3.0;
    // Where there is no number the score is none, not full membership.
    QTest::newRow("calibrate at a crossover equal to the threshold")
        << "calibrate(5, 5, 5, 0)" << qQNaN();
    QTest::newRow("calibrate of no number") << "calibrate(NaN, 10, 5, 0)" << qQNaN();
    // log(-1) is NaN, and calibrate passes it on.
    QTest::newRow("calibrate of the log of a negative number")
        << "calibrate(log(-1), 2, 1, 0)" << qQNaN();
}

void TestCompute::prelude_values() {
    QFETCH(QString, expression);
    QFETCH(double, value);
    QJSEngine engine;
    QString error;
    // The prelude must load into the engine before the rows' functions can be evaluated; the error
    // text explains a failed load.
    QVERIFY2(load_prelude(engine, error), qPrintable(error));
    // QCOMPARE on doubles is fuzzy and treats two NaNs as equal, which the NaN rows need.
    QCOMPARE(engine.evaluate(expression).toNumber(), value);
}

void TestCompute::expression_names_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("names");
    // Calls such as fuzzyand are skipped, and "~B" yields B without the sign.
    QTest::newRow("functions skipped") << "fuzzyand(A, ~B)" << QStringList{"A", "B"};
    // Every occurrence is listed, repeats included, and the number 2 is not a name.
    QTest::newRow("repeats and digits") << "x1+x1*2" << QStringList{"x1", "x1"};
    // A leading underscore is dropped and a dot ends a name: "a_b.c+_d" gives a_b, c and d.
    QTest::newRow("underscore inside, dot ends names") << "a_b.c+_d" << QStringList{"a_b", "c", "d"};
    // The scan lists e5 from 1e5, yet compute_command's "1e2 * A" row shows the command still
    // accepts such an exponent.
    QTest::newRow("exponent letters") << "1e5*A" << QStringList{"e5", "A"};
    QTest::newRow("name at the end") << "3+Zz" << QStringList{"Zz"};
    // Letters outside ASCII count as name characters.
    QTest::newRow("unicode letters") << "Größe/2" << QStringList{"Größe"};
}

void TestCompute::expression_names() {
    QFETCH(QString, expression);
    QFETCH(QStringList, names);
    QCOMPARE(::expression_names(expression), names);
}

void TestCompute::rewrite_negations_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("rewritten");
    // Each ~name becomes name_negated wherever it stands: at the end of an argument list, before a
    // comma, or twice in a row.
    QTest::newRow("last argument") << "fuzzyand(A, ~B)" << "fuzzyand(A, B_negated)";
    QTest::newRow("before a comma") << "fuzzyor(~A,B)" << "fuzzyor(A_negated,B)";
    QTest::newRow("two in a row") << "fuzzyand(~A,~B)" << "fuzzyand(A_negated,B_negated)";
    QTest::newRow("digits") << "~x1*2" << "x1_negated*2";
    // Digits and underscores stay part of the name that is negated.
    QTest::newRow("underscore") << "~x_1" << "x_1_negated";
    // A ~ before a number is left as the script's own operator.
    QTest::newRow("operator on a number") << "~3" << "~3";
}

void TestCompute::rewrite_negations() {
    QFETCH(QString, expression);
    QFETCH(QString, rewritten);
    QCOMPARE(::rewrite_negations(expression), rewritten);
}

void TestCompute::dialog_lists_and_placeholder() {
    ComputeDialog dialog({"A", "B"});
    QCOMPARE(dialog.windowTitle(), QString("Compute Variable"));
    auto* functions = dialog.findChild<QListWidget*>("functions");
    auto* operators = dialog.findChild<QListWidget*>("operators");
    // Adding or moving a function shifts these indexes and the item 7 clicked below.
    QCOMPARE(functions->count(), 28);
    QCOMPARE(functions->item(12)->text(), QString("dualcal(x,n1,n2,n3,n4)"));
    QCOMPARE(functions->item(21)->text(), QString("pow(x)"));
    QCOMPARE(operators->count(), 16);
    QCOMPARE(operators->item(15)->text(), QString("||"));

    auto* editor = dialog.findChild<QPlainTextEdit*>("expression");
    auto* variables = dialog.findChild<QListWidget*>("variables");
    // Clicking a function selects its first placeholder; typing replaces it.
    QTest::mouseClick(functions->viewport(), Qt::LeftButton, Qt::NoModifier,
                      functions->visualItemRect(functions->item(7)).center());
    QCOMPARE(editor->toPlainText(), QString("calibrate(x,n1,n2,n3)"));
    QCOMPARE(editor->textCursor().selectedText(), QString("x"));
    QVERIFY(functions->selectedItems().isEmpty());
    // The variable replaces the selected placeholder x, leaving the cursor after B.
    QTest::mouseClick(variables->viewport(), Qt::LeftButton, Qt::NoModifier,
                      variables->visualItemRect(variables->item(1)).center());
    QCOMPARE(editor->toPlainText(), QString("calibrate(B,n1,n2,n3)"));
    QVERIFY(variables->selectedItems().isEmpty());
    QTest::mouseClick(operators->viewport(), Qt::LeftButton, Qt::NoModifier,
                      operators->visualItemRect(operators->item(6)).center());
    // Operator 6 is ">", inserted at the cursor right after B.
    QCOMPARE(editor->toPlainText(), QString("calibrate(B>,n1,n2,n3)"));
}

void TestCompute::dialog_ok_state() {
    ComputeDialog dialog({"A", "B"});
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    auto* target = dialog.findChild<QLineEdit*>("target");
    QVERIFY(!ok->isEnabled());
    // A is an existing numeric column, so OK stays disabled; typing 2 makes the new name A2 and
    // enables it.
    QTest::keyClicks(target, "A");
    type_expression(&dialog, "1");
    QVERIFY(!ok->isEnabled()); // a numeric variable is never overwritten by accident
    QTest::keyClicks(target, "2");
    QVERIFY(ok->isEnabled());
    type_expression(&dialog, "");
    QVERIFY(!ok->isEnabled());
    target->clear();
    // The leading 9 is refused as a first character, leaving x_y.
    QTest::keyClicks(target, "9x_y"); // only a letter can start a name
    QCOMPARE(target->text(), QString("x_y"));
}

void TestCompute::compute_command_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("values");
    // transform.csv: A = 0.3, 0.7, empty; B = 0.6, 0.2, 0.5; X = 5, 10, 0.
    QTest::newRow("and with a negation") << "Y" << "fuzzyand(A, ~B)"
                                         << QStringList{"0.30", "0.70", ""};
    // fuzzyor(~A, B): case 1 is max(0.7, 0.6) = 0.70 and case 2 is max(0.3, 0.2) = 0.30. The empty
    // A of case 3 leaves an empty cell.
    QTest::newRow("negation before a comma") << "Y" << "fuzzyor(~A,B)"
                                             << QStringList{"0.70", "0.30", ""};
    // X = 5 is the crossover, 10 is full membership and 0 is none.
    QTest::newRow("calibrate") << "Y" << "calibrate(X, 10, 5, 0)"
                               << QStringList{"0.50", "0.95", "0.05"};
    // Results are written with two decimals, so 5 * 2 shows as 10.00.
    QTest::newRow("two decimals") << "Y" << "X*2" << QStringList{"10.00", "20.00", "0.00"};
    QTest::newRow("pow of two arguments") << "Y" << "pow(X, 2)"
                                          << QStringList{"25.00", "100.00", "0.00"};
    // Math.PI * 5 = 15.708 shows as 15.71.
    QTest::newRow("constant of the language") << "Y" << "Math.PI * X"
                                              << QStringList{"15.71", "31.42", "0.00"};
    // sqrt(10 - 1) is 3, but sqrt(0 - 1) has no real value. Case 3 therefore gets the text nan,
    // unlike the empty cell of a missing input.
    QTest::newRow("nan for some cases only") << "Y" << "sqrt(X - 1)"
                                             << QStringList{"2.00", "3.00", "nan"};
    // 1e2 is 100, so A = 0.3 gives 30.00; e2 is not taken for a variable.
    QTest::newRow("exponent is no variable") << "Y" << "1e2 * A"
                                             << QStringList{"30.00", "70.00", ""};
}

void TestCompute::compute_command() {
    QFETCH(QString, target);
    QFETCH(QString, expression);
    QFETCH(QStringList, values);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    // Save is disabled right after opening and enabled once Compute has changed the sheet.
    QVERIFY(!action(mw, "actionSave")->isEnabled());
    modal::answer(compute_answer(target, expression));
    run(mw, "actionCompute");
    QCOMPARE(column_texts(mw, target), values);
    // transform.csv has four columns, so one new column makes five.
    QCOMPARE(sheet(mw)->columnCount(), 5);
    // The pane echoes the command as target and expression, followed by a blank line.
    QCOMPARE_TEXT(pane(mw), "compute: " + target + " = " + expression + "\n\n");
    QVERIFY(action(mw, "actionSave")->isEnabled());
    const int c = mw.column_index(target);
    // Computed cells are right-aligned and centred vertically.
    QCOMPARE(sheet(mw)->item(0, c)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

void TestCompute::names_with_underscores() {
    MainWindow mw;
    open_data(mw, fixture("underscore.csv"));
    // x_1 * 2 gives 0.40 and 1.00, so x_1 holds 0.2 and 0.5.
    modal::answer(compute_answer("y_2", "x_1 * 2"));
    run(mw, "actionCompute");
    // ~y_2 must be negated as a whole name. 1 - 0.4 = 0.6, and fuzzyand with 0.5 gives 0.50, while
    // 1 - 1 = 0 gives 0.00.
    modal::answer(compute_answer("z", "fuzzyand(~y_2, 0.5)"));
    run(mw, "actionCompute");
    QCOMPARE(column_texts(mw, "y_2"), (QStringList{"0.40", "1.00"}));
    QCOMPARE(column_texts(mw, "z"), (QStringList{"0.50", "0.00"}));
}

void TestCompute::dualcal() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    // Read as dualcal(x, n1, n2, n3, n4), the arguments are n1 = 10, n2 = 5, n3 = 0 and n4 = 20.
    // The tooltip's calibrate(x, n4, n3, n2) turns these into TLO's anchors 20, 0, 5.
    modal::answer(compute_answer("T", "dualcal(X, 10, 5, 0, 20)"));
    run(mw, "actionCompute");
    // THI = calibrate(X, 10, 5, 0), TLO = calibrate(X, 20, 0, 5).
    QCOMPARE(column_texts(mw, "THI"), (QStringList{"0.50", "0.95", "0.05"}));
    // X = 0 sits on TLO's crossover, hence 0.50 for case 3.
    QCOMPARE(column_texts(mw, "TLO"), (QStringList{"0.68", "0.82", "0.50"}));
    // dualcal writes only THI and TLO, never a column named T.
    QCOMPARE(mw.column_index("T"), -1);
    QCOMPARE_TEXT(pane(mw), "compute: T = dualcal(X, 10, 5, 0, 20)\n\n");
}

void TestCompute::dualcal_needs_five_arguments_data() {
    QTest::addColumn<QString>("expression");
    QTest::newRow("four") << "dualcal(X, 10, 5, 0)";
    QTest::newRow("six") << "dualcal(X, 10, 5, 0, 20, 3)";
    // An empty slot between commas is refused with the same message.
    QTest::newRow("empty argument") << "dualcal(X, 10, , 0, 20)";
    // A missing closing parenthesis gets the same message too.
    QTest::newRow("unclosed") << "dualcal(X, 10, 5, 0, 20";
}

void TestCompute::dualcal_needs_five_arguments() {
    QFETCH(QString, expression);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    QString title, text;
    modal::answer(compute_answer("T", expression));
    // The refusal comes as a message box, answered with Ok while its title and text are kept.
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    run(mw, "actionCompute");
    QCOMPARE(title, QString("Compute Problem"));
    QCOMPARE(text, QString("dualcal takes five arguments separated by commas: "
                           "dualcal(x,n1,n2,n3,n4)."));
    // Nothing is written: four columns, an empty pane, and Save still disabled.
    QCOMPARE(sheet(mw)->columnCount(), 4);
    QCOMPARE(pane(mw), QString());
    QVERIFY(!action(mw, "actionSave")->isEnabled());
}

void TestCompute::replace_variable_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("report");
    // A declined Compute is asked before anything is computed and reports
    // nothing, so that the study script has no line to repeat.
    QTest::newRow("replace") << int(QMessageBox::Yes) << QStringList{"1.30", "1.70", ""}
                             << "compute: label = A + 1\n\n";
    // Declining keeps the text values of label.
    QTest::newRow("decline") << int(QMessageBox::No) << QStringList{"one", "two", "three"}
                             << "";
}

void TestCompute::replace_variable() {
    QFETCH(int, answer);
    QFETCH(QStringList, values);
    QFETCH(QString, report);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    QString title, text;
    // "label" is an existing text column. A + 1 gives 1.30 and 1.70, and the empty A of case 3
    // gives an empty cell.
    modal::answer(compute_answer("label", "A + 1")); // a text variable may be the target
    // The second queued answer meets the Replace Variable question and presses the row's button.
    modal::answer(modal::press_button(answer, &text, &title));
    run(mw, "actionCompute");
    QCOMPARE(title, QString("Replace Variable"));
    QCOMPARE(text, QString("Variable label exists. Replace it with computed values?"));
    QCOMPARE(column_texts(mw, "label"), values);
    // Replacing or not, the column count stays at four.
    QCOMPARE(sheet(mw)->columnCount(), 4);
    QCOMPARE_TEXT(pane(mw), report);
}

void TestCompute::empty_sheet_asks_for_cases() {
    MainWindow mw;
    // With no data open, Compute first asks how many cases to make; 2 gives two rows, each 2/4 =
    // 0.50.
    modal::answer(compute_answer("T", "2/4"));
    modal::answer(modal::enter_int(2));
    run(mw, "actionCompute");
    QCOMPARE(column_texts(mw, "T"), (QStringList{"0.50", "0.50"}));
}

void TestCompute::expression_without_numbers_is_refused_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    // transform.csv: A = 0.3, 0.7, empty; B = 0.6, 0.2, 0.5; X = 5, 10, 0.
    const QString none = "The expression gives no number for any case, so nothing was computed.";
    // A name that matches no column is refused by that name, even a placeholder left from the
    // function list.
    QTest::newRow("misspelled variable")
        << "Xx + 1" << "There is no variable named Xx; the names are case-sensitive.";
    QTest::newRow("case differs")
        << "fuzzyand(a, B)" << "There is no variable named a; the names are case-sensitive.";
    QTest::newRow("placeholders of the list")
        << "calibrate(x,n1,n2,n3)" << "There is no variable named x; the names are case-sensitive.";
    QTest::newRow("placeholder among variables")
        << "calibrate(X, 10, n2, 0)"
        << "There is no variable named n2; the names are case-sensitive.";
    QTest::newRow("dualcal placeholder")
        << "dualcal(X, n1, 5, 0, 20)"
        << "There is no variable named n1; the names are case-sensitive.";
    QTest::newRow("no variable at all")
        << "GDP * 2" << "There is no variable named GDP; the names are case-sensitive.";
    // sqrt(-1 - X) is NaN for X = 5, 10 and 0, so no case gets a number.
    QTest::newRow("nan for every case") << "sqrt(-1 - X)" << none;
    // When the script fails, its error follows the message on a new line.
    QTest::newRow("failing expression")
        << "X +* 2" << none + "\nSyntaxError: Unexpected token `*'";
    QTest::newRow("unknown function")
        << "calibrat(X, 10, 5, 0)" << none + "\nReferenceError: calibrat is not defined";
    // An anchor left out would give a column partly nan.
    const QString calibrate =
        "calibrate takes four arguments separated by commas, the last three numbers: "
        "calibrate(x, full membership, crossover, full non-membership).";
    // The calibrate check looks inside other calls too, as the last of these rows shows.
    QTest::newRow("calibrate missing an anchor") << "calibrate(X, 10, 5)" << calibrate;
    QTest::newRow("calibrate with five arguments") << "calibrate(X, 10, 5, 0, 1)" << calibrate;
    QTest::newRow("calibrate anchor not a number") << "calibrate(X, 10, \"5\", 0)" << calibrate;
    QTest::newRow("calibrate inside another call")
        << "fuzzyand(A, calibrate(X, 10, 5))" << calibrate;
    // Work that would freeze the program or end it.
    QTest::newRow("endless loop")
        << "(function(){while(true){}})()"
        << "The expression did not finish within 10 seconds, the time limit of a Compute (10 "
           "seconds, and 1 more for every 10,000 values it computes), so nothing was computed. It "
           "may hold a loop that never ends.";
    // 2^30 copies of one character are asked for in a single string.
    QTest::newRow("string beyond memory")
        << "\"x\".repeat(Math.pow(2,30)).length"
        << "The expression needs more memory than there is, so nothing was computed.";
    // "Math.max(X" is 10 characters, 4000 times ", X" adds 12000, and ")" adds 1, so 12011.
    QTest::newRow("too long") << "Math.max(X" + QString(", X").repeated(4000) + ")"
                              << "The expression is 12011 characters long; Compute takes "
                                 "expressions of at most 10000 characters.";
}

void TestCompute::expression_without_numbers_is_refused() {
    QFETCH(QString, expression);
    QFETCH(QString, message);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    QStringList seen;
    modal::answer(compute_answer("Y", expression));
    modal::answer(modal::note(&seen));
    run(mw, "actionCompute");
    // seen gets one entry per message, and the expected entry starts with the title Compute
    // Problem.
    QCOMPARE(seen, QStringList{"Compute Problem: " + message});
    // Nothing was written.
    QCOMPARE(sheet(mw)->columnCount(), 4);
    QCOMPARE(pane(mw), QString());
    QVERIFY(!action(mw, "actionSave")->isEnabled());
}

void TestCompute::cell_that_is_no_number_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("message");
    // A cell holding script text is refused as not a number rather than run; case numbers start at
    // 1.
    QTest::newRow("endless loop") << "inject_loop.csv" << "A + B"
                                  << "Case 2 of variable A holds \"0;while(1){}\", which is not a number.";
    QTest::newRow("assignment to another variable")
        << "inject_assign.csv" << "fuzzyand(B, ~A)"
        << "Case 2 of variable A holds \"0.2;B=0.9\", which is not a number.";
    // A dash used as a missing marker is refused the same way.
    QTest::newRow("missing marker") << "dash.csv" << "B * 2"
                                    << "Case 2 of variable B holds \"-\", which is not a number.";
    // The sheet reads "0,567" as text, not as 567.
    QTest::newRow("group separator") << "numbertexts.dat" << "X + B"
                                     << "Case 2 of variable B holds \"0,567\", which is not a "
                                        "number.";
}

void TestCompute::cell_that_is_no_number() {
    QFETCH(QString, file);
    QFETCH(QString, expression);
    QFETCH(QString, message);
    MainWindow mw;
    // Opening a file whose numeric column holds such text says so first.
    const QStringList opened =
        open_data_noting(mw, fixture(file), file.startsWith("inject") || file.endsWith(".dat"));
    // The third argument above is a bool, so it is 1 for the inject and .dat fixtures and 0 for
    // dash.csv. Each note seen must start with "Missing Values: ".
    for (const QString& note : opened)
        QVERIFY2(note.startsWith("Missing Values: "), qPrintable(note));
    // Columns are counted after opening, since the fixtures differ in width.
    const int columns = sheet(mw)->columnCount();
    QStringList seen;
    modal::answer(compute_answer("Y", expression));
    modal::answer(modal::note(&seen));
    run(mw, "actionCompute");
    QCOMPARE(seen, QStringList{"Compute Problem: " + message});
    // Refused before anything was written.
    QCOMPARE(sheet(mw)->columnCount(), columns);
    QCOMPARE(pane(mw), QString());
    QVERIFY(!action(mw, "actionSave")->isEnabled());
}

void TestCompute::function_tooltips_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("tooltip");
    QTest::newRow("calibrate") << "calibrate(x,n1,n2,n3)"
                               << "calibrate(x, full membership, crossover, full non-membership)";
    QTest::newRow("fuzzyand") << "fuzzyand(x,)"
                              << "fuzzyand(x, y, ...): fuzzy AND, the smallest of the values";
    QTest::newRow("pow") << "pow(x)" << "pow(x, y): x to the power y";
    QTest::newRow("dualcal") << "dualcal(x,n1,n2,n3,n4)"
                             << "dualcal(x, n1, n2, n3, n4): two variables, the target name with "
                                "HI = calibrate(x, n1, n2, n3) and with LO = calibrate(x, n4, n3, n2)";
}

void TestCompute::function_tooltips() {
    QFETCH(QString, entry);
    QFETCH(QString, tooltip);
    ComputeDialog dialog({"A", "B"});
    auto* functions = dialog.findChild<QListWidget*>("functions");
    // Entries are shortened forms such as "fuzzyand(x,)" or "pow(x)", while the tooltips give the
    // full signature.
    const QList<QListWidgetItem*> found = functions->findItems(entry, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QCOMPARE(found.first()->toolTip(), tooltip);
    // Every function says what it takes, and the variables need no help.
    for (int i = 0; i < functions->count(); ++i) {
        // section('(', 0, 0) keeps the text before the first parenthesis: "pow(x)" gives pow, and
        // its tooltip must start with "pow(".
        const QString name = functions->item(i)->text().section('(', 0, 0);
        QVERIFY2(functions->item(i)->toolTip().startsWith(name + "("),
                 qPrintable(functions->item(i)->text()));
    }
    QCOMPARE(dialog.findChild<QListWidget*>("variables")->item(0)->toolTip(), QString());
}

void TestCompute::written_column_in_view_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("start_at_right");
    QTest::addColumn<QStringList>("selected");
    // Each row starts with the written column out of view. The view is at the far left for a new
    // column, which goes to the far right, and at the far right for label, the first column.
    QTest::newRow("new column at the far right")
        << "T" << "V1 + 1" << false << QStringList{"T"};
    QTest::newRow("replaced column at the far left")
        << "label" << "V1 + 1" << true << QStringList{"label"};
    // dualcal writes DHI and DLO, and both must end up selected.
    QTest::newRow("two columns of dualcal")
        << "D" << "dualcal(V1, 1, 0.5, 0, 1)" << false << QStringList{"DHI", "DLO"};
}

void TestCompute::written_column_in_view() {
    QFETCH(QString, target);
    QFETCH(QString, expression);
    QFETCH(bool, start_at_right);
    QFETCH(QStringList, selected);
    // A text column and then more numeric columns than a window shows.
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.csv");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QStringList header{"label"};
        // label plus V1 to V59 make 60 columns, more than the window shows; the V values are (r +
        // c) % 2.
        for (int c = 1; c < 60; ++c)
            header << QString("V%1").arg(c);
        file.write((header.join(',') + '\n').toUtf8());
        for (int r = 0; r < 4; ++r) {
            QStringList row{QString("case%1").arg(r)};
            for (int c = 1; c < 60; ++c)
                row << QString::number((r + c) % 2);
            file.write((row.join(',') + '\n').toUtf8());
        }
    }
    MainWindow mw;
    open_data(mw, path);
    QTableWidget* table = sheet(mw);
    // Column 59 is the last, V59; row 2 is the row the test later expects to stay current.
    table->setCurrentCell(2, start_at_right ? 59 : 0);
    table->horizontalScrollBar()->setValue(start_at_right ? table->horizontalScrollBar()->maximum()
                                                          : 0);
    modal::answer(compute_answer(target, expression));
    if (target == "label")
        modal::answer(modal::press_button(QMessageBox::Yes));
    run(mw, "actionCompute");

    QStringList columns;
    for (const QModelIndex& index : table->selectionModel()->selectedColumns())
        columns << table->horizontalHeaderItem(index.column())->text();
    // Sorted, so selected.last() is DLO for dualcal and the single column otherwise.
    columns.sort();
    QCOMPARE(columns, selected);
    // The last written column is current, on the row the user was on, and in
    // view.
    const int last = mw.column_index(selected.last());
    QCOMPARE(table->currentColumn(), last);
    QCOMPARE(table->currentRow(), 2);
    const QRect cell = table->visualRect(table->model()->index(2, last));
    // A cell centre inside the viewport means the table scrolled the column into view.
    QVERIFY(table->viewport()->rect().contains(cell.center()));
}

void TestCompute::numbers_as_the_sheet_reads_them_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("values");
    // numbertexts.dat: X = 5, -1, 10; N = 2, "nan", "inf". The analyses read
    // "nan" and "inf" as missing, and so does Compute.
    QTest::newRow("missing cells") << "N + 1" << QStringList{"3.00", "", ""};
    // calibrate(2, 10, 5, 0) gives 0.14.
    QTest::newRow("calibrate of a missing cell") << "calibrate(N, 10, 5, 0)"
                                                 << QStringList{"0.14", "", ""};
    // At X = 5 the log-odds are 0 / 0; beyond it they are infinite.
    QTest::newRow("calibrate at a crossover equal to the threshold")
        << "calibrate(X, 5, 5, 0)" << QStringList{"nan", "0.03", "1.00"};
    // log(5), log(-1) and log(10) give 0.86, nan and 0.98: only the case whose log has no value
    // gets nan.
    QTest::newRow("calibrate of the log of a negative number")
        << "calibrate(log(X), 2, 1, 0)" << QStringList{"0.86", "nan", "0.98"};
}

void TestCompute::numbers_as_the_sheet_reads_them() {
    QFETCH(QString, expression);
    QFETCH(QStringList, values);
    MainWindow mw;
    // One note is expected on opening this file.
    open_data_noting(mw, fixture("numbertexts.dat"), 1);
    modal::answer(compute_answer("Y", expression));
    run(mw, "actionCompute");
    QCOMPARE(column_texts(mw, "Y"), values);
}

void TestCompute::names_of_the_engine_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("refused");
    // shadow.csv: X = 10, 0, 5.1; the columns Math, isFinite, calibrate, NaN
    // and in hold 1. They must not change what the prelude computes.
    QTest::newRow("prelude beside columns named like its globals")
        << "shadow.csv" << "calibrate(X, 10, 5, 0)" << QStringList{"0.95", "0.05", "0.51"}
        << QString();
    // Columns named isFinite and Math are read as their values: 1 * 10 + 1 = 11, 1 * 0 + 1 = 1 and
    // 1 * 5.1 + 1 = 6.10.
    QTest::newRow("a column named like a global, used")
        << "shadow.csv" << "isFinite * X + Math" << QStringList{"11.00", "1.00", "6.10"}
        << QString();
    // NaN and in cannot serve as names, so their use is refused with a note and nothing is
    // written.
    QTest::newRow("a column named like a word of the language")
        << "shadow.csv" << "NaN + X" << QStringList() << "NaN";
    QTest::newRow("a column named like an operator")
        << "shadow.csv" << "X * in" << QStringList() << "in";
    // decomposed.csv: the header is Gro, U+0308 (a combining diaeresis), sse.
    QTest::newRow("name typed composed") << "decomposed.csv" << QString::fromUtf8("Gr\u00f6sse * B")
                                         << QStringList{"2.00", "0.00"} << QString();
    // The header matches whether the name is typed with a precomposed ö or with o and the
    // combining mark.
    QTest::newRow("name typed decomposed")
        << "decomposed.csv" << QString::fromUtf8("~B + Gro\u0308sse")
        << QStringList{"2.00", "5.00"} << QString();
}

void TestCompute::names_of_the_engine() {
    QFETCH(QString, file);
    QFETCH(QString, expression);
    QFETCH(QStringList, values);
    QFETCH(QString, refused);
    MainWindow mw;
    // A header outside ASCII is reported on opening.
    open_data_noting(mw, fixture(file), file == "decomposed.csv" ? 1 : 0);
    const int columns = sheet(mw)->columnCount();
    QStringList seen;
    modal::answer(compute_answer("Y", expression));
    // The note answer is queued only for refused rows; an unexpected message box would fail
    // cleanup.
    if (!refused.isEmpty())
        modal::answer(modal::note(&seen));
    run(mw, "actionCompute");
    if (refused.isEmpty()) {
        QCOMPARE(column_texts(mw, "Y"), values);
        return;
    }
    QCOMPARE(seen, QStringList{"Compute Problem: The variable " + refused +
                               " cannot be used in an expression: its name is a word of the "
                               "script language. Rename it (double-click its header) and use "
                               "the new name."});
    // A refused expression adds no column.
    QCOMPARE(sheet(mw)->columnCount(), columns);
}

// The progress dialog's Cancel, pressed while the values are computed.
void TestCompute::cancel_leaves_the_sheet() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    const QString before = sheet_text(sheet(mw));
    // The canceller makes the progress dialog show at once, even for three cases, and cancels it.
    // It restores the delay when the test ends.
    ProgressCanceller canceller;
    modal::answer(compute_answer("Y", "X + 1"));
    run(mw, "actionCompute");
    // The recorded title shows the Compute progress dialog was the one cancelled.
    QCOMPARE(canceller.title(), QString("Compute"));
    // A cancelled Compute leaves the cells, the pane and the Save state as they were.
    QCOMPARE(sheet_text(sheet(mw)), before);
    QCOMPARE(pane(mw), QString());
    QVERIFY(!action(mw, "actionSave")->isEnabled());
}

// A calibration whose anchors run from full non-membership up gives the
// negated set: legitimate, but said under the echo (and on standard error
// in lumbo run), with the cases it puts at exactly 0.5. Rising calibrations
// and other expressions write the echo alone.
void TestCompute::calibration_direction_data() {
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QStringList>("values");
    // In the first row full membership is 0 and none is 10. X = 5 at the crossover gives 0.50, X =
    // 10 gives 0.05 and X = 0 gives 0.95.
    QTest::addColumn<QString>("note");
    // transform.csv: X = 5, 10, 0.
    QTest::newRow("falling, one case at 0.5")
        << "calibrate(X, 0, 5, 10)" << QStringList{"0.50", "0.05", "0.95"}
        << "note: membership in Y falls as X rises (full membership at 0, none at 10); 1 case at "
           "exactly 0.5 belongs to no truth table row";
    // Crossover 6 matches no X, so the note leaves out the count of cases at 0.5.
    QTest::newRow("falling, none at 0.5")
        << "calibrate(X, 1, 6, 11)" << QStringList{"0.65", "0.08", "0.97"}
        << "note: membership in Y falls as X rises (full membership at 1, none at 11)";
    QTest::newRow("rising") << "calibrate(X, 10, 5, 0)" << QStringList{"0.50", "0.95", "0.05"}
                            << QString();
    // 1 - calibrate(X, 10, 5, 0) gives the same falling values as the first row, yet no note. The
    // note follows calibrate's own anchors, not the values written.
    QTest::newRow("falling inside another expression")
        << "1 - calibrate(X, 10, 5, 0)" << QStringList{"0.50", "0.05", "0.95"} << QString();
}

void TestCompute::calibration_direction() {
    QFETCH(QString, expression);
    QFETCH(QStringList, values);
    QFETCH(QString, note);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    modal::answer(compute_answer("Y", expression));
    run(mw, "actionCompute");
    QCOMPARE(column_texts(mw, "Y"), values);
    // The note, when there is one, sits between the echo line and the blank line that ends the
    // echo.
    const QString echo =
        "compute: Y = " + expression + "\n" + (note.isEmpty() ? QString() : note + "\n") + "\n";
    QCOMPARE_TEXT(pane(mw), echo);

    // The compute line is the script's second, so a note on standard error is prefixed
    // study.lumbo:2:.
    const ScriptRun script = run_script_in_folder("open \"" + fixture("transform.csv") +
                                                  "\"\ncompute Y = " + expression + "\n");
    QCOMPARE(script.run.err, note.isEmpty() ? QString() : "study.lumbo:2: " + note + "\n");
    // A note is no refusal: the run ends with status 0 and writes out.txt.
    QCOMPARE(script.run.status, 0);
    QVERIFY(script.wrote_output);
}

LUMBO_TEST_MAIN(TestCompute)
#include "tst_compute.moc"
