// Analyze > Truth Table Algorithm end to end: a fixture opened through
// File > Open, the variables chosen in the real dialog, and the truth table
// window's grid, messages, edits and export checked as the user sees them.
#include "app/mainwindow.h"
#include "app/script.h"
#include "app/busy.h"
#include "app/settings.h"
#include "commands.h"
#include "modal.h"
#include "process.h"
#include "progress.h"
#include "sheet.h"
#include "truthtable/cumulativepercentdelegate.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"
#include "truthtable/truthtablewindow.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Looks up a QAction among the widget's children by its object name. A missing name ends the whole
// run through qFatal, so a renamed action fails loudly at the lookup and callers can dereference
// the result without checking.
QAction* action(QWidget& w, const char* name) {
    QAction* a = w.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", name);
    return a;
}

// Returns the main window's truth table window by reference. The same object is fetched again
// after each rebuild, which is why later checks can compare its size and visibility before and
// after a new build.
TruthTableWindow& window_of(MainWindow& mw) {
    return mw.get_truth_table_window();
}
// The grid of the truth table window. Every reading helper below takes its cells from here, in the
// order the rows are currently shown.
QTableWidget* grid(MainWindow& mw) {
    return window_of(mw).table();
}

// The "number" cells as painted, top to bottom.
QStringList painted_numbers(MainWindow& mw) {
    QTableWidget* t = grid(mw);
    // The delegate, not the item, holds the painted text, because the percentage is added at paint
    // time. The cast relies on the grid's item delegate being a CumulativePercentDelegate.
    auto* delegate = qobject_cast<CumulativePercentDelegate*>(t->itemDelegate());
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts << delegate->display_text(t->model()->index(r, TruthTableWindow::number_column));
    return texts;
}

QStringList column_texts(QTableWidget* t, int column) {
    QStringList texts;
    for (int r = 0; r < t->rowCount(); ++r)
        texts << (t->item(r, column) ? t->item(r, column)->text() : QString("<>"));
    return texts;
}

// Rows as "conditions|number", top to bottom.
QStringList configurations(QTableWidget* t, int k) {
    QStringList rows;
    for (int r = 0; r < t->rowCount(); ++r) {
        QStringList cells;
        // Columns 0..k inclusive cover the k conditions and then the number column. With k = 3 a
        // crisp row reads "1|1|0|6". Every one of these cells must have an item, since text() is
        // called without a check.
        for (int c = 0; c <= k; ++c)
            cells << t->item(r, c)->text();
        rows << cells.join('|');
    }
    return rows;
}

modal::Answer code_delete(const QString& frequency, const QString& consistency,
                          const QString& pri = QString()) {
    // The values are captured by copy because the lambda runs later, when the Delete and code
    // dialog opens. It fills the three line edits by object name and then presses ok. An empty pri
    // leaves the PRI field blank, which the dialog takes as no PRI threshold.
    return [=](QWidget* dialog) {
        modal::set(dialog, "delete_edit", frequency);
        modal::set(dialog, "code_edit", consistency);
        modal::set(dialog, "pri", pri);
        modal::click(dialog, "ok");
    };
}

// The grid right after building truthtable_crisp.csv with outcome Y, conditions A, B, C and no
// case labels. Rows are ordered by number, descending, and their counts 6 + 3 + 1 make the 10
// cases. The outcome column stays blank until coded, and remainder rows (number 0) have no
// consistency cells.
const QString crisp_grid = "A|B|C|number|Y|raw consist.|PRI consist.|SYM consist\n"
                           "1|1|0|6|<>|0.833333|0.833333|0.833333\n"
                           "0|1|1|3|<>|0.8|0.769231|0.909091\n"
                           "0|0|0|1|<>|0|0|0\n"
                           "1|0|0|0|<>|<>|<>|<>\n"
                           "1|0|1|0|<>|<>|<>|<>\n"
                           "1|1|1|0|<>|<>|<>|<>\n"
                           "0|1|0|0|<>|<>|<>|<>\n"
                           "0|0|1|0|<>|<>|<>|<>";


// The grid row showing a configuration ("101": A present, B absent, C
// present); the test stops when no row shows it.
int row_of(QTableWidget* t, const QString& configuration) {
    for (int r = 0; r < t->rowCount(); ++r) {
        QString cells;
        // Only the first configuration.size() columns are joined. A three-letter configuration
        // such as "101" therefore reads the three condition cells and ignores the number and every
        // later column.
        for (int c = 0; c < configuration.size(); ++c)
            cells += t->item(r, c)->text();
        if (cells == configuration)
            return r;
    }
    qFatal("no grid row %s", qPrintable(configuration));
}

// File > Save Script after the steps done in `mw`; the script run by `lumbo
// run` in a fresh process and by File > Run Script in another window gives
// the text of mw's pane, byte for byte.
void script_gives_the_pane(MainWindow& mw, const QString& folder) {
    // The pane text is read before anything else runs. It is the reference that both replays must
    // reproduce exactly.
    const QString shown = mw.findChild<QPlainTextEdit*>("results")->toPlainText();
    const QString script = folder + "/study.lumbo";
    // The file choice is queued before the trigger, because Save Script opens a modal file dialog
    // that blocks until it is answered.
    modal::answer(modal::choose_file(script));
    action(mw, "actionSave_Script")->trigger();
    QVERIFY(modal::wait_done());
    const QString out = folder + "/out.txt";
    const Run run = run_lumbo({"run", script, "--output", out});
    // On failure the message carries lumbo's stderr followed by the saved script's bytes, so a
    // refused script is visible in the test log.
    QVERIFY2(run.status == 0, qPrintable(run.err + file_bytes(script)));
    QCOMPARE(QString::fromUtf8(file_bytes(out)), shown);

    MainWindow again;
    again.show();
    // The second window starts with Extended Reports off, as the recording window does. Any
    // extended output must therefore come from a line in the script itself, such as "extended on".
    again.findChild<QAction*>("actionExtended_Reports")->setChecked(false);
    modal::answer(modal::choose_file(script));
    action(again, "actionRun_Script")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(again.findChild<QPlainTextEdit*>("results")->toPlainText(), shown);
}

} // namespace

class TestTruthTableWindow : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function. Comparing modal::unexpected() with an empty
    // list fails the test that left any entry in it, even when its own checks passed.
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void fuzzy_table_with_case_labels();
    void undefined_pri_shows_a_space();
    void cumulative_percentages();
    void delete_and_code_keeps_the_last_thresholds();
    void send_to_output_prints_the_rows();
    void delete_and_code_data();
    void delete_and_code();
    void delete_and_code_sorted_by_outcome();
    void pri_threshold_data();
    void pri_threshold();
    void exclude_rows_without_cases();
    void thresholds_must_be_numbers_data();
    void thresholds_must_be_numbers();
    void case_count_in_status_line_data();
    void case_count_in_status_line();
    void delete_rows_data();
    void delete_rows();
    void reset_and_cancel();
    void save_as_csv();
    void save_as_csv_unwritable();
    void labels_follow_the_selected_cases();
    void negated_outcome();
    void too_many_conditions();
    void cancel_keeps_the_previous_table();
    void window_fits_its_columns_data();
    void window_fits_its_columns();
    void cancelled_build_keeps_the_previous_table();
    void minimisation_checks();
    void all_minimal_solutions_refused();
    void analysis_mode();
    void script_repeats_the_window_data();
    void script_repeats_the_window();
    void script_repeats_random_steps();
};

void TestTruthTableWindow::fuzzy_table_with_case_labels() {
    MainWindow mw;
    open_data(mw, fixture("truthtable.csv"));
    // Passing "name" as the case-id column adds the "cases" column. That column shifts the
    // outcome, cases and consistency columns checked below.
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "name"));

    TruthTableWindow& window = window_of(mw);
    QVERIFY(window.isVisible());
    QCOMPARE(window.windowTitle(), QString("Edit Truth Table"));
    // Niger (B missing) is left out; Gabon (A exactly 0.5) is in no row.
    QCOMPARE(sheet_text(grid(mw)),
             QString("A|B|C|number|Y|cases|raw consist.|PRI consist.|SYM consist\n"
                     "1|0|1|3|<>|<>|0.852459|0.526316|0.625\n"
                     "1|1|0|1|<>|<>|1|1|1\n"
                     "1|1|1|1|<>|<>|0.958333|0.833333|0.833333\n"
                     "0|0|0|1|<>|<>|0.70297|0.333333|0.333333\n"
                     "0|0|1|1|<>|<>|0.779736|0.375|0.375\n"
                     "0|1|1|1|<>|<>|0.891697|0.7|0.7\n"
                     "1|0|0|0|<>|<>|<>|<>|<>\n"
                     "0|1|0|0|<>|<>|<>|<>|<>"));
    // With three conditions the columns are A, B, C (0 to 2), number (3), Y (4), cases (5), then
    // raw, PRI and SYM consistency (6 to 8).
    QCOMPARE(window.get_outcome_column(), 4);
    QCOMPARE(window.get_cases_column(), 5);
    QCOMPARE(window.get_consistency_column(), 6);
    // The expected sum is written as float additions so it carries the same single-precision
    // rounding as the table's own sum.
    QCOMPARE(mw.get_truth_table().outcome_sum,
             0.6f + 0.8f + 0.2f + 0.9f + 0.1f + 0.7f + 0.5f + 0.6f + 0.4f);

    // A "cases" button on each row with cases, none on the remainders.
    QTableWidget* t = grid(mw);
    for (int r = 0; r < t->rowCount(); ++r)
        QCOMPARE(t->cellWidget(r, 5) != nullptr, r < 6);
    QString seen_text;
    // The answer is queued before the click because the button opens a modal message box. The
    // box's text is captured for comparison and the box is closed with Ok.
    modal::answer(modal::press_button(QMessageBox::Ok, &seen_text));
    qobject_cast<QPushButton*>(t->cellWidget(0, 5))->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen_text, QString("Ghana (0.60,0.60)\nCongo (0.55,0.50)\nGuinea (0.70,0.40)"));

    // The button follows its row when the grid is sorted another way.
    t->sortItems(6, Qt::AscendingOrder); // raw consist.: Chad's row first
    modal::answer(modal::press_button(QMessageBox::Ok, &seen_text));
    // After the sort, row 0 holds Chad's configuration. Clicking the widget now in row 0, column 5
    // must show Chad's label, which shows that the button moved with its row.
    qobject_cast<QPushButton*>(t->cellWidget(0, 5))->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen_text, QString("Chad (0.70,0.10)"));
}

