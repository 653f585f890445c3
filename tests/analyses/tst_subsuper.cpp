// Analyze > Subset/Superset Analysis as a user runs it: the variables chosen
// in the real dialog, the window's table, its delete actions, Reset, Save to
// CSV and Send to output, compared as the user sees them; and the
// enumeration of conjunctions on its own.
#include "analyses/solutiontable.h"
#include "analyses/subsuperwindow.h"
#include "app/mainwindow.h"
#include "commands.h"
#include "engine/solution.h"
#include "modal.h"
#include "sheet.h"
#include "studysteps.h"
#include "truthtable/truthtable.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

namespace {

QString pane(MainWindow& mw) {
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

// Answers Select Variables: the outcome (Set, or Set Negated for "~"), then
// the conditions in order (Add, or Add Negated for "~"), from a reset choice.
modal::Answer choose(const QString& outcome, const QStringList& conditions) {
    return steps::outcome_and_conditions(outcome, conditions);
}

SubSuperWindow& run(MainWindow& mw, const QString& outcome, const QStringList& conditions) {
    modal::answer(choose(outcome, conditions));
    mw.findChild<QAction*>("actionSubset_Superset_Analysis")->trigger();
    modal::wait_done();
    return mw.get_sub_super_window();
}

QAction* action(SubSuperWindow& w, const char* name) {
    QAction* a = w.findChild<QAction*>(name);
    if (!a)
        qFatal("no action %s", name);
    return a;
}

QAbstractButton* button(SubSuperWindow& w, const QString& text) {
    for (QAbstractButton* b : w.findChild<QDialogButtonBox*>("buttonBox")->buttons())
        if (b->text() == text)
            return b;
    qFatal("no button %s", qPrintable(text));
}

const QString header = "terms|consistency|coverage|combined";

// subsuper.csv with s5 (A missing) left out: A = 1, .5, 0, .75;
// B = .5, 1, .75, .25; C = 0, .25, 1, .5; Y = 1, .5, .25, 1 (sum 2.75).
// Each row: sum min(X, Y) / sum X, sum min(X, Y) / 2.75, and the combined
// score: sqrt(round(100 p) / 100 * coverage) with p the logistic of the
// cubed consistency (p rounds to .99 at consistency 1, to .15 at .6 and to
// .11 at .571429).
const QString row_A = "A|1.000000|0.818182|0.900000";       // 2.25/2.25, 2.25/2.75
const QString row_B = "B|0.600000|0.545455|0.286039";       // 1.5/2.5, 1.5/2.75
const QString row_C = "C|0.571429|0.363636|0.200000";       // 1/1.75, 1/2.75
const QString row_AB = "A*B|1.000000|0.454545|0.670820";    // 1.25/1.25, 1.25/2.75
const QString row_AC = "A*C|1.000000|0.272727|0.519615";    // .75/.75, .75/2.75
const QString row_BC = "B*C|0.600000|0.272727|0.202260";    // .75/1.25, .75/2.75
const QString row_ABC = "A*B*C|1.000000|0.181818|0.424264"; // .5/.5, .5/2.75

QString grid(const QStringList& rows) {
    return header + "\n" + rows.join('\n');
}

QString report(const QString& outcome, int width, const QStringList& rows) {
    const QString pad(width, ' ');
    QString text = "************************\nSUBSET/SUPERSET ANALYSIS\n************************\n\n"
                   "Outcome: " +
                   outcome + "\n\n" + pad + QString(11, ' ') + "   raw     " + QString(11, ' ') +
                   "\n" + pad + "consistency  coverage     combined  \n" + pad +
                   "----------  ----------  ----------  \n";
    for (const QString& row : rows) {
        const QStringList cells = row.split('|');
        text += cells[0].leftJustified(width) + cells[1].leftJustified(12) +
                cells[2].leftJustified(12) + cells[3] + "\n";
    }
    return text;
}

void select_row(SubSuperWindow& w, int row) {
    w.table()->setCurrentCell(row, 0);
}

} // namespace

class TestSubSuper : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QCOMPARE(modal::unexpected(), QStringList()); }
    void enumeration_data();
    void enumeration();
    void a_variable_and_its_negation();
    void table_data();
    void table();
    void delete_and_reset();
    void sort_and_send_to_output();
    void save_to_csv();
    void save_to_csv_unwritable();
    void cancel_hides();
    void too_many_conditions();
};

