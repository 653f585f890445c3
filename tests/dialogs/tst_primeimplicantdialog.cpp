/*
 * Tests the Prime Implicant Chart dialog, built from the chart's column configurations, the tied
 * primes, one coverage string per prime, and a MinFun. Checking a row colours the chart. A column
 * that a checked prime covers shows G in every row covering it, an uncovered column shows R, and
 * '.' marks cells the row does not cover. Counts give, per covered cell, how many checked primes
 * cover that column. The tests expect OK to be enabled exactly when every column is covered;
 * accepting appends the checked primes to the MinFun solution.
 */
#include "app/mainwindow.h"
#include "chart.h"
#include "commands.h"
#include "dialogs/primeimplicantdialog.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "modal.h"
#include "output/writer.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QTableWidget>
#include "truthtable/truthtablewindow.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <memory>

namespace {

// A chart list as the chart dialog takes it.
QStringList chart_list(const std::vector<std::string>& items) {
    // Order is kept, so item i of the chart becomes row i of the dialog.
    QStringList list;
    for (const std::string& s : items)
        list << QString::fromStdString(s);
    return list;
}

// Three rows coded 1 (110, 101, 011 over A, B, C), each pair inside one of
// the primes A, B and C once the remainders join the on-set: a cyclic chart.
std::unique_ptr<TTable> cyclic_table(const std::vector<std::string>& names = {"A", "B", "C"}) {
    auto tt = std::make_unique<TTable>(false);
    tt->outcome_name = "Y";
    tt->set_ivars(names);
    for (int o = 0; o < 3; ++o)
        TTable_ttSetMinFreq(tt.get(), o, 1);
    TTable_ttInitMissing(tt.get());
    // The fourth character is the outcome. Configuration 000 is coded 0, so after the three rows
    // coded 1 the remainders are 100, 010, 001 and 111.
    for (const char* row : {"1101", "1011", "0111", "0000"})
        TTable_ttAddRowStr(tt.get(), row);
    TTable_ttSummarize(tt.get());
    return tt;
}

// The columns are the three rows coded 1, in header order, and the primes A, B and C are written
// as configurations.
const QStringList cyclic_columns = {"110", "101", "011"};
const QStringList cyclic_primes = {"1--", "-1-", "--1"};
// One string per prime, one character per column. A (1--) covers 110 and 101, so its string is
// 110, and every column lies under exactly two primes.
const QStringList cyclic_coverage = {"110", "101", "011"};

// The tests use this as the sign that the chart is fully covered.
bool ok_enabled(QWidget* dialog) {
    return dialog->findChild<QPushButton*>("ok")->isEnabled();
}

using chart::click;
using chart::colours;
using chart::counts;

// Walks the solution from sol_head through next, so terms that were already in the solution come
// before those the dialog adds.
QStringList solution_texts(MinFun* mf) {
    QStringList list;
    for (MinFunTerm* t = mf->sol_head; t; t = t->next)
        list << QString::fromStdString(t->to_string(mf->tt->condition_names));
    return list;
}

} // namespace

class TestPrimeImplicantDialog : public QObject {
    Q_OBJECT
private slots:
    // Several tests queue answers in modal or read modal::unexpected(), so each starts from a
    // reset.
    void init() { modal::reset(); }
    void layout();
    void display_names_data();
    void display_names();
    void tied_primes_gray_and_red();
    void ok_needs_every_column_covered();
    void select_all_and_reset();
    void ok_adds_checked_primes_in_row_order();
    void cancel_adds_nothing();
    void chart_from_minimisation();
    void prime_column_fits_its_longest_prime_data();
    void prime_column_fits_its_longest_prime();
    void primes_show_their_fit();
};