void TestTruthTableWindow::undefined_pri_shows_a_space() {
    // Every outcome membership is 0.5: PRI has no value, shown as a single
    // space, and there is no SYM cell.
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    // "id" is the case-id column of the crisp fixture. Its presence is why the cases column sits
    // between Half and raw consist. in the expected header.
    run_truth_table(mw, select_variables("Half", {"A", "B", "C"}, "id"));
    QCOMPARE(sheet_text(grid(mw)),
             QString("A|B|C|number|Half|cases|raw consist.|PRI consist.|SYM consist\n"
                     "1|1|0|6|<>|<>|0.5| |<>\n"
                     "0|1|1|3|<>|<>|0.5| |<>\n"
                     "0|0|0|1|<>|<>|0.5| |<>\n"
                     "1|0|0|0|<>|<>|<>|<>|<>\n"
                     "1|0|1|0|<>|<>|<>|<>|<>\n"
                     "1|1|1|0|<>|<>|<>|<>|<>\n"
                     "0|1|0|0|<>|<>|<>|<>|<>\n"
                     "0|0|1|0|<>|<>|<>|<>|<>"));
}

void TestTruthTableWindow::cumulative_percentages() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    // The percentage is the running share of all 10 cases: 6 of 10 is 60%, 6 + 3 = 9 of 10 is 90%,
    // and the single case in the next row brings it to 100%, which the remainder rows repeat.
    QCOMPARE(painted_numbers(mw),
             (QStringList{"6     (60%)", "3     (90%)", "1     (100%)", "0     (100%)",
                          "0     (100%)", "0     (100%)", "0     (100%)", "0     (100%)"}));

    // Sorted any other way the numbers stand alone.
    QTableWidget* t = grid(mw);
    t->sortItems(TruthTableWindow::number_column, Qt::AscendingOrder);
    // Ascending by number, the five remainders come first, so mid(5) keeps the last three rows.
    // Those are 1, 3 and 6, each without a percentage.
    QCOMPARE(painted_numbers(mw).mid(5), (QStringList{"1", "3", "6"}));
    // Changing only the header's sort indicator resorts the grid, here by column A, descending.
    // The painted list follows that order and shows no percentages.
    t->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
    QCOMPARE(painted_numbers(mw).join(','), QString("0,0,0,6,0,0,1,3"));

    // Fuzzy shares round down at the half: 3 of 8 cases is 37%.
    MainWindow fuzzy;
    open_data(fuzzy, fixture("truthtable.csv"));
    run_truth_table(fuzzy, select_variables("Y", {"A", "B", "C"}));
    // Traced over 8 cases: 3 is 37.5% shown 37, then 4 is 50%, 5 is 62.5% shown 62, 6 is 75%, 7 is
    // 87.5% shown 87, and 8 is 100%.
    QCOMPARE(painted_numbers(fuzzy),
             (QStringList{"3     (37%)", "1     (50%)", "1     (62%)", "1     (75%)", "1     (87%)",
                          "1     (100%)", "0     (100%)", "0     (100%)"}));
    // With no cases left in the grid the number stands alone.
    grid(fuzzy)->setCurrentCell(6, 0);
    // With row 6 current, this action removes rows 0 to 6 and leaves only the last remainder row,
    // whose count is 0.
    action(window_of(fuzzy), "actionDelete_first_row_to_current_row")->trigger();
    QCOMPARE(painted_numbers(fuzzy), (QStringList{"0"}));
}

void TestTruthTableWindow::delete_and_code_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("consistency");
    QTest::addColumn<QString>("expected");
    // Frequency 1 keeps the three rows that have cases. Raw consistency 0.833333 and 0.8 both
    // reach 0.8, so those rows are coded 1 (a value equal to the threshold counts), and the row
    // with 0 is coded 0.
    QTest::newRow("defaults") << "1"
                              << ".8"
                              << "A|B|C|number|Y|raw consist.|PRI consist.|SYM consist\n"
                                 "1|1|0|6|1|0.833333|0.833333|0.833333\n"
                                 "0|1|1|3|1|0.8|0.769231|0.909091\n"
                                 "0|0|0|1|0|0|0|0";
    // Frequency 2 drops the one-case 0|0|0 row. Neither 0.833333 nor 0.8 reaches 0.85, so both
    // remaining rows are coded 0.
    QTest::newRow("two cases, 0.85") << "2"
                                     << "0.85"
                                     << "A|B|C|number|Y|raw consist.|PRI consist.|SYM consist\n"
                                        "1|1|0|6|0|0.833333|0.833333|0.833333\n"
                                        "0|1|1|3|0|0.8|0.769231|0.909091";
    // A threshold of 0 keeps the remainders; without a raw consistency they
    // are coded 0 and stay below the coded rows.
    QTest::newRow("keep remainders") << "0"
                                     << "0.8"
                                     << "A|B|C|number|Y|raw consist.|PRI consist.|SYM consist\n"
                                        "1|1|0|6|1|0.833333|0.833333|0.833333\n"
                                        "0|1|1|3|1|0.8|0.769231|0.909091\n"
                                        "0|0|0|1|0|0|0|0\n"
                                        "1|0|0|0|0|<>|<>|<>\n"
                                        "1|0|1|0|0|<>|<>|<>\n"
                                        "1|1|1|0|0|<>|<>|<>\n"
                                        "0|1|0|0|0|<>|<>|<>\n"
                                        "0|0|1|0|0|<>|<>|<>";
}

void TestTruthTableWindow::delete_and_code() {
    QFETCH(QString, frequency);
    QFETCH(QString, consistency);
    QFETCH(QString, expected);
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    // The grid is checked against crisp_grid before coding, so the expected result is always
    // measured from the same starting table.
    QCOMPARE(sheet_text(grid(mw)), crisp_grid);

    QString label;
    // The answer first records the dialog's title and label text, then fills the fields through
    // code_delete. The label must be read while the dialog is still open.
    modal::answer([&](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Dialog"));
        label = dialog->findChild<QLabel*>("label_2")->text();
        code_delete(frequency, consistency)(dialog);
    });
    QAction* code = action(window_of(mw), "actionDelete_and_code");
    QCOMPARE(code->text(), QString("Delete and code..."));
    // Ctrl+D is checked as the shortcut's text form, as the menu shows it.
    QCOMPARE(code->shortcut().toString(), QString("Ctrl+D"));
    code->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(label, QString("and set Y to 1 for rows with consist >="));
    QCOMPARE(sheet_text(grid(mw)), expected);
    // Sorted by raw consistency, its first cell current.
    QTableWidget* t = grid(mw);
    // Without a cases column, raw consist. is column 5. After coding, the grid is left sorted on
    // it, descending, with that column's top cell current.
    QCOMPARE(t->horizontalHeader()->sortIndicatorSection(), 5);
    QCOMPARE(t->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(t->currentRow(), 0);
    QCOMPARE(t->currentColumn(), 5);
}

void TestTruthTableWindow::thresholds_must_be_numbers_data() {
    QTest::addColumn<QString>("frequency");
    QTest::addColumn<QString>("consistency");
    QTest::addColumn<QString>("pri");
    QTest::addColumn<QString>("message");
    // Each row puts one bad value in one field and leaves the others valid. The message must quote
    // the text as typed and name the field it came from.
    QTest::newRow("frequency") << "abc" << "0.8" << ""
                               << "Invalid Number: \"abc\" is not a number. Please enter a number "
                                  "for the frequency threshold.";
    QTest::newRow("consistency") << "1" << "abc" << ""
                                 << "Invalid Number: \"abc\" is not a number. Please enter a "
                                    "number for the consistency threshold.";
    QTest::newRow("empty") << "1" << "" << ""
                           << "Invalid Number: \"\" is not a number. Please enter a number for "
                              "the consistency threshold.";
    // "inf" is a number to some parsers, but it is not finite, and it draws the same message as
    // text that is not a number.
    QTest::newRow("not finite") << "inf" << "0.8" << ""
                                << "Invalid Number: \"inf\" is not a number. Please enter a number "
                                   "for the frequency threshold.";
    // A comma as the decimal mark is refused in the PRI field. A blank PRI field, as in the other
    // rows, is accepted.
    QTest::newRow("PRI") << "1" << "0.8" << "0,7"
                         << "Invalid Number: \"0,7\" is not a number. Please enter a number for "
                            "the PRI consistency threshold.";
}

void TestTruthTableWindow::thresholds_must_be_numbers() {
    QFETCH(QString, frequency);
    QFETCH(QString, consistency);
    QFETCH(QString, pri);
    QFETCH(QString, message);
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));

    // OK is refused with a message and the dialog stays open for a number.
    QStringList seen;
    bool still_open = false;
    // Three answers are queued in order: the dialog filled with the bad values, then the message
    // box noted into seen, then the same dialog again, which records whether it is still shown and
    // refills it with valid values.
    modal::answer(code_delete(frequency, consistency, pri));
    modal::answer(modal::note(&seen));
    modal::answer([&](QWidget* dialog) {
        still_open = dialog->isVisible();
        code_delete("1", ".8")(dialog);
    });
    action(window_of(mw), "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, QStringList{message});
    QVERIFY(still_open);
    // The final grid equals the "defaults" coding of delete_and_code_data. It shows that the
    // refused OK changed nothing and only the second OK coded the table.
    QCOMPARE(sheet_text(grid(mw)), QString("A|B|C|number|Y|raw consist.|PRI consist.|SYM consist\n"
                                           "1|1|0|6|1|0.833333|0.833333|0.833333\n"
                                           "0|1|1|3|1|0.8|0.769231|0.909091\n"
                                           "0|0|0|1|0|0|0|0"));
}