// The conjunctions in the order of enumeration, then longest first with
// equal lengths in that order.
void TestSubSuper::enumeration_data() {
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QStringList>("generated");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("one") << QStringList{"A"} << QStringList{"A"} << QStringList{"A"};
    QTest::newRow("two") << QStringList{"A", "B"} << QStringList{"A", "A*B", "B"}
                         << QStringList{"A*B", "A", "B"};
    QTest::newRow("three") << QStringList{"A", "B", "C"}
                           << QStringList{"A", "A*B", "A*B*C", "A*C", "B", "B*C", "C"}
                           << QStringList{"A*B*C", "A*B", "A*C", "B*C", "A", "B", "C"};
    QTest::newRow("a variable and its negation")
        << QStringList{"A", "~A"} << QStringList{"A", "A*~A", "~A"}
        << QStringList{"A*~A", "~A", "A"};
    QTest::newRow("lengths differ") << QStringList{"Long", "B", "~C"}
                                    << QStringList{"Long", "Long*B", "Long*B*~C", "Long*~C", "B",
                                                   "B*~C", "~C"}
                                    << QStringList{"Long*B*~C", "Long*~C", "Long*B", "Long",
                                                   "B*~C", "~C", "B"};
}

void TestSubSuper::enumeration() {
    QFETCH(QStringList, conditions);
    QFETCH(QStringList, generated);
    QFETCH(QStringList, sorted);
    TruthTable tt;
    for (const QString& c : conditions)
        tt.set_column(c.toStdString(), {0.25f, 0.75f});
    Solution s;
    std::vector<std::size_t> current;
    sub_super(tt, s, tt.condition_names, 0, current);
    QVERIFY(current.empty());
    QStringList texts;
    for (const Term& t : s.terms)
        texts << QString::fromStdString(t.to_string());
    QCOMPARE(texts, generated);
    // Each term stands on its conditions' positions, each plainly.
    for (const Term& t : s.terms) {
        int in_term = 0;
        for (std::size_t j = 0; j < t.values.size(); ++j) {
            QVERIFY(t.values[j] == 1 || t.values[j] == -1);
            in_term += t.values[j] == 1;
        }
        QCOMPARE(in_term, static_cast<int>(t.literals.size()));
    }

    sub_super_terms(tt, s);
    texts.clear();
    for (const Term& t : s.terms)
        texts << QString::fromStdString(t.to_string());
    QCOMPARE(texts, sorted);
}

// The variable dialog offers each variable once; the analysis itself keeps a
// variable and its negation two conditions, each scored on its own column.
void TestSubSuper::a_variable_and_its_negation() {
    const std::vector<float> a{1, 0.5f, 0, 0.75f};
    TruthTable tt;
    tt.add_column("A", a);
    tt.add_column("~A", a);
    tt.set_outcome("Y", {1, 0.5f, 0.25f, 1});
    tt.set_columns({"A", "~A"});
    tt.clean_conditions(nullptr);
    Solution s;
    sub_super_terms(tt, s);
    QTableWidget shown(0, 4);
    shown.setHorizontalHeaderLabels(header.split('|'));
    shown.horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    write_solution_table(&shown, s, tt, "crz");
    // A*~A = 0, .5, 0, .25 scores as A*C does, ~A = 0, .5, 1, .25 as C does.
    QCOMPARE(sheet_text(&shown), grid({"A*~A|1.000000|0.272727|0.519615",
                                       "~A|0.571429|0.363636|0.200000", row_A}));
}

void TestSubSuper::table_data() {
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QStringList>("conditions");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one condition") << "Y" << QStringList{"A"} << grid({row_A});
    QTest::newRow("two conditions") << "Y" << QStringList{"A", "B"} << grid({row_AB, row_A, row_B});
    QTest::newRow("in chosen order") << "Y" << QStringList{"B", "A"}
                                     << grid({"B*A|1.000000|0.454545|0.670820", row_B, row_A});
    QTest::newRow("three conditions")
        << "Y" << QStringList{"A", "B", "C"}
        << grid({row_ABC, row_AB, row_AC, row_BC, row_A, row_B, row_C});
    // ~A = 0, .5, 1, .25 scores as C does. ~A*B = 0, .5, .75, .25: sum min 1,
    // sum x 1.5, and p rounds to .35.
    QTest::newRow("negated condition")
        << "Y" << QStringList{"~A", "B"}
        << grid({"~A*B|0.666667|0.363636|0.356753", "~A|0.571429|0.363636|0.200000", row_B});
    // ~Y = 0, .5, .75, 0 (sum 1.25). A: sum min .5, sum x 2.25; p rounds to
    // .01, so the combined score is sqrt(.01 * .4).
    QTest::newRow("negated outcome")
        << "~Y" << QStringList{"A"} << grid({"A|0.222222|0.400000|0.063246"});
}

