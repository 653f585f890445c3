/*
 * Tests the minimisation function object: code strings fill the 0, 1 and don't-care matrices and
 * their labels, terms are built from prime strings and printed with condition names, and
 * Quine-McCluskey runs over small tables with report writing around it. Each test builds a table
 * with make_table, wraps it in a MinFun, sets matrices, and then either adds primes by hand or
 * runs crQM_mfQM. Where text is checked, a Writer in capture mode collects it in its buffer. The
 * prime chart reduction is only checked here for returning no chart.
 */
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "engine_helpers.h"
#include "modal.h"
#include "output/writer.h"

#include <QApplication>
#include <QtTest>

namespace {

// Expected summary block for a three-row table whose configurations are coded 0 or 1. It is shared
// by the crisp report test, which splices it between the banner and the solution heading.
const char* summary_three_rows = "\n"
                                 "         Configs     % \n"
                                 "=======================\n"
                                 "0 Terms: 133.3333\n"
                                 "1 Terms: 266.6667\n"
                                 "- Terms: 00\n"
                                 "C Terms: 00\n"
                                 "=======================\n"
                                 "  Total: 3100\n"
                                 "Dropped: 00\n";

} // namespace

class TestMinFun : public QObject {
    Q_OBJECT
private slots:
    void matrices_data();
    void matrices();
    void empty_code_string_keeps_matrix();
    void term_text();
    void term_strings_and_implication();
    void solution_lines();
    void crisp_solution_report();
    void one_prime_data();
    void one_prime();
    void two_primes_in_found_order();
    void error_reports_data();
    void error_reports();
};

// Each row names a matrix (0, 1 or don't care), a code string, the bit set it should give, and the
// label that is stored.
void TestMinFun::matrices_data() {
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("codes");
    QTest::addColumn<quint64>("set");
    QTest::addColumn<QString>("label");
    QTest::newRow("parsimonious") << 1 << "1-L" << quint64(0b10110) << "1-L";
    // Digits and letters map onto the same codes: 2 gives '-' (bit 2), 3, C and c give 'C' (bit
    // 3), and 4 and l give 'L' (bit 4). The label keeps one normalised character per accepted
    // code, so "2C3cl4" gives set 0b11100 and label "-CCCLL".
    QTest::newRow("letters and digits") << 1 << "2C3cl4" << quint64(0b11100) << "-CCCLL";
    QTest::newRow("others skipped") << 0 << "0xL?" << quint64(0b10001) << "0L";
    // In the don't-care label, L is written as R.
    QTest::newRow("remainders as don't cares") << 2 << "-L" << quint64(0b10100) << "-R";
}

void TestMinFun::matrices() {
    QFETCH(int, which);
    QFETCH(QString, codes);
    QFETCH(quint64, set);
    QFETCH(QString, label);
    auto tt = make_table(2, {});
    MinFun mf(tt.get());
    const std::string text = codes.toStdString();
    // The label pointers are taken before any set call and compared afterwards, so the test relies
    // on the label buffers staying in place across calls.
    const char* labels[3] = {mf.label0, mf.label1, mf.labeldc};
    if (which == 0)
        MinFun_mfSetMat0(&mf, text);
    else if (which == 1)
        MinFun_mfSetMat1(&mf, text);
    else
        MinFun_mfSetMatdc(&mf, text);
    QCOMPARE(MinFun_mfRetMat(&mf, which), std::uint64_t(set));
    QCOMPARE(QString(labels[which]), label);
    for (int other = 0; other < 3; ++other)
        if (other != which)
            QCOMPARE(MinFun_mfRetMat(&mf, other), std::uint64_t{0});
    // Asking for a matrix index outside 0 to 2 yields an empty set rather than failing.
    QCOMPARE(MinFun_mfRetMat(&mf, 3), std::uint64_t{0});
}

void TestMinFun::empty_code_string_keeps_matrix() {
    auto tt = make_table(2, {});
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, "1-L");
    // An empty code string leaves both the set and the label as they were. A non-empty one
    // replaces them, as the "0" call below shows.
    MinFun_mfSetMat1(&mf, "");
    QCOMPARE(MinFun_mfRetMat(&mf, 1), std::uint64_t(0b10110));
    QCOMPARE(QString(mf.label1), QString("1-L"));
    MinFun_mfSetMat1(&mf, "0");
    QCOMPARE(MinFun_mfRetMat(&mf, 1), std::uint64_t(1));
    QCOMPARE(QString(mf.label1), QString("0"));
}