void TestTruthTableWindow::case_count_in_status_line_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("messages");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("expected");
    // The messages column counts the notes that opening the file shows. missing.csv draws one and
    // the other files draw none.
    QTest::newRow("none missing") << "truthtable_crisp.csv" << 0 << QStringList{"A", "B", "C"}
                                  << "10 cases";
    // Case b lacks B, c the outcome, and e holds n/a in A.
    QTest::newRow("missing values") << "missing.csv" << 1 << QStringList{"A", "B"}
                                    << "3 cases, 3 left out for missing values";
    // With A alone, case b (which lacks only B) counts again: of the six cases, 4 are counted and
    // c and e are left out.
    QTest::newRow("only in the chosen variables") << "missing.csv" << 1 << QStringList{"A"}
                                                  << "4 cases, 2 left out for missing values";
    // halves.csv: k5 lacks A, k2 lacks C; k1 is at 0.5 in A and B, k2 in A,
    // k3 in B. A case at 0.5 in a condition has membership 0.5 at most in
    // every configuration, so no row shows it.
    QTest::newRow("at 0.5 in two conditions")
        << "halves.csv" << 0 << QStringList{"A", "B"}
        << "4 cases, 1 left out for missing values; 3 cases at exactly 0.5 in a condition "
           "belong to no row (A 2, B 2)";
    // k5 (no A) and k2 (no C) are both left out. Of the 0.5 cases only k1 remains in A, so the
    // line gives a single case and names the condition.
    QTest::newRow("one case at 0.5")
        << "halves.csv" << 0 << QStringList{"A", "C"}
        << "3 cases, 2 left out for missing values; 1 case at exactly 0.5 in A belongs to no row";
    // Only k2 (no C) is left out. k1 and k3 are both at 0.5 in B, giving 2 cases in one condition.
    QTest::newRow("two cases at 0.5 in one condition")
        << "halves.csv" << 0 << QStringList{"C", "B"}
        << "4 cases, 1 left out for missing values; 2 cases at exactly 0.5 in B belong to no row";
    // With C alone, k2 is the only case left out and no case is at 0.5 in C, so the line has no
    // second clause.
    QTest::newRow("none at 0.5") << "halves.csv" << 0 << QStringList{"C"}
                                 << "4 cases, 1 left out for missing values";
}

void TestTruthTableWindow::case_count_in_status_line() {
    QFETCH(QString, file);
    QFETCH(int, messages);
    QFETCH(QStringList, conditions);
    QFETCH(QString, expected);
    MainWindow mw;
    QStringList seen;
    // The file dialog answer comes first, then one note answer per expected message, in the order
    // the dialogs open during Open.
    modal::answer(modal::choose_file(fixture(file)));
    for (int i = 0; i < messages; ++i)
        modal::answer(modal::note(&seen));
    action(mw, "actionOpen")->trigger();
    QVERIFY(modal::wait_done());
    run_truth_table(mw, select_variables("Y", conditions));
    auto* label = window_of(mw).findChild<QLabel*>("case_count");
    QVERIFY(label);
    QCOMPARE(label->text(), expected);
    // isVisibleTo checks the label against the window itself. The label must be shown within the
    // window, not merely exist.
    QVERIFY(label->isVisibleTo(&window_of(mw)));
}

void TestTruthTableWindow::delete_and_code_sorted_by_outcome() {
    // With the grid sorted by the outcome column, writing a code must not
    // move rows under the walk: every row still gets its own code.
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    QTableWidget* t = grid(mw);
    // Row 2 is the 0|0|0 row. Coding it by hand makes the outcome column hold mixed values before
    // the sort on column 4.
    t->setItem(2, 4, new QTableWidgetItem("0")); // one row coded by hand
    t->sortItems(4, Qt::AscendingOrder);
    modal::answer(code_delete("0", "0.8"));
    action(window_of(mw), "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    // Frequency 0 keeps all eight rows. The final order is raw consistency descending, with the
    // remainders last: the two rows at or above 0.8 read 1, and the row with 0 and the remainders
    // read 0.
    QCOMPARE(column_texts(t, 4), (QStringList{"1", "1", "0", "0", "0", "0", "0", "0"}));
    QCOMPARE(column_texts(t, 5),
             (QStringList{"0.833333", "0.8", "0", "<>", "<>", "<>", "<>", "<>"}));
}

// The outcome codes after Delete and code with a PRI threshold, in grid
// order (raw consistency descending). A row whose PRI cell is blank has no
// PRI and is coded 0 under any threshold.
void TestTruthTableWindow::pri_threshold_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("consistency");
    QTest::addColumn<QString>("pri");
    QTest::addColumn<QString>("pri_cells");
    QTest::addColumn<QString>("codes");
    // These are the PRI cells of truthtable.csv's six rows with cases, in raw consistency order
    // (1, 0.958333, 0.891697, 0.852459, 0.779736, 0.70297).
    const QString fuzzy_pri = "1|0.833333|0.7|0.526316|0.375|0.333333";
    // Without a PRI threshold, raw consistency alone decides: the first four rows reach 0.8 and
    // the last two do not.
    QTest::newRow("no PRI threshold") << "truthtable.csv" << "Y" << "0.8" << "" << fuzzy_pri
                                      << "1|1|1|1|0|0";
    // A field holding only spaces counts as no PRI threshold and codes like the row above.
    QTest::newRow("blank field") << "truthtable.csv" << "Y" << "0.8" << "  " << fuzzy_pri
                                 << "1|1|1|1|0|0";
    // The third row's PRI is exactly 0.7, so it is coded 1. The fourth row's 0.526316 falls short
    // and is coded 0, even though its raw consistency passes.
    QTest::newRow("PRI 0.7, reached exactly") << "truthtable.csv" << "Y" << "0.8" << "0.7"
                                              << fuzzy_pri << "1|1|1|0|0|0";
    QTest::newRow("PRI 0.75") << "truthtable.csv" << "Y" << "0.8" << ".75" << fuzzy_pri
                              << "1|1|0|0|0|0";
    // A consistency threshold of 0 lets every raw value pass. PRI at least 0.35 keeps the first
    // five rows, and 0.333333 is coded 0.
    QTest::newRow("PRI alone decides") << "truthtable.csv" << "Y" << "0" << "0.35" << fuzzy_pri
                                       << "1|1|1|1|1|0";
    // Every PRI cell of the Half outcome is blank. With no PRI threshold, raw 0.5 reaches 0.5 and
    // all three rows are coded 1. Under threshold 0 the blank PRI codes each row 0.
    QTest::newRow("no PRI, no threshold") << "truthtable_crisp.csv" << "Half" << "0.5" << ""
                                          << " | | " << "1|1|1";
    QTest::newRow("no PRI, threshold 0") << "truthtable_crisp.csv" << "Half" << "0.5" << "0"
                                         << " | | " << "0|0|0";
}