void TestSubSuper::table() {
    QFETCH(QString, outcome);
    QFETCH(QStringList, conditions);
    QFETCH(QString, expected);
    MainWindow mw;
    open_data(mw, fixture("subsuper.csv"));
    SubSuperWindow& w = run(mw, outcome, conditions);
    QVERIFY(w.isVisible());
    QCOMPARE(w.windowTitle(), QString("Subset/Superset Analysis"));
    QCOMPARE(sheet_text(w.table()), expected);
    QCOMPARE(mw.get_truth_table().outcome_name, outcome.toStdString());
    QCOMPARE(pane(mw), QString());
}

void TestSubSuper::delete_and_reset() {
    MainWindow mw;
    open_data(mw, fixture("subsuper.csv"));
    SubSuperWindow& w = run(mw, "Y", {"A", "B", "C"});
    const QString all = grid({row_ABC, row_AB, row_AC, row_BC, row_A, row_B, row_C});
    QCOMPARE(sheet_text(w.table()), all);
    for (const char* name : {"actionDelete_current_row", "actionDelete_current_row_to_last_row",
                             "actionDelete_first_row_to_current_row"}) {
        QVERIFY(!action(w, name)->isEnabled());
        QCOMPARE(action(w, name)->text().isEmpty(), false);
    }

    select_row(w, 1);
    for (const char* name : {"actionDelete_current_row", "actionDelete_current_row_to_last_row",
                             "actionDelete_first_row_to_current_row"})
        QVERIFY(action(w, name)->isEnabled());
    action(w, "actionDelete_current_row")->trigger();
    QCOMPARE(sheet_text(w.table()), grid({row_ABC, row_AC, row_BC, row_A, row_B, row_C}));
    select_row(w, 4);
    action(w, "actionDelete_current_row_to_last_row")->trigger();
    QCOMPARE(sheet_text(w.table()), grid({row_ABC, row_AC, row_BC, row_A}));
    select_row(w, 1);
    action(w, "actionDelete_first_row_to_current_row")->trigger();
    QCOMPARE(sheet_text(w.table()), grid({row_BC, row_A}));

    button(w, "Reset")->click();
    QCOMPARE(sheet_text(w.table()), all);
    QVERIFY(!action(w, "actionDelete_current_row")->isEnabled());
    QCOMPARE(w.terms().terms.size(), std::size_t(7));
}

void TestSubSuper::sort_and_send_to_output() {
    MainWindow mw;
    open_data(mw, fixture("subsuper.csv"));
    SubSuperWindow& w = run(mw, "Y", {"A", "B", "C"});
    // A click on "coverage" sorts by it, ascending; equal figures keep their
    // order. The sort holds through Reset and the next run.
    QHeaderView* h = w.table()->horizontalHeader();
    QTest::mouseClick(h->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(h->sectionViewportPosition(2) + h->sectionSize(2) / 2, h->height() / 2));
    const QStringList by_coverage{row_ABC, row_AC, row_BC, row_C, row_AB, row_B, row_A};
    QCOMPARE(sheet_text(w.table()), grid(by_coverage));
    button(w, "Reset")->click();
    QCOMPARE(sheet_text(w.table()), grid(by_coverage));
    run(mw, "Y", {"A", "B", "C"});
    QCOMPARE(sheet_text(w.table()), grid(by_coverage));

    select_row(w, 0);
    action(w, "actionDelete_current_row")->trigger();
    QPushButton* send =
        w.findChild<QDialogButtonBox*>("buttonBox")->button(QDialogButtonBox::Ok);
    QCOMPARE(send->text(), QString("Send to output"));
    send->click();
    QVERIFY(!w.isVisible());
    // W = 5 + 3 ("A*C" is the longest term left).
    QCOMPARE_TEXT(pane(mw), report("Y", 8, {row_AC, row_BC, row_C, row_AB, row_B, row_A}));
    QCOMPARE(report("Y", 8, {}).split('\n')[6],
             QString(8 + 11, ' ') + "   raw     " + QString(11, ' '));

    // A second report is appended; an emptied table gives W = 5.
    run(mw, "~Y", {"A"});
    select_row(w, 0);
    action(w, "actionDelete_current_row")->trigger();
    send->click();
    QCOMPARE_TEXT(pane(mw), report("Y", 8, {row_AC, row_BC, row_C, row_AB, row_B, row_A}) +
                                report("~Y", 5, {}));
}