// The dialog is never shown here: the model can be read at once, with one row per prime plus a
// leading name column.
void TestPrimeImplicantDialog::layout() {
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    PrimeImplicantDialog dialog(cyclic_columns, cyclic_primes, cyclic_coverage, &mf);
    QCOMPARE(dialog.windowTitle(), QString("Prime Implicant Chart"));
    QCOMPARE(dialog.findChild<QLabel*>("label")->text(),
             QString("Some prime implicants are tied. Use the checkboxes to select which prime "
                     "implicants to keep."));
    QCOMPARE(dialog.findChild<QPushButton*>("selectAll")->text(), QString("Select All"));
    QCOMPARE(dialog.findChild<QPushButton*>("reset")->text(), QString("Reset"));
    QCOMPARE(dialog.findChild<QPushButton*>("cancel")->text(), QString("Cancel"));
    QCOMPARE(dialog.findChild<QPushButton*>("ok")->text(), QString("OK"));
    QVERIFY(!ok_enabled(&dialog));

    QTableView* t = chart::table(&dialog);
    const QAbstractItemModel* m = t->model();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(m->columnCount(), 4);
    QVERIFY(!t->isSortingEnabled());
    // Column 0 holds the name and check box and has no header. Columns 1 to 3 are headed by their
    // configurations as terms, so 110 reads A B ~C.
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QString());
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QString("A B ~C"));
    QCOMPARE(m->headerData(2, Qt::Horizontal).toString(), QString("A ~B C"));
    QCOMPARE(m->headerData(3, Qt::Horizontal).toString(), QString("~A B C"));
    const QStringList names = {"A", "B", "C"};
    // With nothing checked every covered cell is red: prime A covers 110 and 101, hence RR.
    const QStringList expected_colours = {"RR.", "R.R", ".RR"};
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(chart::name(&dialog, i), names[i]);
        QVERIFY(m->flags(m->index(i, 0)) & Qt::ItemIsUserCheckable);
        QVERIFY(!chart::checked(&dialog, i));
        QCOMPARE(colours(&dialog, i), expected_colours[i]);
        QCOMPARE(counts(&dialog, i), (QList<int>{0, 0, 0}));
        // Each chart cell displays a single space; coverage shows only through colour and count.
        for (int j = 1; j < 4; ++j)
            QCOMPARE(m->data(m->index(i, j)).toString(), QString(" "));
    }
}

// Each character picks a literal over A, B and C: 1 gives the name, 0 gives the name with ~, and -
// gives nothing. Literals are joined by single spaces, so 1-0 gives A ~C and --- gives an empty
// string.
void TestPrimeImplicantDialog::display_names_data() {
    QTest::addColumn<QString>("configuration");
    QTest::addColumn<QString>("name");
    QTest::newRow("1-0") << "1-0"
                         << "A ~C";
    QTest::newRow("all") << "011"
                         << "~A B C";
    QTest::newRow("none") << "---"
                          << "";
}

void TestPrimeImplicantDialog::display_names() {
    QFETCH(QString, configuration);
    QFETCH(QString, name);
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    // All lists are empty, so the condition names can come only from mf's table.
    PrimeImplicantDialog dialog({}, {}, {}, &mf);
    QCOMPARE(dialog.build_names(configuration), name);
}

