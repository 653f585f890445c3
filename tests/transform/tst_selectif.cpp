// Cases > Select If and Cancel Selection through the menu, on fixture
// sheets, and what the analyses then read.
#include "app/mainwindow.h"
#include "commands.h"
#include "modal.h"
#include "progress.h"
#include "sheet.h"
#include "transform/selectif.h"
#include "transform/selectifdialog.h"
#include "transform_helpers.h"
#include "truthtable/truthtablewindow.h"

#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QLabel>
#include <QtTest>

namespace {

// Which rows of the sheet are selected, as "1" (selected) or "0".
QString selection(MainWindow& mw) {
    // A row counts as selected only if every item present in it is enabled, so a row without items
    // counts as selected. The result has one character per row; for example, "010" means only the
    // second case is selected.
    QString s;
    for (int r = 0; r < sheet(mw)->rowCount(); ++r) {
        bool on = true;
        for (int c = 0; c < sheet(mw)->columnCount(); ++c)
            if (QTableWidgetItem* item = sheet(mw)->item(r, c))
                on = on && (item->flags() & Qt::ItemIsEnabled);
        s += on ? '1' : '0';
    }
    return s;
}

void select_if(MainWindow& mw, const QString& condition) {
    // The dialog's answer is queued before the menu action runs, because the modal dialog would
    // block otherwise.
    modal::answer(select_if_answer(condition));
    run(mw, "actionSelect_If");
}

// Select If of `condition` after "A > 0.5" on transform.csv is refused with
// `message` in "Select If Problem", and the selection and the pane stay as
// they were.
void refused_after_a_selection(const QString& condition, const QString& message) {
    // Starts from the selection "010" made by "A > 0.5". The answers are queued in the order the
    // dialogs appear: the Select If dialog, then the problem note, whose title and text are
    // captured in seen.
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    select_if(mw, "A > 0.5");
    QStringList seen;
    modal::answer(select_if_answer(condition));
    modal::answer(modal::note(&seen));
    run(mw, "actionSelect_If");
    QCOMPARE(seen, QStringList{"Select If Problem: " + message});
    // The refusal keeps the earlier selection and echo and adds no line to the pane.
    QCOMPARE(selection(mw), QString("010"));
    QCOMPARE_TEXT(pane(mw), "select cases if A > 0.5\n\n");
}

} // namespace

class TestSelectIf : public QObject {
    Q_OBJECT
private slots:
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        modal::reset();
    }
    void dialog_lists();
    void syntax_hint();
    void select_data();
    void select();
    void select_again_replaces_the_selection();
    void runaway_condition_is_refused_data();
    void runaway_condition_is_refused();
    void assignment_is_refused_data();
    void assignment_is_refused();
    void status_line_counts_the_selected_cases_data();
    void status_line_counts_the_selected_cases();
    void cancel_selection_keeps_the_modified_flag();
    void truth_table_leaves_deselected_cases_out();
    void computed_cells_follow_the_selection();
    void cell_that_is_no_number_data();
    void cell_that_is_no_number();
    void header_that_is_no_name();
    void missing_numbers_are_null();
    void names_of_the_engine_data();
    void names_of_the_engine();
    void cancel_leaves_the_selection();
};

void TestSelectIf::dialog_lists() {
    // The variables list holds exactly the names passed to the dialog. The functions list has 27
    // entries, leaves dualcal out, and has exp(x) at row 12.
    SelectIfDialog dialog({"A", "B"});
    QCOMPARE(dialog.windowTitle(), QString("Select If"));
    auto* functions = dialog.findChild<QListWidget*>("functions");
    QCOMPARE(functions->count(), 27);
    QVERIFY(functions->findItems("dualcal(x,n1,n2,n3,n4)", Qt::MatchExactly).isEmpty());
    QCOMPARE(functions->item(12)->text(), QString("exp(x)"));
    QCOMPARE(dialog.findChild<QListWidget*>("operators")->count(), 16);
    QCOMPARE(dialog.findChild<QListWidget*>("variables")->count(), 2);
}

