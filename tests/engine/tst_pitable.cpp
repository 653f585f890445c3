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

struct Reduced {
    QStringList solution; // chosen primes, as "1"/"0"/"-" strings
    bool chart = false;   // whether a chart dialog was returned
    QStringList columns;  // the chart's lists
    QStringList primes;
    QStringList coverage;
};

// Builds the prime implicant table over the solution list of mf and reduces it.
Reduced reduce(MinFun* mf) {
    std::unique_ptr<PrimeChart> chart = crPITbl_reduceChart(mf);
    Reduced r;
    r.solution = solution_strings(mf);
    if (chart) {
        r.chart = true;
        r.columns = chart_list(chart->columns());
        r.primes = chart_list(chart->primes());
        r.coverage = coverage_list(*chart);
    }
    return r;
}

// Quine-McCluskey and the reduction over a table from row strings.
Reduced minimise(int conditions, const QStringList& rows, const char* mat1, const char* dc = "") {
    auto tt = make_table(conditions, rows);
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, mat1);
    MinFun_mfSetMatdc(&mf, dc);
    Writer w(nullptr);
    w.set_capture(true);
    unsigned char error = 0;
    crQM_mfQM(&mf, &error, w);
    return reduce(&mf);
}

// The reduction over hand-made terms (they need not be primes: the table
// only asks which rows each term implies).
Reduced reduce_terms(int conditions, const QStringList& rows, const QStringList& terms) {
    auto tt = make_table(conditions, rows);
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, "1");
    for (const QString& t : terms)
        MinFun_mfAddPrime(&mf, t.toStdString());
    return reduce(&mf);
}

} // namespace

class TestPITable : public QObject {
    Q_OBJECT
private slots:
    void table_columns_and_rows();
    void essential_primes_need_no_chart();
    void cyclic_chart();
    void tied_primes_after_essential();
    void column_dominance();
    void row_dominance();
    void prime_covering_no_column();
    void no_column_lists_no_prime();
};

void TestPITable::table_columns_and_rows() {
    // Columns come from the rows coded in matrix 1 only, in index order.
    auto tt = make_table(2, {"111", "001", "01-", "100"});
    MinFun mf(tt.get());
    MinFun_mfSetMat1(&mf, "1");
    MinFun_mfAddPrime(&mf, "-1");
    MinFun_mfAddPrime(&mf, "0-");
    PITable* pit = nullptr;
    crPITbl_pitCreate(&pit, &mf);
    QCOMPARE(pit->columns, std::uint64_t{2});
    QCOMPARE(pit->prime_rows, std::uint64_t{2});
    QCOMPARE(pit->col_head->row->present, std::uint64_t{0});
    QCOMPARE(pit->col_head->count, std::uint64_t{1});
    QCOMPARE(pit->col_tail->row->present, std::uint64_t{3});
    QCOMPARE(pit->col_tail->count, std::uint64_t{1});
    QCOMPARE(pit->row_head->term, mf.sol_head);
    QCOMPARE(pit->row_head->state, int(PITBL_OPEN));
    QCOMPARE(crBigSet_bsIn(pit->row_head->set, 1), std::uint64_t{1});
    QCOMPARE(crBigSet_bsIn(pit->row_head->set, 0), std::uint64_t{0});
    QCOMPARE(crBigSet_bsIn(pit->row_tail->set, 0), std::uint64_t{1});
    crPITbl_pitDestroy(pit);
}

void TestPITable::essential_primes_need_no_chart() {
    // Rows 000, 100, 011, 111 coded 1 (position 0 first): ~B*~C and B*C.
    const Reduced r = minimise(3, {"0001", "1001", "0111", "1111", "0100", "0010"}, "1");
    QVERIFY(!r.chart);
    QCOMPARE(r.solution, (QStringList{"-00", "-11"}));
}