void TestPrimeImplicantDialog::tied_primes_gray_and_red() {
    // Two primes covering the same two columns.
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    // Both primes cover both columns, so checking either one alone covers the whole chart.
    PrimeImplicantDialog dialog({"110", "111"}, {"1--", "-1-"}, {"11", "11"}, &mf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Checking prime 1 turns both columns green in both rows, and row 0, though unchecked, still
    // counts one checked prime per column.
    click(&dialog, 1);
    QVERIFY(chart::checked(&dialog, 1));
    QCOMPARE(colours(&dialog, 0), QString("GG"));
    QCOMPARE(colours(&dialog, 1), QString("GG"));
    QCOMPARE(counts(&dialog, 0), (QList<int>{1, 1}));
    QVERIFY(ok_enabled(&dialog));
    // Unchecking returns to the starting state: red cells, zero counts and OK disabled.
    click(&dialog, 1);
    QVERIFY(!chart::checked(&dialog, 1));
    QCOMPARE(colours(&dialog, 0), QString("RR"));
    QCOMPARE(colours(&dialog, 1), QString("RR"));
    QCOMPARE(counts(&dialog, 1), (QList<int>{0, 0}));
    QVERIFY(!ok_enabled(&dialog));
}

void TestPrimeImplicantDialog::ok_needs_every_column_covered() {
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    PrimeImplicantDialog dialog(cyclic_columns, cyclic_primes, cyclic_coverage, &mf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    click(&dialog, 0); // A: columns 1 and 2
    QCOMPARE(colours(&dialog, 0), QString("GG."));
    // B's row shows G at 110, which A covers, and R at 011, which no checked prime covers yet.
    QCOMPARE(colours(&dialog, 1), QString("G.R"));
    QCOMPARE(colours(&dialog, 2), QString(".GR"));
    QVERIFY(!ok_enabled(&dialog));
    click(&dialog, 1); // B: columns 1 and 3
    // Column 110 is now under both A and B, so it counts 2 in each of their rows, while 101 and
    // 011 count 1.
    QCOMPARE(counts(&dialog, 0), (QList<int>{2, 1, 0}));
    QCOMPARE(counts(&dialog, 1), (QList<int>{2, 0, 1}));
    QCOMPARE(colours(&dialog, 2), QString(".GG"));
    QVERIFY(ok_enabled(&dialog));
    // Unchecking A leaves 101 with no checked prime, so it turns red and OK goes off, while 110
    // drops to a count of 1.
    click(&dialog, 0);
    QCOMPARE(colours(&dialog, 0), QString("GR."));
    QCOMPARE(counts(&dialog, 1), (QList<int>{1, 0, 1}));
    QVERIFY(!ok_enabled(&dialog));
}

void TestPrimeImplicantDialog::select_all_and_reset() {
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    PrimeImplicantDialog dialog(cyclic_columns, cyclic_primes, cyclic_coverage, &mf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Row 2 is checked first, to show that Select All checks the others without toggling it off.
    click(&dialog, 2);
    QTest::mouseClick(dialog.findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i)
        QVERIFY(chart::checked(&dialog, i));
    QCOMPARE(colours(&dialog, 0), QString("GG."));
    // Every column lies under two primes, so every covered cell counts 2.
    QCOMPARE(counts(&dialog, 0), (QList<int>{2, 2, 0}));
    QCOMPARE(counts(&dialog, 2), (QList<int>{0, 2, 2}));
    QVERIFY(ok_enabled(&dialog));
    // Unchecking one after Select All leaves every column covered by another.
    click(&dialog, 2);
    QCOMPARE(counts(&dialog, 1), (QList<int>{2, 0, 1}));
    QVERIFY(ok_enabled(&dialog));

    // Reset clears every check and count but keeps the dialog open.
    QTest::mouseClick(dialog.findChild<QPushButton*>("reset"), Qt::LeftButton);
    for (int i = 0; i < 3; ++i) {
        QVERIFY(!chart::checked(&dialog, i));
        QCOMPARE(counts(&dialog, i), (QList<int>{0, 0, 0}));
    }
    QCOMPARE(colours(&dialog, 1), QString("R.R"));
    QVERIFY(!ok_enabled(&dialog));
    QVERIFY(dialog.isVisible());
}

void TestPrimeImplicantDialog::ok_adds_checked_primes_in_row_order() {
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    MinFun_mfAddPrime(&mf, "0--"); // already in the solution
    PrimeImplicantDialog dialog(cyclic_columns, cyclic_primes, cyclic_coverage, &mf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // C is checked before A, yet the solution reads ~A, A, C: the primes are appended after the
    // existing term in row order, and C, the tail, has one literal.
    click(&dialog, 2);
    click(&dialog, 0);
    QTest::mouseClick(dialog.findChild<QPushButton*>("ok"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(solution_texts(&mf), (QStringList{"~A", "A", "C"}));
    QCOMPARE(mf.sol_count, std::uint64_t{3});
    QCOMPARE(mf.sol_tail->literals, std::uint64_t{1});
}

void TestPrimeImplicantDialog::cancel_adds_nothing() {
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    PrimeImplicantDialog dialog(cyclic_columns, cyclic_primes, cyclic_coverage, &mf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.findChild<QPushButton*>("selectAll"), Qt::LeftButton);
    QTest::mouseClick(dialog.findChild<QPushButton*>("cancel"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Even after Select All, Cancel rejects the dialog and sol_head stays null.
    QVERIFY(!mf.sol_head);
}

// The way the minimisation runs it: the reduction hands over the chart, the
// user picks C and B, and the report lists them in chart order.
void TestPrimeImplicantDialog::chart_from_minimisation() {
    auto tt = cyclic_table();
    MinFun mf(tt.get());
    // 1-L names the kinds of rows to minimise, in the code form the Specify Analysis dialog
    // produces, so the remainders join the on-set.
    MinFun_mfSetMat1(&mf, "1-L");
    MinFun_mfSetTT(&mf);
    Writer w(nullptr);
    // Capture keeps the minimisation output and the later report in w.buffer, where the last check
    // reads it.
    w.set_capture(true);
    unsigned char error = 0;
    crQM_mfQM(&mf, &error, w);
    // The test requires a chart to remain after reduction; its mf is the MinFun the dialog adds
    // to.
    std::unique_ptr<PrimeChart> open = crPITbl_reduceChart(&mf);
    QVERIFY(open);
    // No coverage strings are given, yet OK is enabled after two picks, so the dialog works out
    // coverage from the configurations it does get.
    std::unique_ptr<PrimeImplicantDialog> chart(new PrimeImplicantDialog(
        chart_list(open->columns()), chart_list(open->primes()), QStringList(), open->mf));
    QVERIFY(!chart->parent());

    bool ok_before = true;
    // The handler is queued before exec() because exec() blocks. It picks rows 2 and 1, records
    // whether OK is enabled, and presses it.
    modal::answer([&ok_before](QWidget* d) {
        click(d, 2);
        click(d, 1);
        ok_before = ok_enabled(d);
        QTest::mouseClick(d->findChild<QPushButton*>("ok"), Qt::LeftButton);
    });
    QCOMPARE(chart->exec(), int(QDialog::Accepted));
    QVERIFY(modal::wait_done());
    QVERIFY(ok_before);
    QVERIFY(modal::unexpected().isEmpty());

    // The report lists B before C, although C was picked first.
    mf.write_crisp_solution(w);
    QVERIFY(w.buffer.endsWith("** TRUTH TABLE SOLUTION **\n\nB+\nC\n\n"));
}

void TestPrimeImplicantDialog::prime_column_fits_its_longest_prime_data() {
    QTest::addColumn<QStringList>("names");
    QTest::newRow("short names") << QStringList{"A", "B", "C"};
    QTest::newRow("long names") << QStringList{"GREENPARTYINGOVERNMENT", "HIGHUNEMPLOYMENTRATE",
                                               "STRONGTRADEUNIONS"};
}

// The prime column shows every prime in full, its name also as tooltip, and
// the columns after it keep to the chart.
void TestPrimeImplicantDialog::prime_column_fits_its_longest_prime() {
    QFETCH(QStringList, names);
    auto tt = cyclic_table({names[0].toStdString(), names[1].toStdString(), names[2].toStdString()});
    MinFun mf(tt.get());
    // Row 0 (10-) reads name0 ~name1. With the long names it is the longest label, at 44
    // characters against 39, 40 and 39; with A, B and C three labels tie at four characters.
    PrimeImplicantDialog dialog(cyclic_columns, {"10-", "-01", "1-1", "-10"}, QStringList(), &mf);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTableView* view = chart::table(&dialog);
    const QString longest = names[0] + " ~" + names[1];
    QCOMPARE(view->model()->index(0, 0).data().toString(), longest);
    QCOMPARE(view->model()->index(0, 0).data(Qt::ToolTipRole).toString(), longest);
    QCOMPARE(view->model()->index(3, 0).data(Qt::ToolTipRole).toString(),
             names[1] + " ~" + names[2]);
    // Room for the check box, the longest name and the margins the style
    // keeps beside a text before it elides it, in every row.
    const int text = view->fontMetrics().horizontalAdvance(longest);
    const int indicator = view->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // One focus frame margin plus one pixel on each side of the text.
    const int margins = 2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
    QVERIFY2(view->columnWidth(0) >= text + indicator + margins,
             qPrintable(QString("%1 < %2 + %3 + %4")
                            .arg(view->columnWidth(0))
                            .arg(text)
                            .arg(indicator)
                            .arg(margins)));
    // The column must also reach the width that prime_cell_width gives for the same text.
    QVERIFY(view->columnWidth(0) >= prime_cell_width(view, longest));
    // The whole column is in view.
    QVERIFY(view->viewport()->width() >= view->columnViewportPosition(0) + view->columnWidth(0));
    // A screenshot per data row is saved only when LUMBO_SHOTS is set; its value is used as the
    // directory prefix.
    if (qEnvironmentVariableIsSet("LUMBO_SHOTS"))
        dialog.grab().save(qEnvironmentVariable("LUMBO_SHOTS") + "/chart_" +
                           QTest::currentDataTag() + ".png");
}

// Through the truth table window: each tied prime shows the raw coverage and
// consistency that the solution report gives the same term.
void TestPrimeImplicantDialog::primes_show_their_fit() {
    MainWindow mw;
    open_data(mw, fixture("cyclic_fuzzy.csv"));
    run_truth_table(mw, select_variables("Y", {"A", "B", "C"}));
    TruthTableWindow& ttw = mw.get_truth_table_window();
    QTableWidget* grid = ttw.table();
    // Every row's outcome is rewritten: the listed configurations get 1, and 001 and 110 get 0.
    const QStringList positive{"000", "100", "010", "101", "011", "111"};
    for (int r = 0; r < grid->rowCount(); ++r) {
        const QString row = grid->item(r, 0)->text() + grid->item(r, 1)->text() +
                            grid->item(r, 2)->text();
        grid->setItem(r, ttw.get_outcome_column(),
                      new QTableWidgetItem(positive.contains(row) ? "1" : "0"));
    }
    QMap<QString, QString> shown;
    // Answers are used in order. Specify Analysis is accepted as it stands; then the chart handler
    // records each prime's vertical header, checks three primes that together cover all six
    // columns, and presses OK.
    modal::answer([](QWidget* w) { modal::press_ok(w); }); // Specify Analysis as it stands
    modal::answer([&](QWidget* w) {
        QTableView* view = chart::table(w);
        for (int i = 0; i < chart::primes(w); ++i)
            shown[chart::name(w, i)] =
                view->model()->headerData(i, Qt::Vertical, Qt::DisplayRole).toString();
        if (qEnvironmentVariableIsSet("LUMBO_SHOTS"))
            w->grab().save(qEnvironmentVariable("LUMBO_SHOTS") + "/chart_fit.png");
        chart::check(w, {"~B ~C", "~A B", "A C"});
        modal::click(w, "ok");
    });
    ttw.findChild<QPushButton*>("specifyAnalysis")->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(modal::unexpected(), QStringList());
    // Six distinct names show that every prime row of the chart was read.
    QCOMPARE(shown.size(), 6);
    // The report's line of a term: name, raw coverage, unique coverage,
    // consistency.
    const QStringList lines = mw.findChild<QPlainTextEdit*>("results")->toPlainText().split('\n');
    for (const QString& prime : {"~B ~C", "~A B", "A C"}) {
        QString term = prime;
        term.replace(' ', '*');
        QStringList fields;
        for (const QString& line : lines)
            if (line.startsWith(term + " "))
                fields = line.simplified().split(' ');
        QCOMPARE(fields.size(), 4);
        // The header must repeat the report's raw coverage and consistency exactly, with two
        // spaces between the two parts.
        QCOMPARE(shown.value(prime),
                 "raw coverage " + fields[1] + "  consistency " + fields[3]);
    }
    // The primes the cover left out have their own figures.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        QVERIFY2(QRegularExpression("^raw coverage 0\\.\\d+  consistency [01](\\.\\d+)?$")
                     .match(it.value())
                     .hasMatch(),
                 qPrintable(it.key() + ": " + it.value()));
}

LUMBO_TEST_MAIN(TestPrimeImplicantDialog)
#include "tst_primeimplicantdialog.moc"