void TestSelectIf::select_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("selected");
    // column_a is what get_column("A") returns after the selection: only the selected cases, in
    // sheet order, with the empty cell read as 99. For example, in "threshold" only the second
    // case (0.7) is left.
    QTest::addColumn<QVector<float>>("column_a");
    // transform.csv: A = 0.3, 0.7, empty (null); B = 0.6, 0.2, 0.5.
    QTest::newRow("threshold") << "A > 0.5" << "010" << QVector<float>{0.7f};
    QTest::newRow("empty is null") << "A == null" << "001" << QVector<float>{99};
    QTest::newRow("prelude function") << "fuzzyand(A, B) >= 0.2" << "110"
                                      << QVector<float>{0.3f, 0.7f};
    // B is above 0 in every case, so nothing is deselected and Cancel Selection stays disabled.
    QTest::newRow("every case") << "B > 0" << "111" << QVector<float>{0.3f, 0.7f, 99};
    // A condition on a text variable fails, and a failed condition leaves every case selected.
    QTest::newRow("text variable fails, so true") << "label == 'one'" << "111"
                                                  << QVector<float>{0.3f, 0.7f, 99};
}

void TestSelectIf::select() {
    QFETCH(QString, condition);
    QFETCH(QString, selected);
    QFETCH(QVector<float>, column_a);
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    select_if(mw, condition);
    QCOMPARE(selection(mw), selected);
    const std::vector<float> a = mw.get_column("A");
    QCOMPARE(QVector<float>(a.begin(), a.end()), column_a);
    // Cancel Selection is enabled exactly when some case is deselected.
    QCOMPARE(action(mw, "actionCancel_Selection")->isEnabled(), selected.contains('0'));
    QCOMPARE_TEXT(pane(mw), "select cases if " + condition + "\n\n");
    QVERIFY(!action(mw, "actionSave")->isEnabled()); // selecting is no edit
}

void TestSelectIf::select_again_replaces_the_selection() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    select_if(mw, "A > 0.5");
    QCOMPARE(selection(mw), QString("010"));
    // The new condition judges every case again rather than only those still selected. The cases
    // 0.3 and null were out and now come back in, and 0.7 goes out.
    select_if(mw, "A < 0.5"); // null compares as 0
    QCOMPARE(selection(mw), QString("101"));
    // Each Select If adds its own echo, so both lines stay in the pane.
    QCOMPARE_TEXT(pane(mw), "select cases if A > 0.5\n\nselect cases if A < 0.5\n\n");
}

void TestSelectIf::assignment_is_refused_data() {
    QTest::addColumn<QString>("condition");
    // For a refused condition, the message rewrites the single "=" as "==" and keeps the rest of
    // the text as it was typed, blanks included.
    QTest::addColumn<QString>("message"); // empty: the condition is evaluated
    QTest::newRow("assignment") << "A = 1" << "Use == to compare, as in A == 1.";
    QTest::newRow("without blanks") << "A=0.3" << "Use == to compare, as in A==0.3.";
    QTest::newRow("beside a comparison")
        << "B > 0.5 && A = 0.3" << "Use == to compare, as in B > 0.5 && A == 0.3.";
    // None of the comparison operators, nor an "=" inside quoted text, counts as an assignment.
    QTest::newRow("equal") << "A == 0.3" << QString();
    QTest::newRow("strictly equal") << "A === 0.3" << QString();
    QTest::newRow("not equal") << "A != 0.3" << QString();
    QTest::newRow("strictly not equal") << "A !== 0.3" << QString();
    QTest::newRow("at most") << "A <= 0.3" << QString();
    QTest::newRow("at least") << "A >= 0.3" << QString();
    QTest::newRow("in quoted text") << "label == 'a=b'" << QString();
}

// Work that would freeze the program or end it is refused; the selection
// stays as it was.
void TestSelectIf::runaway_condition_is_refused_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("message");
    // The time limit grows with the sheet: 10 seconds, plus 1 more for every 10,000 cases.
    QTest::newRow("endless loop")
        << "Function(\"for(;;){}\")()"
        << "The condition did not finish within 10 seconds, the time limit of a Select If (10 "
           "seconds, and 1 more for every 10,000 cases), so the selection is as it was. It may "
           "hold a loop that never ends.";
    QTest::newRow("string beyond memory")
        << "\"x\".repeat(Math.pow(2,30)).length > 0"
        << "The condition needs more memory than there is, so the selection is as it was.";
    // "[A" is 2 characters, 4000 copies of ", A" are 12000, and "].length > 0" is 12, which gives
    // 12014, above the limit of 10000.
    QTest::newRow("too long") << "[A" + QString(", A").repeated(4000) + "].length > 0"
                              << "The condition is 12014 characters long; Select If takes "
                                 "conditions of at most 10000 characters.";
}