void TestSubSuper::save_to_csv() {
    QTemporaryDir dir;
    const QString path = dir.filePath("terms.csv");
    MainWindow mw;
    open_data(mw, fixture("subsuper.csv"));
    SubSuperWindow& w = run(mw, "Y", {"~A", "B"});
    select_row(w, 2);
    action(w, "actionDelete_current_row")->trigger();
    QString title;
    modal::answer([&](QWidget* d) {
        title = d->windowTitle();
        QCOMPARE(qobject_cast<QFileDialog*>(d)->nameFilters(),
                 QStringList{"Comma Separated (*.csv)"});
        modal::choose_file(path)(d);
    });
    button(w, "Save to CSV")->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Save File"));
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll(), QByteArray("\"terms\",\"consistency\",\"coverage\",\"combined\"\n"
                                         "~A*B,0.666667,0.363636,0.356753\n"
                                         "~A,0.571429,0.363636,0.200000\n"));
    // Saving leaves the window open and writes nothing to the pane.
    QVERIFY(w.isVisible());
    QCOMPARE(pane(mw), QString());

    // No file chosen: nothing happens.
    modal::answer(modal::cancel());
    button(w, "Save to CSV")->click();
    QVERIFY(modal::wait_done());
}

void TestSubSuper::save_to_csv_unwritable() {
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain");
    {
        QFile f(plain);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString path = plain + "/terms.csv";
    MainWindow mw;
    open_data(mw, fixture("subsuper.csv"));
    SubSuperWindow& w = run(mw, "Y", {"A"});
    QString text, title;
    modal::answer([&](QWidget* d) {
        auto* fd = qobject_cast<QFileDialog*>(d);
        fd->setDirectory(dir.path());
        fd->findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog*>(fd)->accept();
    });
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    button(w, "Save to CSV")->click();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Error opening file"));
    QCOMPARE(text, "Unable to open file " + path + ": Not a directory");
}

void TestSubSuper::cancel_hides() {
    MainWindow mw;
    open_data(mw, fixture("subsuper.csv"));
    SubSuperWindow& w = run(mw, "Y", {"A", "B"});
    button(w, "Cancel")->click();
    QVERIFY(!w.isVisible());
    QCOMPARE(sheet_text(w.table()), grid({row_AB, row_A, row_B}));
    QCOMPARE(pane(mw), QString());
    // Cancelling the variable dialog leaves the window and the table alone.
    modal::answer(modal::cancel());
    mw.findChild<QAction*>("actionSubset_Superset_Analysis")->trigger();
    QVERIFY(modal::wait_done());
    QVERIFY(!w.isVisible());
    QCOMPARE(mw.get_truth_table().condition_names, (std::vector<std::string>{"A", "B"}));
}

void TestSubSuper::too_many_conditions() {
    // Seventeen conditions are refused before anything is computed: the
    // window and the previous run's table stay as they were.
    QTemporaryDir dir;
    const QString path = dir.filePath("wide.csv");
    const QStringList names = write_wide_crisp_file(path, 18);
    MainWindow mw;
    open_data(mw, path);
    SubSuperWindow& w = run(mw, "V18", names.mid(0, 2));
    w.hide();
    QString text, title;
    modal::answer(choose("V18", names.mid(0, 17)));
    modal::answer(modal::press_button(QMessageBox::Ok, &text, &title));
    mw.findChild<QAction*>("actionSubset_Superset_Analysis")->trigger();
    QVERIFY(modal::wait_done());
    QCOMPARE(title, QString("Too Many Conditions"));
    QCOMPARE(text, QString("Subset/superset analysis can take at most 16 causal conditions; 17 "
                           "were chosen."));
    QVERIFY(!w.isVisible());
    QCOMPARE(w.table()->rowCount(), 3);
    QCOMPARE(mw.get_truth_table().condition_names, (std::vector<std::string>{"V1", "V2"}));

    // Sixteen are taken: 2^16 - 1 terms.
    run(mw, "V18", names.mid(0, 16));
    QCOMPARE(w.table()->rowCount(), 65535);
}

LUMBO_TEST_MAIN(TestSubSuper)
#include "tst_subsuper.moc"