void TestTruthTableWindow::pri_threshold() {
    QFETCH(QString, file);
    QFETCH(QString, outcome);
    QFETCH(QString, consistency);
    QFETCH(QString, pri);
    QFETCH(QString, pri_cells);
    QFETCH(QString, codes);
    MainWindow mw;
    open_data(mw, fixture(file));
    run_truth_table(mw, select_variables(outcome, {"A", "B", "C"}));
    QString label;
    modal::answer([&](QWidget* dialog) {
        label = dialog->findChild<QLabel*>("label_3")->text();
        // Each data row builds a new MainWindow, and the PRI field must be empty when the dialog
        // first opens in it.
        QCOMPARE(dialog->findChild<QLineEdit*>("pri")->text(), QString());
        code_delete("1", consistency, pri)(dialog);
    });
    action(window_of(mw), "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(label, QString("PRI consistency threshold"));
    TruthTableWindow& w = window_of(mw);
    // The PRI column is the one just right of raw consistency. Reading it this way works with or
    // without a cases column.
    QCOMPARE(column_texts(grid(mw), w.get_consistency_column() + 1).join('|'), pri_cells);
    QCOMPARE(column_texts(grid(mw), w.get_outcome_column()).join('|'), codes);
}

// Rows without cases can be marked "Exclude" (Edit menu and the grid's
// context menu); the marks show in a check column, survive Delete and code
// and are gone when the grid is rebuilt.
void TestTruthTableWindow::exclude_rows_without_cases() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    TruthTableWindow& w = window_of(mw);
    QTableWidget* t = grid(mw);
    QAction* exclude = action(w, "actionExclude");
    QCOMPARE(exclude->text(), QString("Exclude"));
    QCOMPARE(t->contextMenuPolicy(), Qt::CustomContextMenu);
    // -1 means the grid has no Exclude column yet. The column only appears with the first mark.
    QCOMPARE(w.get_exclude_column(), -1);

    t->setCurrentCell(0, 0); // 1|1|0, six cases
    QVERIFY(!exclude->isEnabled());
    t->setCurrentCell(3, 0); // 1|0|0, no cases
    QVERIFY(exclude->isEnabled());
    QVERIFY(!exclude->isChecked());
    exclude->trigger();
    // The Exclude column is appended after the eight existing columns (0 to 7), so it sits at
    // index 8.
    QCOMPARE(w.get_exclude_column(), 8);
    QCOMPARE(t->horizontalHeaderItem(8)->text(), QString("Exclude"));
    QStringList marks;
    for (int r = 0; r < t->rowCount(); ++r)
        marks << (t->item(r, 8) ? (t->item(r, 8)->checkState() == Qt::Checked ? "x" : "o")
                                : QString("<>"));
    QCOMPARE(marks.join('|'), QString("<>|<>|<>|x|o|o|o|o"));
    // Reading the two sets: 1|0|0 is 0b001 and 0|0|1 is 0b100, so condition A maps to the lowest
    // bit and C to the highest.
    QCOMPARE(w.excluded(), (std::set<Configuration>{0b001}));

    // A check box in the column marks a row as well.
    t->item(7, 8)->setCheckState(Qt::Checked); // 0|0|1
    QCOMPARE(w.excluded(), (std::set<Configuration>{0b001, 0b100}));
    t->setCurrentCell(7, 0);
    // The action's checked state follows the current row's mark. Triggering it again on that row
    // clears the check box.
    QVERIFY(exclude->isChecked());
    exclude->trigger();
    QCOMPARE(t->item(7, 8)->checkState(), Qt::Unchecked);
    QCOMPARE(w.excluded(), (std::set<Configuration>{0b001}));

    // Delete and code removes the rows without cases; the mark stays.
    modal::answer(code_delete("1", "0.8"));
    action(w, "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    // Coding with frequency 1 leaves the three rows with cases. The excluded set still holds 0b001
    // although its row is no longer shown.
    QCOMPARE(t->rowCount(), 3);
    QCOMPARE(w.excluded(), (std::set<Configuration>{0b001}));

    qobject_cast<QPushButton*>(w.findChild<QPushButton*>("reset"))->click();
    QVERIFY(w.excluded().empty());
    QCOMPARE(w.get_exclude_column(), -1);
    // Reset rebuilds the grid: the marks are dropped and the Exclude column goes, back to eight
    // columns.
    QCOMPARE(t->columnCount(), 8);
}

void TestTruthTableWindow::delete_rows_data() {
    QTest::addColumn<QString>("action_name");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("remaining");
    // These are the crisp grid's rows as configurations() reads them: three conditions and number,
    // in the built order.
    const QStringList all{"1|1|0|6", "0|1|1|3", "0|0|0|1", "1|0|0|0",
                          "1|0|1|0", "1|1|1|0", "0|1|0|0", "0|0|1|0"};
    QTest::newRow("current, first") << "actionDelete_current_row" << 0 << QStringList(all.mid(1));
    QTest::newRow("current, last") << "actionDelete_current_row" << 7 << QStringList(all.mid(0, 7));
    // Deleting from the first row to the last removes every row, so nothing remains.
    QTest::newRow("to last, first") << "actionDelete_current_row_to_last_row" << 0 << QStringList();
    QTest::newRow("to last, last")
        << "actionDelete_current_row_to_last_row" << 7 << QStringList(all.mid(0, 7));
    QTest::newRow("to last, middle")
        << "actionDelete_current_row_to_last_row" << 3 << QStringList(all.mid(0, 3));
    QTest::newRow("from first, first")
        << "actionDelete_first_row_to_current_row" << 0 << QStringList(all.mid(1));
    QTest::newRow("from first, last")
        << "actionDelete_first_row_to_current_row" << 7 << QStringList();
    // With row 3 current, rows 0 to 3 go and the list keeps all.mid(4).
    QTest::newRow("from first, middle")
        << "actionDelete_first_row_to_current_row" << 3 << QStringList(all.mid(4));
}

void TestTruthTableWindow::delete_rows() {
    QFETCH(QString, action_name);
    QFETCH(int, row);
    QFETCH(QStringList, remaining);
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    TruthTableWindow& window = window_of(mw);
    QAction* a = action(window, action_name.toLatin1().constData());
    // The delete actions stay disabled until a cell is current. Column 4 is chosen only to show
    // that any column of the row makes it current.
    QVERIFY(!a->isEnabled()); // nothing selected yet
    grid(mw)->setCurrentCell(row, 4);
    QVERIFY(a->isEnabled());
    a->trigger();
    QCOMPARE(configurations(grid(mw), 3), remaining);
}

void TestTruthTableWindow::reset_and_cancel() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    TruthTableWindow& window = window_of(mw);
    modal::answer(code_delete("1", ".8"));
    action(window, "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(grid(mw)->rowCount(), 3);

    // Reset sorts by the column the grid was last sorted by (here raw
    // consistency, which the remainders lack), then by "number".
    modal::click(&window, "reset");
    // Traced: the three rows with a raw consistency come first by its descending value; the five
    // remainders, which lack one, follow in the order shown.
    QCOMPARE(configurations(grid(mw), 3),
             (QStringList{"1|1|0|6", "0|1|1|3", "0|0|0|1", "1|0|0|0", "0|1|0|0", "0|0|1|0",
                          "1|0|1|0", "1|1|1|0"}));
    // Reset also clears the codes: each of the eight outcome cells is back to having no item.
    QCOMPARE(column_texts(grid(mw), 4), QStringList(QVector<QString>(8, "<>").toList()));

    // Cancel hides the window. The grid keeps the eight rows that Reset rebuilt.
    modal::click(&window, "cancel");
    QVERIFY(!window.isVisible());
    QCOMPARE(grid(mw)->rowCount(), 8);
}

void TestTruthTableWindow::save_as_csv() {
    QTemporaryDir dir;
    // "ttpath" is cleared so the first file dialog does not start from a directory an earlier test
    // left in the settings.
    app_settings().setValue("ttpath", QString());
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "id"));
    TruthTableWindow& window = window_of(mw);
    modal::answer(code_delete("1", ".8"));
    action(window, "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());

    const QString path = dir.filePath("coded.csv");
    QString title;
    modal::answer([&](QWidget* w) {
        title = w->windowTitle();
        modal::choose_file(path)(w);
    });
    action(window, "actionSave_as_CSV")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Save File"));
    // After a save, "ttpath" holds the absolute directory of the chosen file, not the file path
    // itself.
    QCOMPARE(app_settings().value("ttpath").toString(), QFileInfo(path).absolutePath());

    QFile saved(path), expected(fixture("truthtable_crisp_coded.csv"));
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QVERIFY(expected.open(QIODevice::ReadOnly));
    // The export is compared byte for byte with a stored fixture, so any change of separator,
    // number format or column order fails here.
    QCOMPARE(saved.readAll(), expected.readAll());

    // The next export starts in that directory.
    QString start;
    modal::answer([&](QWidget* w) {
        // The second dialog only reports the directory it starts in and is cancelled, so no second
        // file is written.
        start = qobject_cast<QFileDialog*>(w)->directory().absolutePath();
        modal::cancel()(w);
    });
    action(window, "actionSave_as_CSV")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(start, QFileInfo(path).absolutePath());
}