void TestSelectIf::runaway_condition_is_refused() {
    QFETCH(QString, condition);
    QFETCH(QString, message);
    refused_after_a_selection(condition, message);
}

void TestSelectIf::assignment_is_refused() {
    QFETCH(QString, condition);
    QFETCH(QString, message);
    // assignment_message is checked directly first. Only a refused condition then goes through the
    // command, so accepted conditions are not run here.
    QCOMPARE(assignment_message(condition), message);
    if (message.isEmpty())
        return;
    // Through the command: refused before any case is touched.
    refused_after_a_selection(condition, message);
}

void TestSelectIf::status_line_counts_the_selected_cases_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("cancelled");
    // transform.csv: A = 0.3, 0.7, empty; crisp.csv: A = 1, 1, 0, 0, 1, 1.
    QTest::newRow("one of three") << "transform.csv" << "A > 0.5" << "1 of 3 cases selected"
                                  << "3 of 3 cases selected";
    QTest::newRow("none") << "transform.csv" << "A > 5" << "0 of 3 cases selected"
                          << "3 of 3 cases selected";
    QTest::newRow("every case") << "transform.csv" << "B > 0" << "3 of 3 cases selected"
                                << "3 of 3 cases selected";
    QTest::newRow("four of six") << "crisp.csv" << "A == 1" << "4 of 6 cases selected"
                                 << "6 of 6 cases selected";
}

void TestSelectIf::status_line_counts_the_selected_cases() {
    QFETCH(QString, file);
    QFETCH(QString, condition);
    QFETCH(QString, selected);
    QFETCH(QString, cancelled);
    MainWindow mw;
    open_data(mw, fixture(file));
    auto* status = mw.findChild<QLabel*>("selection_count");
    QVERIFY(status);
    // Before any Select If the label is empty, not "3 of 3".
    QCOMPARE(status->text(), QString());
    select_if(mw, condition);
    QCOMPARE(status->text(), selected);
    action(mw, "actionCancel_Selection")->trigger();
    QCOMPARE(status->text(), cancelled);
    // Another file has no selection of its own to count (the echo lines in
    // the pane are not kept).
    modal::answer(modal::press_button(QMessageBox::Discard));
    open_data(mw, fixture(file));
    QCOMPARE(status->text(), QString());
}

void TestSelectIf::cancel_selection_keeps_the_modified_flag() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    QVERIFY(!action(mw, "actionCancel_Selection")->isEnabled());
    // A direct cell edit enables Save, and the later selection and cancel must not clear that
    // flag.
    sheet(mw)->item(0, 1)->setText("0.9"); // an edit: Save becomes enabled
    QVERIFY(action(mw, "actionSave")->isEnabled());
    select_if(mw, "B > 0.5");
    // B is 0.6, 0.2, 0.5 at this point; the edit changed column 1's first cell to 0.9, and only
    // that case passes "B > 0.5".
    QCOMPARE(selection(mw), QString("100"));
    QVERIFY(action(mw, "actionSave")->isEnabled());
    action(mw, "actionCancel_Selection")->trigger();
    QCOMPARE(selection(mw), QString("111"));
    QVERIFY(!action(mw, "actionCancel_Selection")->isEnabled());
    QVERIFY(action(mw, "actionSave")->isEnabled());
    // After the cancel, get_column reads all three cases again.
    QCOMPARE(mw.get_column("A").size(), size_t(3));
    // Cancel Selection writes no echo, so only the select line is in the pane.
    QCOMPARE_TEXT(pane(mw), "select cases if B > 0.5\n\n");
}