void TestMinFun::term_text() {
    MinFunTerm t;
    const std::vector<std::string> names = {"A", "B", "C"};
    QCOMPARE(t.to_string(names), std::string());
    // Position 0 is A, so present 0b101 with absent 0b010 prints A*~B*C. Literals are joined with
    // '*', in position order.
    t.present = 0b101;
    t.absent = 0b010;
    QCOMPARE(t.to_string(names), std::string("A*~B*C"));
    t.present = 0;
    t.absent = 0b100;
    QCOMPARE(t.to_string(names), std::string("~C"));
}

void TestMinFun::term_strings_and_implication() {
    auto tt = make_table(3, {"1011", "1101", "1-01"});
    MinFun mf(tt.get());
    MinFun_mfAddPrime(&mf, "1-0");
    // "1-0" yields present 1 and absent 4 with two literals. "x1" yields only B present at
    // position 1, with one literal. Terms are appended, so sol_head is the first one added.
    MinFun_mfAddPrime(&mf, "x1"); // other characters and a short string leave conditions out
    QCOMPARE(mf.sol_count, std::uint64_t{2});
    MinFunTerm* t = mf.sol_head;
    QCOMPARE(t->present, std::uint64_t{1});
    QCOMPARE(t->absent, std::uint64_t{4});
    QCOMPARE(t->literals, std::uint64_t{2});
    QCOMPARE(t->next->present, std::uint64_t{2});
    QCOMPARE(t->next->literals, std::uint64_t{1});
    QCOMPARE(solution_strings(&mf), (QStringList{"1-0", "-1-"}));

    // Rows in index order: 1-0 (index 1, position 1 open), 110 (index 3), 101 (index 5).
    Row* r1 = TTable_ttGetHeadP(tt.get());
    Row* r3 = r1->next;
    Row* r5 = r3->next;
    QCOMPARE(TTable_ttRetRow1(r5), std::uint64_t{5});
    // A term implies a row only if each position it fixes is fixed to the same value in the row.
    // A*~C therefore implies 1-0 and 110 but not 101, and B fails on 1-0 because the row leaves B
    // open.
    QVERIFY(MinFun_mfImplyttRow(t, r1));
    QVERIFY(MinFun_mfImplyttRow(t, r3));
    QVERIFY(!MinFun_mfImplyttRow(t, r5));
    QVERIFY(!MinFun_mfImplyttRow(t->next, r1)); // the row leaves position 1 open
    QVERIFY(MinFun_mfImplyttRow(t->next, r3));
}

void TestMinFun::solution_lines() {
    auto tt = make_table(3, {});
    MinFun mf(tt.get());
    Writer w(nullptr);
    // Turning capture on again starts the buffer afresh. The second comparison holds only the text
    // written after it.
    w.set_capture(true);
    mf.write_solution(w);
    QCOMPARE(w.buffer, QString("\n"));
    for (const char* p : {"1-0", "-11", "0--"})
        MinFun_mfAddPrime(&mf, p);
    w.set_capture(true);
    mf.write_solution(w);
    // Each term goes on its own line, and every line but the last ends in '+'. A blank line
    // follows, so an empty list writes just "\n".
    QCOMPARE(w.buffer, QString("A*~C+\nB*C+\n~A\n\n"));
}