void TestTruthTableWindow::save_as_csv_unwritable() {
    // A name under a plain file cannot be written: the message names it, and
    // the directory is remembered all the same.
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    {
        // An empty regular file is created, and its closing brace closes it. A path below it
        // cannot be opened, because its parent is not a directory.
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString path = plain + "/table.csv";
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    QString text, title;
    modal::answer([&](QWidget* w) {
        auto* d = qobject_cast<QFileDialog*>(w);
        d->setDirectory(dir.path());
        // The path is typed into the file dialog's own name field and the dialog is accepted
        // directly, since the path cannot be reached by browsing.
        d->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog*>(d)->accept();
    });
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    action(window_of(mw), "actionSave_as_CSV")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Error opening file"));
    // The message ends with the system's reason for the failed open, here "Not a directory".
    QCOMPARE(text, "Unable to open file " + path + ": Not a directory");
    // Even though the save failed, "ttpath" holds the chosen file's parent path, which is the
    // plain file.
    QCOMPARE(app_settings().value("ttpath").toString(), plain);
}

void TestTruthTableWindow::labels_follow_the_selected_cases() {
    MainWindow mw;
    open_data(mw, fixture("truthtable.csv"));
    QTableWidget* sheet = mw.findChild<QTableWidget*>("tableWidget");
    // Mali deselected as Select If leaves it; Kenya's label cell absent.
    for (int c = 0; c < sheet->columnCount(); ++c)
        sheet->item(2, c)->setFlags(sheet->item(2, c)->flags() & ~Qt::ItemIsEnabled);
    // The item in column 0 of row 1 is taken out and deleted, leaving that case without a label
    // cell.
    delete sheet->takeItem(1, 0);
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "name"));

    const StringData* sd = mw.get_case_ids();
    QVERIFY(sd);
    QCOMPARE(sd->names, std::vector<std::string>{"name"});
    // The list has eight entries. The deselected row is absent, and the case whose label cell was
    // removed is kept with an empty string.
    QCOMPARE(sd->lists[0], (std::vector<std::string>{"Ghana", "", "Togo", "Chad", "Benin", "Congo",
                                                     "Gabon", "Guinea"}));
    QStringList all;
    for (const CALC_DATA& row : mw.get_truth_table().rows)
        for (const std::string& label : row.cases)
            all << QString::fromStdString(label);
    all.sort();
    // Seven labels come from eight listed cases: Gabon is at exactly 0.5 in A and belongs to no
    // row. The first entry is the unnamed case: an empty name before its memberships.
    QCOMPARE(all, (QStringList{" (0.70,0.80)", "Benin (0.70,0.70)", "Chad (0.70,0.10)",
                               "Congo (0.55,0.50)", "Ghana (0.60,0.60)", "Guinea (0.70,0.40)",
                               "Togo (0.60,0.90)"}));

    // Without "Show solution cases" there are no labels and no "cases" column.
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    // A rerun without a case-id column clears the stored labels. The grid loses its cases column,
    // which leaves 8 columns with raw consistency at 5.
    QVERIFY(mw.get_case_ids() == nullptr);
    QCOMPARE(grid(mw)->columnCount(), 8);
    QCOMPARE(window_of(mw).get_consistency_column(), 5);
}

void TestTruthTableWindow::negated_outcome() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("~Y", {"A", "B"}));
    const TruthTable& tt = mw.get_truth_table();
    // The negated outcome keeps the "~Y" name as typed.
    QCOMPARE(tt.outcome_name, std::string("~Y"));
    // Each stored outcome value is 1 minus the case's Y membership. 1.0f - 0.4f is written as
    // float arithmetic to match the stored single-precision value.
    QCOMPARE(tt.outcome, (std::vector<float>{0, 0, 0, 0, 1, 0, 1.0f - 0.4f, 1, 0, 0}));
    // With two conditions there are four configurations. The one without cases (1|0) is the only
    // remainder.
    QCOMPARE(sheet_text(grid(mw)), QString("A|B|number|~Y|raw consist.|PRI consist.|SYM consist\n"
                                           "1|1|6|<>|0.166667|0.166667|0.166667\n"
                                           "0|1|3|<>|0.2|0.0769231|0.0909091\n"
                                           "0|0|1|<>|1|1|1\n"
                                           "1|0|0|<>|<>|<>|<>"));
}

void TestTruthTableWindow::too_many_conditions() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_wide.csv"));
    // "Y" is passed as the label column only to give the first table stored labels, so the pointer
    // comparison below can show that they survive.
    run_truth_table(mw, select_variables("Y", {"C1", "C2"}, "Y"));
    const StringData* labels = mw.get_case_ids();
    const QString before = sheet_text(grid(mw));

    QStringList all;
    for (int i = 1; i <= 17; ++i)
        all << QString("C%1").arg(i);
    QString text, title;
    // The queued answers fill the variable dialog with all seventeen conditions, then close the
    // refusal box with Ok, capturing its text and title.
    modal::answer(select_variables("Y", all));
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    // The dialog is still open with the choice as it was, for the user to
    // take conditions out; here the user gives up.
    QString outcome_after;
    QStringList conditions_after;
    // A third answer finds the same variable dialog open again. It reads the outcome and the
    // listed conditions, then rejects the dialog.
    modal::answer([&](QWidget* dialog) {
        outcome_after = dialog->findChild<QLineEdit*>("outcome")->text();
        auto* table = dialog->findChild<QTableWidget*>("causal_conditions");
        for (int r = 0; r < table->rowCount(); ++r)
            conditions_after << table->item(r, 0)->text();
        modal::reject(dialog);
    });
    action(mw, "actionTruth_Table_Algorithm")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Too Many Conditions"));
    QCOMPARE(text, QString("A truth table can have at most 16 causal conditions; 17 were chosen."));
    QCOMPARE(outcome_after, QString("Y"));
    QCOMPARE(conditions_after, all);
    // Nothing was touched.
    QCOMPARE(mw.get_case_ids(), labels);
    QCOMPARE(mw.get_truth_table().condition_names, (std::vector<std::string>{"C1", "C2"}));
    QCOMPARE(sheet_text(grid(mw)), before);

    // Sixteen are taken.
    run_truth_table(mw, select_variables("Y", all.mid(0, 16)));
    // Sixteen conditions give 2^16 = 65536 configurations, and the grid shows every one of them.
    QCOMPARE(grid(mw)->rowCount(), 65536);
    QCOMPARE(
        configurations(grid(mw), 16).mid(0, 2),
        (QStringList{"1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1|1", "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1"}));
}

void TestTruthTableWindow::cancel_keeps_the_previous_table() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "id"));
    const StringData* labels = mw.get_case_ids();
    // Cancelling the variable dialog must leave the stored labels, the conditions, the grid and
    // the open window as they were.
    modal::answer(modal::cancel());
    action(mw, "actionTruth_Table_Algorithm")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(mw.get_case_ids(), labels);
    QCOMPARE(mw.get_truth_table().condition_names, (std::vector<std::string>{"A", "B", "C"}));
    QCOMPARE(grid(mw)->rowCount(), 8);
    QVERIFY(window_of(mw).isVisible());
}

void TestTruthTableWindow::window_fits_its_columns_data() {
    QTest::addColumn<int>("conditions");
    QTest::newRow("five") << 5;
    QTest::newRow("ten") << 10;
}

void TestTruthTableWindow::window_fits_its_columns() {
    QFETCH(int, conditions);
    MainWindow mw;
    open_data(mw, fixture("truthtable_wide.csv"));
    QStringList chosen;
    for (int i = 1; i <= conditions; ++i)
        chosen << QString("C%1").arg(i);
    // "C17" is the case-id column, which adds a cases column with buttons to measure.
    run_truth_table(mw, select_variables("Y", chosen, "C17"));
    TruthTableWindow& window = window_of(mw);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTableWidget* t = grid(mw);

    // The design size is the least; every column shows without scrolling
    // sideways, each as wide as its header and cells need.
    QVERIFY(window.width() >= 800 && window.height() >= 600);
    // Layout can settle after the window is exposed, so the test waits until the horizontal scroll
    // bar has nothing to scroll.
    QVERIFY(QTest::qWaitFor([&] { return t->horizontalScrollBar()->maximum() == 0; }));
    // Besides the conditions there are six columns: number, Y, cases, raw, PRI and SYM consist.
    // Five conditions make 11 columns.
    QCOMPARE(t->columnCount(), conditions + 6);
    for (int c = 0; c < t->columnCount(); ++c) {
        QVERIFY2(t->columnWidth(c) >= t->horizontalHeader()->sectionSizeHint(c),
                 qPrintable(t->horizontalHeaderItem(c)->text()));
        for (int r = 0; r < t->rowCount(); ++r)
            if (const QTableWidgetItem* item = t->item(r, c))
                QVERIFY(t->columnWidth(c) > t->fontMetrics().horizontalAdvance(item->text()));
    }
    // "12     (45%)" fits the number column, the whole word the buttons.
    auto* delegate = qobject_cast<CumulativePercentDelegate*>(t->itemDelegate());
    const QString painted = delegate->display_text(t->model()->index(0, TruthTableWindow::number_column));
    // Under the default sort the top row's painted number carries its percentage, so the longest
    // form of the number is the one measured.
    QVERIFY(painted.contains("%)"));
    QVERIFY(t->columnWidth(TruthTableWindow::number_column) > t->fontMetrics().horizontalAdvance(painted));
    auto* button = qobject_cast<QPushButton*>(t->cellWidget(0, window.get_cases_column()));
    QVERIFY(button);
    QVERIFY(button->width() >= button->sizeHint().width());
    // And the window stays within the screen.
    QVERIFY(window.screen()->availableGeometry().contains(window.geometry()));
}