void TestSelectIf::truth_table_leaves_deselected_cases_out() {
    MainWindow mw;
    open_data(mw, fixture("crisp.csv"));
    select_if(mw, "A == 1"); // Cat and Dog are left out
    QCOMPARE(selection(mw), QString("110011"));
    run_truth_table(mw, select_variables("Y", {"A", "B"}));
    QTableWidget* grid = mw.get_truth_table_window().table();
    // Rows are sorted before comparing, so only the configurations and their case counts are
    // checked, not the order of the grid. Each entry is A and B joined, then the number of cases.
    QStringList rows;
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + grid->item(r, 1)->text() + " " +
                    grid->item(r, TruthTableWindow::number_column)->text();
    rows.sort();
    // With the selection, the two configurations where A is 0 count no cases.
    QCOMPARE(rows, (QStringList{"00 0", "01 0", "10 2", "11 2"}));

    action(mw, "actionCancel_Selection")->trigger();
    run_truth_table(mw, select_variables("Y", {"A", "B"}));
    rows.clear();
    for (int r = 0; r < grid->rowCount(); ++r)
        rows << grid->item(r, 0)->text() + grid->item(r, 1)->text() + " " +
                    grid->item(r, TruthTableWindow::number_column)->text();
    rows.sort();
    // After Cancel Selection, the two cases left out before count again, one in each configuration
    // where A is 0.
    QCOMPARE(rows, (QStringList{"00 1", "01 1", "10 2", "11 2"}));
}

void TestSelectIf::computed_cells_follow_the_selection() {
    // A variable computed after a selection has no value for the
    // deselected cases either, so columns read together stay aligned.
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    select_if(mw, "B < 0.6");
    modal::answer(compute_answer("Y", "B * 2"));
    run(mw, "actionCompute");
    // B < 0.6 deselects the first case (0.6).
    QCOMPARE(selection(mw), QString("011"));
    // get_column gives Y only for the two selected cases, the same cases as B, while the sheet
    // below still shows 1.20 for the deselected row.
    QCOMPARE(mw.get_column("Y"), (std::vector<float>{0.4f, 1.0f}));
    QCOMPARE(mw.get_column("B"), (std::vector<float>{0.2f, 0.5f}));
    QCOMPARE(column_texts(mw, "Y"), (QStringList{"1.20", "0.40", "1.00"}));
}

void TestSelectIf::cell_that_is_no_number_data() {
    // Each row gives a file whose numeric column holds text in case 2, and the note Select If must
    // give naming that case, its variable and its text.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("endless loop") << "inject_loop.csv"
                                  << "Case 2 of variable A holds \"0;while(1){}\", which is not a number.";
    QTest::newRow("assignment to another variable")
        << "inject_assign.csv" << "Case 2 of variable A holds \"0.2;B=0.9\", which is not a number.";
    QTest::newRow("missing marker") << "dash.csv"
                                    << "Case 2 of variable B holds \"-\", which is not a number.";
    // The sheet reads "0,567" as text, not as 567.
    QTest::newRow("group separator") << "numbertexts.dat"
                                     << "Case 2 of variable B holds \"0,567\", which is not a "
                                        "number.";
}

void TestSelectIf::cell_that_is_no_number() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    MainWindow mw;
    // Opening a file whose numeric column holds such text says so first.
    const QStringList opened =
        open_data_noting(mw, fixture(file), file.startsWith("inject") || file.endsWith(".dat"));
    for (const QString& note : opened)
        QVERIFY2(note.startsWith("Missing Values: "), qPrintable(note));
    QStringList seen;
    modal::answer(select_if_answer("B > 0.25"));
    modal::answer(modal::note(&seen));
    run(mw, "actionSelect_If");
    QCOMPARE(seen, QStringList{"Select If Problem: " + message});
    // A refused condition deselects nothing, leaves Cancel Selection disabled and adds no echo.
    QVERIFY(!selection(mw).contains('0'));
    QVERIFY(!action(mw, "actionCancel_Selection")->isEnabled());
    QCOMPARE(pane(mw), QString());
}

void TestSelectIf::header_that_is_no_name() {
    // A header holding script text never reaches the engine: the other
    // variables work, and naming it in a condition fails (so every case
    // stays selected) rather than running it.
    MainWindow mw;
    QStringList warnings;
    // The file chooser is answered with the fixture. The one expected warning about the header is
    // captured in warnings.
    modal::answer(modal::choose_file(fixture("inject_header.dat")));
    modal::answer(modal::note(&warnings)); // the load reports the invalid name
    run(mw, "actionOpen");
    QCOMPARE(warnings.size(), 1);
    // The column is kept under its header text as column 1.
    QCOMPARE(mw.column_index("x;while(1){}"), 1);
    select_if(mw, "A > 0.5");
    // The other variable still works: only the first case has A above 0.5.
    QCOMPARE(selection(mw), QString("10"));
    select_if(mw, "x > 0");
    // Naming the header column in a condition fails, and a failed condition leaves every case
    // selected.
    QCOMPARE(selection(mw), QString("11"));
}