void TestPITable::cyclic_chart() {
    // Three rows coded 1, each pair inside one of the primes A, B and C
    // (the remainders fill the cubes): no prime is essential or dominated.
    const Reduced r = minimise(3, {"1101", "1011", "0111", "0000"}, "1-L");
    QVERIFY(r.chart);
    QVERIFY(r.solution.isEmpty());
    QCOMPARE(r.columns, (QStringList{"110", "101", "011"}));
    QCOMPARE(r.primes, (QStringList{"1--", "-1-", "--1"}));
    QCOMPARE(r.coverage, (QStringList{"110", "101", "011"}));

    // The same with the remainders as don't cares.
    const Reduced dc = minimise(3, {"1101", "1011", "0111", "0000"}, "1", "L");
    QCOMPARE(dc.primes, r.primes);
    QCOMPARE(dc.columns, r.columns);
}

void TestPITable::tied_primes_after_essential() {
    // C alone covers row 001, so it is chosen; A and B are left with row 110
    // each and are tied.
    const Reduced r = minimise(3, {"0011", "0111", "1011", "1101", "0000"}, "1-L");
    QCOMPARE(r.solution, QStringList{"--1"});
    QVERIFY(r.chart);
    QCOMPARE(r.columns, QStringList{"110"});
    QCOMPARE(r.primes, (QStringList{"1--", "-1-"}));
    QCOMPARE(r.coverage, (QStringList{"1", "1"}));
}

void TestPITable::column_dominance() {
    // Columns in index order: 0000, 0010, 1010, 0110, 0001. Row 0001 has the
    // same primes as row 0000 and goes (the earlier one stays); every prime
    // that covers 0000 also covers 0010, so 0010 goes. Three cyclic columns are left.
    const QStringList rows = {"00001", "00101", "10101", "01101", "00011", "11110"};
    const Reduced r = reduce_terms(4, rows, {"0---", "--1-", "-0--"});
    QVERIFY(r.solution.isEmpty());
    QVERIFY(r.chart);
    QCOMPARE(r.columns, (QStringList{"0000", "1010", "0110"}));
    QCOMPARE(r.primes, (QStringList{"0---", "--1-", "-0--"}));
    QCOMPARE(r.coverage, (QStringList{"101", "011", "110"}));
}

void TestPITable::row_dominance() {
    // 000- is left with row 0000 alone, a proper part of what 0--- covers.
    const QStringList rows = {"00001", "00101", "10101", "01101", "00011"};
    const Reduced r = reduce_terms(4, rows, {"0---", "--1-", "-0--", "000-"});
    QVERIFY(r.chart);
    QCOMPARE(r.primes, (QStringList{"0---", "--1-", "-0--"}));
    QCOMPARE(r.columns, (QStringList{"0000", "1010", "0110"}));

    // -- contains both other primes, which go; then -- is essential.
    const Reduced one = reduce_terms(2, {"001", "111"}, {"0-", "--", "-1"});
    QVERIFY(!one.chart);
    QCOMPARE(one.solution, QStringList{"--"});
}

void TestPITable::prime_covering_no_column() {
    // 11 covers no row coded 1: removed as soon as 0- is chosen.
    const Reduced r = reduce_terms(2, {"001", "011", "110"}, {"11", "0-"});
    QVERIFY(!r.chart);
    QCOMPARE(r.solution, QStringList{"0-"});
    // ... or by row dominance when nothing is essential (10 covers nothing).
    const Reduced tie = reduce_terms(2, {"001", "111"}, {"10", "--", "-1", "0-", "1-"});
    QVERIFY(!tie.chart);
    QCOMPARE(tie.solution, QStringList{"--"});
}

void TestPITable::no_column_lists_no_prime() {
    // Remainders as don't cares but no row coded 1: with nothing to explain
    // no prime is listed, no chart is shown and the solution is empty (the
    // primes of the remainders alone, 10 and 01, would be a solution for an
    // outcome that no case shows).
    const Reduced r = minimise(2, {"000", "11-"}, "1", "L");
    QVERIFY(!r.chart);
    QVERIFY(r.solution.isEmpty());
}

LUMBO_TEST_MAIN(TestPITable)
#include "tst_pitable.moc"