void TestTruthTableWindow::cancelled_build_keeps_the_previous_table() {
    MainWindow mw;
    open_data(mw, fixture("truthtable.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "name"));
    const StringData* labels = mw.get_case_ids();
    const QString before = sheet_text(grid(mw));
    const QSize size_before = window_of(mw).size();

    // The progress dialog shows at once here, as it does for a long build;
    // the user cancels it as soon as it is up.
    ProgressCanceller canceller;
    // This rebuild uses outcome C and conditions A and B without labels, so a completed build
    // would differ from the previous table in each thing checked below.
    run_truth_table(mw, select_variables("C", {"A", "B"}));
    canceller.stop();

    QCOMPARE(canceller.title(), QString("Truth Table Algorithm"));
    QCOMPARE(mw.get_case_ids(), labels);
    QCOMPARE(mw.get_truth_table().condition_names, (std::vector<std::string>{"A", "B", "C"}));
    QCOMPARE(mw.get_truth_table().outcome_name, std::string("Y"));
    QCOMPARE(sheet_text(grid(mw)), before);
    // The window size is compared as well, since a new build resizes the window to fit its
    // columns.
    QCOMPARE(window_of(mw).size(), size_before);
    QVERIFY(window_of(mw).isVisible());

    // Not cancelled, the same dialog lets the build finish.
    run_truth_table(mw, select_variables("C", {"A", "B"}));
    QCOMPARE(mw.get_truth_table().condition_names, (std::vector<std::string>{"A", "B"}));
    QVERIFY(mw.get_case_ids() == nullptr);
    QCOMPARE(grid(mw)->rowCount(), 4);
}

void TestTruthTableWindow::minimisation_checks() {
    MainWindow mw;
    open_data(mw, fixture("truthtable_crisp.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    TruthTableWindow& window = window_of(mw);
    QCOMPARE(window.findChild<QPushButton*>("specifyAnalysis")->text(),
             QString("Specify Analysis"));
    // In this mode the Standard Analyses button is shown, unlike in analysis_mode below.
    QVERIFY(!window.findChild<QPushButton*>("standardAnalyses")->isHidden());

    // Standard Analyses refuses an uncoded row.
    QString text;
    // The message answer is queued before the click, because the refusal is a modal box.
    modal::answer(modal::press_button(QMessageBox::Ok, &text));
    modal::click(&window, "standardAnalyses");
    QVERIFY(modal::wait_done());
    QCOMPARE(text, QString("Please code Outcome variable first."));

    // Specify Analysis goes ahead with uncoded rows, or with the dialog
    // cancelled, without any message.
    modal::answer(modal::cancel());
    modal::click(&window, "specifyAnalysis");
    QVERIFY(modal::wait_done());
    modal::answer([](QWidget* dialog) {
        QCOMPARE(dialog->windowTitle(), QString("Specify Analysis"));
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    modal::click(&window, "specifyAnalysis");
    QVERIFY(modal::wait_done());

    // Coded, remainders kept and coded 0 (no raw consistency): both run.
    modal::answer(code_delete("0", "0.8"));
    action(window, "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    modal::answer(modal::cancel()); // the expectations of the intermediate solution
    modal::click(&window, "standardAnalyses");
    QVERIFY(modal::wait_done());
    // Row 4 lies among the remainders after coding. Typing 1 into its outcome cell gives Specify
    // Analysis a remainder coded 1.
    grid(mw)->item(4, 4)->setText("1"); // a remainder coded 1 by hand
    modal::answer([](QWidget* dialog) {
        dialog->findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok)->click();
    });
    modal::click(&window, "specifyAnalysis");
    QVERIFY(modal::wait_done());
    QVERIFY(window.isVisible());
}

// Two blocks of four conditions, the outcome present where either block has
// one or two conditions present: each block's chart has 32 minimal covers,
// so the complex solution has 1,024, past what All Minimal Solutions lists.
// The box says so in the command line's words, and the analysis stops there.
void TestTruthTableWindow::all_minimal_solutions_refused() {
    MainWindow mw;
    open_data(mw, fixture("manycovers.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C", "D", "E", "F", "G", "H"}));
    TruthTableWindow& window = window_of(mw);
    modal::answer(code_delete("1", "0.8"));
    action(window, "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    const QString before = mw.findChild<QPlainTextEdit*>("results")->toPlainText();
    QString text, title;
    // Two answers are queued: the prime implicant chart gets its "allMinimal" choice, then the
    // refusal box is closed with Ok.
    modal::answer([](QWidget* chart) { modal::click(chart, "allMinimal"); });
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    modal::click(&window, "standardAnalyses");
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("All Minimal Solutions"));
    QCOMPARE(text, QString("Refused: the prime implicant chart has more than 1000 covers with the "
                           "fewest primes."));
    // The refusal stops the analysis before it writes anything, so the results pane is unchanged.
    QCOMPARE(mw.findChild<QPlainTextEdit*>("results")->toPlainText(), before);

    // The command line refuses the same chart with exit status 1, and stderr is prefixed "lumbo
    // analyze: " with the message in lower case.
    const Run run = run_lumbo({"analyze", fixture("manycovers.csv"), "--outcome", "Y",
                               "--conditions", "A,B,C,D,E,F,G,H", "--chart", "minimal"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, QString("lumbo analyze: refused: the prime implicant chart has more than "
                              "1000 covers with the fewest primes.\n"));
}

void TestTruthTableWindow::analysis_mode() {
    // The table analytic induction hands over: the outcome is 1 for every
    // case, conditions carry present (1) / absent (-1) codes.
    MainWindow mw;
    TruthTable& tt = mw.get_truth_table();
    // The table is cleared and the analytic induction flag is set before any column is added.
    tt.clear();
    tt.analytic_induction = true;
    // Three cases in total: A and B each hold 1 for two cases and 0 for one, and the outcome is 1
    // for all three.
    tt.add_column("A", {1, 0, 1});
    tt.add_column("B", {0, 1, 1});
    tt.set_outcome("Y", {1, 1, 1});
    tt.set_columns({"A", "B"});
    // The steps run in this order before init: columns, outcome, chosen conditions, cleaning,
    // calculation, and the sort by number and then combination, descending.
    tt.clean_conditions(nullptr);
    tt.calc(nullptr);
    tt.sort(compare_nexist_and_combination_descending);
    TruthTableWindow& window = window_of(mw);
    window.init(&mw, &tt, nullptr, true, {1, -1}, {});

    QCOMPARE(window.findChild<QPushButton*>("specifyAnalysis")->text(), QString("Run"));
    QVERIFY(window.findChild<QPushButton*>("standardAnalyses")->isHidden());
    QCOMPARE(action(window, "actionDelete_and_code")->text(), QString("Delete..."));
    // No consistency columns, no remainder, "-" where a row contradicts a code.
    QCOMPARE(sheet_text(window.table()), QString("A|B|number|Y\n"
                                                 "-|-|1|1\n"
                                                 "1|0|1|1\n"
                                                 "1|-|1|1"));
    // The cells are right-aligned and vertically centred, dashes included.
    QCOMPARE(window.table()->item(0, 0)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Delete... asks for the frequency only and codes nothing.
    bool code_shown = true;
    modal::answer([&](QWidget* dialog) {
        // In this mode the consistency field is hidden and the label is reworded. Only the
        // frequency is asked for.
        code_shown = !dialog->findChild<QLineEdit*>("code_edit")->isHidden();
        QCOMPARE(dialog->findChild<QLabel*>("label_2")->text(),
                 QString("and set column value to 1 for rows with consist >="));
        modal::click(dialog, "ok");
    });
    action(window, "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    QVERIFY(!code_shown);
    // OK is pressed with the fields untouched, and all three rows remain.
    QCOMPARE(window.table()->rowCount(), 3);

    // A row of dashes only cannot be run.
    QString text, title;
    // The row made only of dashes is refused with a titled message when Specify Analysis is
    // clicked.
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    modal::click(&window, "specifyAnalysis");
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Invalid Row"));
    QCOMPARE(text, QString("Row with only dashes not allowed."));
    window.table()->setCurrentCell(0, 0);
    action(window, "actionDelete_current_row")->trigger();
    modal::click(&window, "specifyAnalysis");
}

// A truth table prepared by hand in the window (codes typed into the outcome
// column, rows deleted, Reset, Specify Analysis with its choices) is saved
// as a study script; run by `lumbo run` in a fresh process and by File > Run
// Script in another window, it gives the pane's text byte for byte.
// Each step: "code ROW TEXT" typed into the outcome cell, "cell ROW COLUMN
// TEXT" into another, "delete ROW ACTION" with that row current, "dc
// FREQUENCY CONSISTENCY [PRI]" Delete and code, "reset", "sort COLUMN" a
// click on a header, "standard" Standard Analyses (the expectations answered
// with OK) and "specify P N D R" Specify Analysis with the radio buttons of
// each kind of row (t true, f false, d don't care).
void TestTruthTableWindow::script_repeats_the_window_data() {
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("recorded");
    // "dc" is recorded with its words spelled out. "standard" records an "expect" line for the
    // expectations and then "standard analyses".
    QTest::newRow("codes typed after delete and code")
        << QStringList{"dc 1 0.8", "code 000 1", "code 010 -", "code 100 x", "standard"}
        << QStringList{"delete and code frequency 1 consistency 0.8", "code 000 1",
                       "code 010 -", "code 100 x", "expect A either B either C either",
                       "standard analyses"};
    // The "extended" step is recorded as "extended on" just before the analysis, not where it was
    // ticked. Deleting from 111 to the last row records every configuration removed. "sort 4"
    // records nothing.
    QTest::newRow("coded by hand only, extended")
        << QStringList{"extended", "delete 111 actionDelete_current_row_to_last_row",
                       "code 110 1", "code 101 1", "code 000 0", "code 010 0", "code 100 1",
                       "code 100 0", "sort 4", "standard"}
        << QStringList{"delete row 111 001 011", "code 110 1", "code 101 1", "code 000 0",
                       "code 010 0", "code 100 1", "code 100 0", "extended on",
                       "expect A either B either C either", "standard analyses"};
    // After 000 is gone, deleting from the first row to 010 records the four configurations then
    // above it and 010 itself.
    QTest::newRow("rows deleted, then delete and code")
        << QStringList{"delete 000 actionDelete_current_row",
                       "delete 010 actionDelete_first_row_to_current_row", "dc 1 0.8",
                       "standard"}
        << QStringList{"delete row 000", "delete row 110 100 101 010",
                       "delete and code frequency 1 consistency 0.8",
                       "expect A either B either C either", "standard analyses"};
    // Quoted empty text ("") is a code of its own and is recorded with its quotes. The third kind
    // "d" is recorded as "dontcare".
    QTest::newRow("specify analysis")
        << QStringList{"dc 0 0.8", "specify t f f d", "code 000 \"\"", "specify t d f f",
                       "specify f t f f"}
        << QStringList{"delete and code frequency 0 consistency 0.8",
                       "specify analysis positive true negative false dontcare false "
                       "remainders dontcare",
                       "code 000 \"\"",
                       "specify analysis positive true negative dontcare dontcare false "
                       "remainders false",
                       "specify analysis positive false negative true dontcare false "
                       "remainders false"};
    // "cell" records the column by header word rather than index: 3 is "number", 6 "raw" and 1 is
    // condition "B".
    QTest::newRow("other cells typed")
        << QStringList{"cell 000 3 5", "cell 100 6 0.9", "cell 010 1 -", "cell 111 6 0.95",
                       "dc 0 0.8", "standard"}
        << QStringList{"cell 000 number 5", "cell 100 raw 0.9", "cell 010 B -",
                       "cell 111 raw 0.95", "delete and code frequency 0 consistency 0.8",
                       "expect A either B either C either", "standard analyses"};
    // Column 7 is recorded as "pri". The PRI threshold adds "pri 0.5" to the Delete and code line.
    QTest::newRow("PRI cell typed")
        << QStringList{"cell 110 7 x", "dc 1 0.8 0.5", "code 000 1", "standard"}
        << QStringList{"cell 110 pri x", "delete and code frequency 1 consistency 0.8 pri 0.5",
                       "code 000 1", "expect A either B either C either", "standard analyses"};
    QTest::newRow("reset")
        << QStringList{"dc 1 0.5", "code 000 1", "reset", "code 000 1", "dc 1 0.9",
                       "standard"}
        << QStringList{"delete and code frequency 1 consistency 0.5", "code 000 1",
                       "reset truth table", "code 000 1",
                       "delete and code frequency 1 consistency 0.9",
                       "expect A either B either C either", "standard analyses"};
}

void TestTruthTableWindow::script_repeats_the_window() {
    QFETCH(QStringList, steps);
    QFETCH(QStringList, recorded);
    QTemporaryDir dir;
    const QString data = dir.filePath("crisp.csv");
    // The fixture is copied into the temporary directory, and the study opens the copy.
    QVERIFY(QFile::copy(fixture("crisp.csv"), data));
    MainWindow mw;
    mw.show();
    mw.findChild<QAction*>("actionExtended_Reports")->setChecked(false);
    open_data(mw, data);
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}, "name"));
    // Lines recorded while opening the data and building the table are skipped, so only the steps'
    // own lines are compared.
    const int before = mw.recorded_script().size();
    TruthTableWindow& window = window_of(mw);
    QTableWidget* t = grid(mw);
    for (const QString& step : steps) {
        std::vector<ScriptLine> parsed;
        QString error;
        int error_line = 0;
        // Each step is split by the script parser, so quoted text such as "" arrives as an empty
        // word, just as the recorded script holds it.
        QVERIFY(split_script(step, parsed, error, error_line));
        const QStringList w = parsed[0].words;
        if (w[0] == "code") {
            type_into_cell(t, row_of(t, w[1]), window.get_outcome_column(), w[2]);
        } else if (w[0] == "cell") {
            type_into_cell(t, row_of(t, w[1]), w[2].toInt(), w[3]);
        } else if (w[0] == "delete") {
            t->setCurrentCell(row_of(t, w[1]), 0);
            action(window, w[2].toLatin1().constData())->trigger();
        } else if (w[0] == "dc") {
            modal::answer(code_delete(w[1], w[2], w.value(3)));
            action(window, "actionDelete_and_code")->trigger();
        } else if (w[0] == "reset") {
            modal::click(&window, "reset");
        } else if (w[0] == "sort") {
            // The click lands 4 pixels inside the left edge of the column's header section,
            // sorting as a user's header click does.
            QTest::mouseClick(t->horizontalHeader()->viewport(), Qt::LeftButton, {},
                              QPoint(t->horizontalHeader()->sectionViewportPosition(w[1].toInt()) +
                                         4,
                                     4));
        } else if (w[0] == "extended") {
            mw.findChild<QAction*>("actionExtended_Reports")->setChecked(true);
        } else if (w[0] == "standard") {
            modal::answer([](QWidget* d) { modal::press_ok(d); }); // the expectations
            modal::click(&window, "standardAnalyses");
        } else if (w[0] == "specify") {
            const char* kinds[] = {"positive", "negative", "dc", "remainder"};
            // The choice letters are joined into one string, one letter per kind. For example "t f
            // f d" becomes "tffd".
            const QString choices = w.mid(1).join("");
            modal::answer([=](QWidget* d) {
                for (int i = 0; i < 4; ++i) {
                    const QString suffix = choices[i] == 't'   ? "_true"
                                           : choices[i] == 'f' ? "_false"
                                                               : "_dc";
                    // Radio buttons are named by kind and suffix, for example "positive_true" or
                    // "remainder_dc", and each one is set on.
                    modal::set(d, qPrintable(kinds[i] + suffix), true);
                }
                modal::press_ok(d);
            });
            modal::click(&window, "specifyAnalysis");
        } else {
            QFAIL(qPrintable("unknown step " + step));
        }
        // Every step must finish the dialogs it queued. The failure message names the step.
        QVERIFY2(modal::wait_done(), qPrintable(step));
    }
    QCOMPARE(mw.recorded_script().mid(before), recorded);
    // The "--- " heading shows that an analysis wrote to the pane before the script is saved and
    // replayed.
    QVERIFY(mw.findChild<QPlainTextEdit*>("results")->toPlainText().contains("--- "));
    script_gives_the_pane(mw, dir.path());
}

// Random data, and random steps in the window: codes and other cells typed
// (texts that are codes and texts that are not), rows deleted, Delete and
// code, Reset, sorting, and both analyses, tied charts answered by ticking
// every prime. The saved script gives the pane's text.
void TestTruthTableWindow::script_repeats_random_steps() {
    // A fixed seed repeats the same data and steps on every run, so a failing round can be
    // reproduced.
    QRandomGenerator random(1213);
    // The codes mix valid ones with text that is not a code, such as "2", "x", "10", " 1" and the
    // empty string.
    const QStringList codes{"1", "0", "-", "2", "x", "", "10", " 1"};
    const QStringList cells{"0", "1", "-", "0.7", "", "x", "3", "0.95"};
    const char* deletions[] = {"actionDelete_current_row", "actionDelete_current_row_to_last_row",
                               "actionDelete_first_row_to_current_row"};
    for (int round = 0; round < 6; ++round) {
        QTemporaryDir dir;
        QString csv = "name,A,B,C,D,Y\n";
        // Listing "1" and "0" twice makes full memberships more common than 0.3 and 0.7.
        const QStringList values{"0", "0.3", "0.7", "1", "1", "0"};
        for (int c = 0; c < 14; ++c) {
            csv += QString("case%1").arg(c);
            // Five values per case fill A to D and Y. The name column is written before them.
            for (int v = 0; v < 5; ++v)
                csv += "," + values[random.bounded(values.size())];
            csv += "\n";
        }
        const QString data = dir.filePath("random.csv");
        QFile file(data);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv.toUtf8());
        file.close();

        MainWindow mw;
        mw.show();
        // Odd rounds run with Extended Reports on, so both report forms are replayed.
        mw.findChild<QAction*>("actionExtended_Reports")->setChecked(round % 2 == 1);
        open_data(mw, data);
        run_truth_table(mw, select_variables("Y", {"A", "B", "C", "D"}, "name"));
        TruthTableWindow& window = window_of(mw);
        QTableWidget* t = grid(mw);
        const int k = 4;
        // By the column layout seen above (conditions, number, outcome, cases, raw, PRI, SYM),
        // these indices cover the four conditions, number, outcome, raw and PRI, and skip the
        // cases buttons and SYM.
        const int editable[] = {0, 1, 2, 3, k, k + 1, k + 3, k + 4};
        for (int step = 0; step < 14; ++step) {
            const int rows = t->rowCount();
            // An empty grid gives -1, and the typing and deleting steps then do nothing.
            const int row = rows > 0 ? random.bounded(rows) : -1;
            // Nine outcomes, where cases 0 and 1 both type a code and cases 7 and 8 both run an
            // analysis, so those two kinds of step come up twice as often.
            switch (random.bounded(9)) {
            case 0:
            case 1:
                if (row >= 0)
                    type_into_cell(t, row, window.get_outcome_column(),
                              codes[random.bounded(codes.size())]);
                break;
            case 2:
                if (row >= 0)
                    type_into_cell(t, row, editable[random.bounded(8)],
                              cells[random.bounded(cells.size())]);
                break;
            case 3:
                if (row >= 0 && random.bounded(2) == 0) {
                    t->setCurrentCell(row, 0);
                    action(window, deletions[random.bounded(3)])->trigger();
                }
                break;
            case 4:
                // Frequency is 0, 1 or 2, consistency is 0.8 or 0.6, and half the time a PRI
                // threshold of 0.5 is added.
                modal::answer(code_delete(QString::number(random.bounded(3)),
                                          random.bounded(2) ? "0.8" : "0.6",
                                          random.bounded(2) ? "" : "0.5"));
                action(window, "actionDelete_and_code")->trigger();
                QVERIFY(modal::wait_done());
                break;
            case 5:
                if (random.bounded(3) == 0)
                    modal::click(&window, "reset");
                break;
            case 6:
                t->sortItems(random.bounded(t->columnCount()),
                             random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder);
                break;
            case 7:
            case 8: {
                // The charts and the expectations, however many come.
                const modal::Answer any = [](QWidget* d) {
                    if (d->windowTitle() == "Prime Implicant Chart")
                        modal::click(d, "selectAll");
                    if (d->windowTitle() == "Prime Implicant Chart")
                        modal::click(d, "ok");
                    else
                        modal::press_ok(d);
                };
                // Standard Analyses refuses uncoded rows with a message (see minimisation_checks),
                // so it is chosen only when every outcome cell has non-empty text.
                bool coded = true;
                for (int r = 0; r < t->rowCount(); ++r)
                    coded = coded && t->item(r, window.get_outcome_column()) &&
                            !t->item(r, window.get_outcome_column())->text().isEmpty();
                if (random.bounded(2) && coded) {
                    // Eight answers cover however many charts and expectation dialogs come up.
                    // modal::reset drops those left over.
                    for (int i = 0; i < 8; ++i)
                        modal::answer(any);
                    modal::click(&window, "standardAnalyses");
                } else {
                    const char* kinds[] = {"positive", "negative", "dc", "remainder"};
                    const char* roles[] = {"_true", "_false", "_dc"};
                    QStringList chosen;
                    for (const char* kind : kinds)
                        chosen << QString(kind) + roles[random.bounded(3)];
                    modal::answer([chosen](QWidget* d) {
                        for (const QString& name : chosen)
                            modal::set(d, qPrintable(name), true);
                        modal::press_ok(d);
                    });
                    // Three answers are queued for the charts that may follow the Specify Analysis
                    // dialog.
                    for (int i = 0; i < 3; ++i)
                        modal::answer(any);
                    modal::click(&window, "specifyAnalysis");
                }
                modal::reset(); // the answers no dialog needed
                break;
            }
            }
        }
        // Each round saves its own script and replays it in a fresh process and a fresh window,
        // comparing the pane byte for byte.
        script_gives_the_pane(mw, dir.path());
    }
}

// Delete and code opens with the thresholds last typed in the session, the
// PRI cut included, also for the next truth table: a rerun that dropped one
// would code another table.
void TestTruthTableWindow::delete_and_code_keeps_the_last_thresholds() {
    MainWindow mw;
    open_data(mw, fixture("truthtable.csv"));
    QStringList seen;
    const auto read_fields = [&seen](QWidget* dialog) {
        for (const char* name : {"delete_edit", "code_edit", "pri"})
            seen << dialog->findChild<QLineEdit*>(name)->text();
        modal::click(dialog, "ok");
    };
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    modal::answer(read_fields);
    action(window_of(mw), "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    // A new session opens the dialog with frequency "1", consistency ".8" and an empty PRI field.
    QCOMPARE(seen, (QStringList{"1", ".8", ""}));

    seen.clear();
    modal::answer(code_delete("2", "0.75", "0.6"));
    action(window_of(mw), "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    // The rebuild with two conditions is a new truth table, yet the dialog shows "2", "0.75" and
    // "0.6" as last typed.
    run_truth_table(mw, select_variables("Y", {"A", "B"}));
    modal::answer(read_fields);
    action(window_of(mw), "actionDelete_and_code")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(seen, (QStringList{"2", "0.75", "0.6"}));
}

// Send to output writes the grid as it stands: on random fuzzy data, each
// printed row holds the cells of its grid row (read at the header's column
// positions) and the labels its cases button shows; the recorded script
// prints the same, and lumbo analyze --print-truth-table too.
void TestTruthTableWindow::send_to_output_prints_the_rows() {
    // A fixed seed keeps every round's data the same from run to run.
    QRandomGenerator random(20261214);
    for (int round = 0; round < 6; ++round) {
        // k cycles through 2, 3 and 4 conditions, and n is 8 to 37 cases.
        const int k = 2 + round % 3;
        const int n = 8 + static_cast<int>(random.bounded(30));
        QTemporaryDir dir;
        const QString data = dir.filePath("random.csv");
        {
            QStringList lines{"name"};
            for (int j = 0; j < k; ++j)
                lines[0] += QString(",C%1").arg(j);
            lines[0] += ",Y";
            for (int c = 0; c < n; ++c) {
                QString line = QString("case %1").arg(c);
                for (int j = 0; j <= k; ++j)
                    line += "," + QString::number(random.bounded(101) / 100.0);
                lines << line;
            }
            QFile file(data);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write((lines.join('\n') + '\n').toUtf8());
        }
        QStringList conditions;
        for (int j = 0; j < k; ++j)
            conditions << QString("C%1").arg(j);
        // Rounds 0 and 1 use frequency 1 and the rest use 2. Consistency alternates between 0.8
        // and 0.7.
        const QString frequency = round < 2 ? "1" : "2";
        const QString consistency = round % 2 ? "0.7" : "0.8";

        MainWindow mw;
        open_data(mw, data);
        run_truth_table(mw, select_variables("Y", conditions, "name"));
        TruthTableWindow& window = window_of(mw);
        modal::answer(code_delete(frequency, consistency));
        action(window, "actionDelete_and_code")->trigger();
        QVERIFY(modal::wait_done());
        QTableWidget* t = grid(mw);
        if (round == 5 && t->rowCount() > 1) {
            // A row deleted and a code typed over by hand.
            t->setCurrentCell(0, 0);
            action(window, "actionDelete_current_row")->trigger();
        }
        window.findChild<QPushButton*>("sendToOutput")->click();
        const QString pane = mw.findChild<QPlainTextEdit*>("results")->toPlainText();
        QStringList lines = pane.split('\n');
        // The pane starts with the heading line and the header, then one line per grid row.
        QCOMPARE(lines.value(0), QString("--- TRUTH TABLE ---"));
        const QString header = lines.value(1);
        QCOMPARE(header.simplified(), conditions.join(' ') + " OUT n raw PRI SYM cases");
        QStringList words = header.simplified().split(' ');
        std::vector<int> start;
        int from = 0;
        for (const QString& word : words) {
            // Each header word's start is searched from the end of the previous word, so a name
            // that appears inside an earlier word cannot be matched twice.
            from = header.indexOf(word, from);
            start.push_back(from);
            from += word.size();
        }
        const auto cell = [&](const QString& line, int c) {
            // A printed cell runs from its column's start to the next column's start, and the last
            // one to the end of the line. The cases list, with its commas and spaces, is therefore
            // read whole.
            const int end = c + 1 < static_cast<int>(start.size()) ? start[c + 1] : line.size();
            return line.mid(start[c], end - start[c]).trimmed();
        };
        // A header not present in the grid gives -1, and text() then returns an empty string, just
        // as a missing item does.
        const auto column = [t](const QString& name) {
            for (int c = 0; c < t->columnCount(); ++c)
                if (t->horizontalHeaderItem(c)->text() == name)
                    return c;
            return -1;
        };
        const auto text = [t](int r, int c) {
            return c >= 0 && t->item(r, c) ? t->item(r, c)->text().trimmed() : QString();
        };
        QCOMPARE(lines.size(), t->rowCount() + 4); // the heading, header, blank line, end
        for (int r = 0; r < t->rowCount(); ++r) {
            const QString line = lines[r + 2];
            QStringList expected;
            for (int j = 0; j < k; ++j)
                expected << text(r, j);
            expected << text(r, column("Y")) << text(r, column("number"))
                     << text(r, column("raw consist.")) << text(r, column("PRI consist."))
                     << text(r, column("SYM consist"));
            QStringList labels;
            if (QWidget* button = t->cellWidget(r, column("cases"))) {
                // The button's "row" property indexes the truth table's own rows, not the grid
                // row, which is how the labels are found after sorting and deletion.
                const int row = button->property("row").toInt();
                for (const std::string& label : mw.get_truth_table().rows[row].cases)
                    labels << QString::fromStdString(label);
            }
            expected << labels.join(", ");
            QStringList printed;
            for (int c = 0; c < static_cast<int>(start.size()); ++c)
                printed << cell(line, c);
            QCOMPARE(printed, expected);
        }

        // The script the session recorded prints the same.
        const QString script = dir.filePath("study.lumbo");
        modal::answer(modal::choose_file(script));
        mw.findChild<QAction*>("actionSave_Script")->trigger();
        QVERIFY(modal::wait_done());
        const Run run = run_lumbo({"run", script});
        QCOMPARE(run.status, 0);
        // lumbo run prints to stdout exactly what the window put in the pane.
        QCOMPARE(run.out, pane);
        // Round 5 deleted a row by hand, which the analyze options below do not express, so the
        // command line comparison is skipped.
        if (round == 5)
            continue;
        const Run analyze = run_lumbo({"analyze", data, "--outcome", "Y", "--conditions",
                                       conditions.join(','), "--case-id", "name", "--freq",
                                       frequency, "--cons", consistency, "--print-truth-table"});
        QCOMPARE(analyze.status, 0);
        // analyze prints the truth table first and may go on after it, so only its start is
        // compared with the pane.
        QVERIFY2(analyze.out.startsWith(pane), qPrintable(analyze.out));
    }
}

LUMBO_TEST_MAIN(TestTruthTableWindow)
#include "tst_truthtablewindow.moc"