void TestSelectIf::syntax_hint() {
    SelectIfDialog dialog({"A", "B"});
    dialog.show();
    auto* hint = dialog.findChild<QLabel*>("syntaxHint");
    QVERIFY(hint);
    QCOMPARE(hint->text(), QString("Example: RICH > 0.5 && eu == 1"));
    QVERIFY(hint->isVisible());
    // Right under the expression field.
    const QWidget* field = dialog.findChild<QWidget*>("expression");
    // The hint must start at or below the expression field's bottom edge and less than 20 pixels
    // below it.
    QVERIFY(hint->geometry().top() >= field->geometry().bottom());
    QVERIFY(hint->geometry().top() - field->geometry().bottom() < 20);
    auto* functions = dialog.findChild<QListWidget*>("functions");
    // The tooltip of calibrate spells out what each of its arguments is.
    QCOMPARE(functions->findItems("calibrate(x,n1,n2,n3)", Qt::MatchExactly).first()->toolTip(),
             QString("calibrate(x, full membership, crossover, full non-membership)"));
}

// nancells.csv: N = 2, "nan", "inf". The analyses read the last two as
// missing values; so does Select If.
void TestSelectIf::missing_numbers_are_null() {
    MainWindow mw;
    open_data_noting(mw, fixture("nancells.csv"), 1);
    // Only the cases "nan" and "inf" are null; 2 is not.
    select_if(mw, "N == null");
    QCOMPARE(selection(mw), QString("011"));
}

void TestSelectIf::names_of_the_engine_data() {
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("selected");
    // refused, when not empty, names the column whose name the command rejects. In that case
    // selected is unused and every case must stay selected.
    QTest::addColumn<QString>("refused");
    // shadow.csv: X = 10, 0, 5.1; the columns Math, isFinite, calibrate, NaN
    // and in hold 1. They must not change what the prelude computes.
    QTest::newRow("prelude beside columns named like its globals")
        << "calibrate(X,10,5,0) > 0.5" << "101" << QString();
    // The column Math holds 1, so Math + X gives 11, 1, 6.1, and only the second is not above 5.
    QTest::newRow("a column named like a global, used") << "Math + X > 5" << "101" << QString();
    QTest::newRow("a column named like a word of the language") << "X > NaN" << QString() << "NaN";
    QTest::newRow("a column named like an operator") << "in > 0" << QString() << "in";
}

void TestSelectIf::names_of_the_engine() {
    QFETCH(QString, condition);
    QFETCH(QString, selected);
    QFETCH(QString, refused);
    MainWindow mw;
    open_data(mw, fixture("shadow.csv"));
    QStringList seen;
    modal::answer(select_if_answer(condition));
    // The note is queued only when a refusal is expected. An unlooked-for note would then show up
    // as unexpected in cleanup.
    if (!refused.isEmpty())
        modal::answer(modal::note(&seen));
    run(mw, "actionSelect_If");
    if (refused.isEmpty()) {
        QCOMPARE(selection(mw), selected);
        return;
    }
    QCOMPARE(seen, QStringList{"Select If Problem: The variable " + refused +
                               " cannot be used in an expression: its name is a word of the "
                               "script language. Rename it (double-click its header) and use "
                               "the new name."});
    QCOMPARE(selection(mw), QString("111"));
}

// The progress dialog's Cancel, pressed while the cases are judged.
void TestSelectIf::cancel_leaves_the_selection() {
    MainWindow mw;
    open_data(mw, fixture("transform.csv"));
    select_if(mw, "A > 0.5");
    const QString shown = pane(mw);
    ProgressCanceller canceller;
    // The canceller is already waiting when this second Select If runs, so its progress dialog is
    // cancelled.
    select_if(mw, "A < 0.5");
    QCOMPARE(canceller.title(), QString("Select If"));
    // The cancelled run keeps the selection, the echo and the enabled Cancel Selection from "A >
    // 0.5".
    QCOMPARE(selection(mw), QString("010"));
    QCOMPARE(pane(mw), shown);
    QVERIFY(action(mw, "actionCancel_Selection")->isEnabled());
}

LUMBO_TEST_MAIN(TestSelectIf)
#include "tst_selectif.moc"