void TestMinFun::crisp_solution_report() {
    auto tt = make_table(2, {"101", "111", "000"});
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, "1");
    MinFun_mfSetTT(&mf);
    Writer w(nullptr);
    w.set_capture(true);
    // The flag is primed with 9 so the check proves that crQM_mfQM writes 0 on success. A
    // successful run also writes nothing to the buffer.
    unsigned char error = 9;
    crQM_mfQM(&mf, &error, w);
    QCOMPARE(error, (unsigned char)0);
    QCOMPARE(w.buffer, QString());
    // A null result means the reduction needed no chart dialog.
    QVERIFY(!crPITbl_reduceChart(&mf));
    mf.write_crisp_solution(w);
    QCOMPARE(w.buffer, QString("**********************\n"
                               "*TRUTH TABLE ANALYSIS*\n"
                               "**********************\n"
                               "\n"
                               "Label: \n"
                               "Model: Y = f(A, B)\n"
                               "Algorithm: Quine-McCluskey\n"
                               "\n"
                               "*** TRUTH TABLE SUMMARY ***\n") +
                           summary_three_rows +
                           "\n"
                           "** TRUTH TABLE SOLUTION **\n"
                           "\n"
                           "A\n"
                           "\n");

    // Without the table flag the banner and the solution heading change.
    tt->file_name = "cases.csv";
    // With the table flag off, the report uses the crisp-set banner, adds a File line from
    // tt->file_name, and retitles the solution section.
    MinFun_mfSetTT(&mf, false);
    w.set_capture(true);
    mf.write_crisp_solution(w);
    QVERIFY(w.buffer.startsWith("**********************\n* CRISP-SET ANALYSIS *\n"));
    QVERIFY(w.buffer.contains("\nFile:  cases.csv\nModel: Y = f(A, B)\n"));
    QVERIFY(w.buffer.endsWith("*** CRISP-SET SOLUTION ***\n\nA\n\n"));
}

void TestMinFun::one_prime_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("two rows") << QStringList{"101", "111"};
    QTest::newRow("one row with a don't care") << QStringList{"1-1"};
    // Rows not coded 1 (000 and 01-) must not change the result. Each table still reduces to the
    // single prime A.
    QTest::newRow("with rows outside the on-set") << QStringList{"101", "111", "000", "01-"};
}

void TestMinFun::one_prime() {
    QFETCH(QStringList, rows);
    auto tt = make_table(2, rows);
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, "1");
    Writer w(nullptr);
    unsigned char error = 9;
    crQM_mfQM(&mf, &error, w);
    QCOMPARE(error, (unsigned char)0);
    QCOMPARE(solution_texts(&mf), QStringList{"A"});
    QCOMPARE(mf.sol_head->literals, std::uint64_t{1});
    QCOMPARE(QString(mf.algo), QString("Quine-McCluskey"));
}

void TestMinFun::two_primes_in_found_order() {
    // On-set {0, 1, 2}: the passes find ~B (from 0 and 1) before ~A (from 0 and 2).
    auto tt = make_table(2, {"001", "101", "011", "110"});
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, "1");
    Writer w(nullptr);
    // The error flag starts at 0 and is never checked here, since only the prime order and the
    // count matter.
    unsigned char error = 0;
    crQM_mfQM(&mf, &error, w);
    QCOMPARE(solution_texts(&mf), (QStringList{"~B", "~A"}));
    QCOMPARE(mf.sol_count, std::uint64_t{2});

    // A new run empties the list first.
    crQM_mfQM(&mf, &error, w);
    QCOMPARE(mf.sol_count, std::uint64_t{2});
}

void TestMinFun::error_reports_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("mat1");
    QTest::addColumn<QString>("error");
    // "empty": no row is coded 1. "all configurations": with remainders also coded 1, the 1 matrix
    // covers every configuration. Either way the run stops with an error.
    QTest::newRow("empty") << QStringList{"000", "010", "110"} << "1"
                           << "*** ERROR(Quine-McCluskey): The 1 Matrix is Empty. ***";
    QTest::newRow("all configurations")
        << QStringList{"001", "011", "111"} << "1L"
        << "*** ERROR(Quine-McCluskey): The 1 Matrix Contains All Configurations. ***";
}

void TestMinFun::error_reports() {
    QFETCH(QStringList, rows);
    QFETCH(QString, mat1);
    QFETCH(QString, error);
    auto tt = make_table(2, rows);
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, mat1.toStdString());
    MinFun_mfSetTT(&mf);
    Writer w(nullptr);
    w.set_capture(true);
    unsigned char flag = 0;
    crQM_mfQM(&mf, &flag, w);
    // On error the flag becomes 1 and no solution list is built. The error line is still followed
    // by the algorithm line and the summary.
    QCOMPARE(flag, (unsigned char)1);
    QVERIFY(!mf.sol_head);
    QCOMPARE(w.buffer.section('\n', 0, 0), error);
    QVERIFY(w.buffer.startsWith(error + "\n\nAlgorithm: Quine-McCluskey\n\n"
                                        "*** TRUTH TABLE SUMMARY ***\n\n"));
    QVERIFY(w.buffer.endsWith("Dropped: 00\n\n\n"));
}

LUMBO_TEST_MAIN(TestMinFun)
#include "tst_minfun.moc"
