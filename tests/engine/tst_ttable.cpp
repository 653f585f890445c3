/*
 * Tests the TTable routines that read condition strings into a doubly linked list of rows. Each
 * string has one character per condition, then the outcome. The list is kept in index order, where
 * a row's index is the bit mask of its present conditions and position 0 is bit 0. Strings with
 * the same index and configuration merge. Summarizing gives each row an outcome code: 0 or 1 for a
 * single outcome, 2 for dashes only, 3 for a contradiction, and 4 when all its outcomes were
 * dropped. make_table(n, strings) returns a table whose summary counts are already filled. Tests
 * that set options first build an empty table, then add and summarize the strings themselves.
 */
#include "engine/crbigset.h"
#include "engine/fixedstr.h"
#include "engine/ttable.h"
#include "engine_helpers.h"
#include "modal.h"
#include "output/writer.h"

#include <QApplication>
#include <QtTest>
#include <memory>

namespace {


// Walks the list from the head and collects each row's present-condition mask, which is the row's
// index.
QList<quint64> indices(TTable* tt) {
    QList<quint64> list;
    for (Row* r = TTable_ttGetHeadP(tt); r; r = TTable_ttRetNextP(r))
        list << TTable_ttRetRow1(r);
    return list;
}

// Same walk, collecting each row's outcome code instead.
QList<qint64> codes(TTable* tt) {
    QList<qint64> list;
    for (Row* r = TTable_ttGetHeadP(tt); r; r = TTable_ttRetNextP(r))
        list << TTable_ttRetRowOut(r);
    return list;
}

} // namespace

class TestTTable : public QObject {
    Q_OBJECT
private slots:
    void set_ivars();
    void equal_strings_merge();
    void summary_codes_data();
    void summary_codes();
    void strong_dont_care();
    void rejected_strings();
    void rows_come_out_in_index_order();
    void backward_walk_merges();
    void same_configuration_merges_wherever_it_stands_data();
    void same_configuration_merges_wherever_it_stands();
    void dont_care_expansion();
    void expansion_skips_rows_outside_matrices();
    void row_strings_01();
    void model_lines();
    void summary_text();
    void dropped_outcomes();
};

void TestTTable::set_ivars() {
    // max_rows is 2 to the number of conditions: 8 for 3 and 1 for none. missing has one counter
    // per condition plus one for the outcome, so 4 for 3 conditions.
    auto tt = make_table(3);
    QCOMPARE(TTable_ttRetMaxRows(tt.get()), std::uint64_t{8});
    QCOMPARE(tt->missing.size(), std::size_t{4});
    QCOMPARE(make_table(0)->max_rows, std::uint64_t{1});
}

void TestTTable::equal_strings_merge() {
    // Both "101" strings merge into a single row counted twice.
    auto tt = make_table(2, {"101", "101"});
    QCOMPARE(tt->distinct_rows, std::uint64_t{1});
    QCOMPARE(tt->strings_accepted, std::uint64_t{2});
    Row* row = TTable_ttGetHeadP(tt.get());
    QCOMPARE(row->count1, std::uint64_t{2});
    QCOMPARE(TTable_ttRetRow1(row), std::uint64_t{1}); // condition 0 present
    QCOMPARE(TTable_ttRetRow0(row), std::uint64_t{2}); // condition 1 absent
    QCOMPARE(TTable_ttRetRowOut(row), std::int64_t{1});
    // cases is indexed by outcome code, so both strings count under code 1.
    QCOMPARE(tt->cases[1], std::uint64_t{2});
}

// Code 0 or 1 means every string had that outcome, 2 means dashes only (the digit 2 reads as a
// dash), and 3 means both 0 and 1 occurred. A dash next to a 0 or 1 leaves that digit's code, and
// the dash strings are then left out of cases: "10-", "101", "101" gives code 1 with 2 cases.
void TestTTable::summary_codes_data() {
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<qint64>("code");
    QTest::addColumn<quint64>("cases");
    QTest::newRow("0") << QStringList{"100", "100"} << qint64(0) << quint64(2);
    QTest::newRow("1") << QStringList{"101"} << qint64(1) << quint64(1);
    QTest::newRow("-") << QStringList{"10-"} << qint64(2) << quint64(1);
    QTest::newRow("2 is a dash") << QStringList{"102"} << qint64(2) << quint64(1);
    QTest::newRow("0 and 1") << QStringList{"101", "100"} << qint64(3) << quint64(2);
    QTest::newRow("0 and -") << QStringList{"10-", "100"} << qint64(0) << quint64(1);
    QTest::newRow("1 and -") << QStringList{"10-", "101", "101"} << qint64(1) << quint64(2);
    QTest::newRow("0, 1 and -") << QStringList{"10-", "101", "100"} << qint64(3) << quint64(2);
}

// Every string in a row shares the configuration "10", so configs counts one row under its code
// and rows_counted is 1.
void TestTTable::summary_codes() {
    QFETCH(QStringList, rows);
    QFETCH(qint64, code);
    QFETCH(quint64, cases);
    auto tt = make_table(2, rows);
    QCOMPARE(tt->distinct_rows, std::uint64_t{1});
    QCOMPARE(TTable_ttRetRowOut(TTable_ttGetHeadP(tt.get())), std::int64_t(code));
    QCOMPARE(tt->configs[code], std::uint64_t{1});
    QCOMPARE(tt->cases[code], std::uint64_t(cases));
    QCOMPARE(tt->rows_counted, std::uint64_t{1});
    QCOMPARE(tt->cases_counted, std::uint64_t(cases));
}

// strong_dc must be set before any string is added, so the table starts empty. With it, a dash
// next to a 0 or 1 turns the row into code 3. Both rows become contradictions, and cases[3] counts
// all five strings, two of them dashes.
void TestTTable::strong_dont_care() {
    auto tt = make_table(2);
    tt->strong_dc = true;
    for (const char* r : {"10-", "100", "11-", "111", "111"})
        TTable_ttAddRowStr(tt.get(), r);
    TTable_ttSummarize(tt.get());
    QCOMPARE(codes(tt.get()), (QList<qint64>{3, 3}));
    QCOMPARE(tt->cases[3], std::uint64_t{5});
    QCOMPARE(tt->contradiction_cases[2], std::uint64_t{2});
}

void TestTTable::rejected_strings() {
    // 'x' and '.' fail at condition 1 and 'C' fails as the outcome. That gives two misses at
    // position 1, one for the outcome, none at position 0, and only "011" is accepted.
    auto tt = make_table(2, {"1x1", "10C", "0.1", "011"});
    QCOMPARE(tt->strings_read, std::uint64_t{4});
    QCOMPARE(tt->strings_rejected, std::uint64_t{3});
    QCOMPARE(tt->strings_accepted, std::uint64_t{1});
    QCOMPARE(tt->missing[0], std::uint64_t{0});
    QCOMPARE(tt->missing[1], std::uint64_t{2});
    QCOMPARE(tt->missing[2], std::uint64_t{1}); // the outcome
    QCOMPARE(tt->distinct_rows, std::uint64_t{1});
    QCOMPARE(tt->valid_strings, std::uint64_t{1});

    // A string too short for the table has NULs for its missing characters.
    auto short_tt = make_table(3, {"10"});
    QCOMPARE(short_tt->strings_rejected, std::uint64_t{1});
    QCOMPARE(short_tt->missing[2], std::uint64_t{1});
    QCOMPARE(short_tt->missing[3], std::uint64_t{0});
    // A rejected string adds no row, so the list stays empty.
    QVERIFY(!TTable_ttGetHeadP(short_tt.get()));
}

void TestTTable::rows_come_out_in_index_order() {
    // Indices 3, 0, 2, 1 (position 0 is bit 0).
    auto tt = make_table(2, {"111", "001", "011", "101"});
    QCOMPARE(indices(tt.get()), (QList<quint64>{0, 1, 2, 3}));
    QCOMPARE(tt->distinct_rows, std::uint64_t{4});
    // Every row is linked both ways.
    Row* last = nullptr;
    for (Row* r = TTable_ttGetHeadP(tt.get()); r; r = r->next) {
        QCOMPARE(r->prev, last);
        last = r;
    }
    // The tail must be the last row reached from the head.
    QCOMPARE(tt->tail, last);
}

void TestTTable::backward_walk_merges() {
    // Indices 0, 6, 4, 3, then 4 again (the walk goes forwards) and 3 again
    // (the walk goes backwards from 4).
    auto tt = make_table(3, {"0001", "0111", "0011", "1101", "0010", "1100"});
    QCOMPARE(indices(tt.get()), (QList<quint64>{0, 3, 4, 6}));
    // Indices 3 and 4 each got a 1 and then a 0, so both end as contradictions (3). Indices 0 and
    // 6 keep their 1.
    QCOMPARE(codes(tt.get()), (QList<qint64>{1, 3, 3, 1}));
    QCOMPARE(tt->distinct_rows, std::uint64_t{4});
}

void TestTTable::same_configuration_merges_wherever_it_stands_data() {
    // A dash in a condition cell gives a row the index of its present set,
    // which it shares with other configurations: "-0" and "00" both have
    // index 0, so the walk may stop at the other one.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QList<qint64>>("expected_codes");
    QTest::newRow("after a row of the same index")
        << QStringList{"000", "-01", "-00"} << QList<qint64>{0, 3};
    QTest::newRow("before a row of the same index")
        << QStringList{"-01", "000", "-00"} << QList<qint64>{3, 0};
    QTest::newRow("among three of the same index")
        << QStringList{"0-1", "-01", "000", "0-0", "-00"} << QList<qint64>{3, 0, 3};
    // "-11" and "-10" share index 2, and "0-1" and "0-0" share index 0. "111" at index 3 is
    // inserted between them, so the later strings must be walked back to. Each pair merges to 3,
    // and the list reads 0, 2, 3.
    QTest::newRow("after walking back") << QStringList{"-11", "111", "0-1", "-10", "0-0"}
                                        << QList<qint64>{3, 3, 1};
}

void TestTTable::same_configuration_merges_wherever_it_stands() {
    QFETCH(QStringList, rows);
    QFETCH(QList<qint64>, expected_codes);
    // Merged strings leave one row per configuration, so distinct_rows equals the number of codes.
    auto tt = make_table(2, rows);
    QCOMPARE(tt->distinct_rows, static_cast<std::uint64_t>(expected_codes.size()));
    QCOMPARE(codes(tt.get()), expected_codes);
}

void TestTTable::dont_care_expansion() {
    auto tt = make_table(2, {"1-1", "000"});
    // The dash in "1-1" means the table has rows to expand.
    QVERIFY(TTable_ttRetExpandDC(tt.get()));
    crBigSet_BigSet on, off;
    crBigSet_bsCreate(&on, 4);
    crBigSet_bsCreate(&off, 4);
    // The masks 1 and 2 pick outcome codes: rows with code 0 go to off and rows with code 1 go to
    // on. "1-1" has A present and B free, so indices 1 and 3 are on. "000" puts index 0 in off.
    TTable_ttExpandDC(tt.get(), &off, &on, 1, 2, true);
    QCOMPARE(on.words[0], (1u << 1) | (1u << 3));
    QCOMPARE(off.words[0], 1u << 0);
    crBigSet_bsDestroy(&on);
    crBigSet_bsDestroy(&off);

    auto wide = make_table(3, {"-0-1"});
    crBigSet_bsCreate(&on, 8);
    crBigSet_bsCreate(&off, 8);
    // A and C are free and B is absent, so bits 0 and 2 each take both values: indices 0, 1, 4 and
    // 5.
    TTable_ttExpandDC(wide.get(), &off, &on, 0, 2, false);
    QCOMPARE(on.words[0], (1u << 0) | (1u << 1) | (1u << 4) | (1u << 5));
    crBigSet_bsDestroy(&on);
    crBigSet_bsDestroy(&off);
}

void TestTTable::expansion_skips_rows_outside_matrices() {
    auto tt = make_table(2, {"011", "100", "11-"});
    crBigSet_BigSet on, off;
    crBigSet_bsCreate(&on, 4);
    crBigSet_bsCreate(&off, 4);
    // Matrix 1 = {1}, matrix 0 empty: the 0 row and the "-" row are skipped.
    TTable_ttExpandDC(tt.get(), &off, &on, 0, 1 << 1, false);
    QCOMPARE(on.words[0], 1u << 2);
    QCOMPARE(off.words[0], 0u);
    // With true, the rows outside both masks, at indices 1 and 3, are put in off.
    TTable_ttExpandDC(tt.get(), &off, &on, 0, 1 << 1, true);
    QCOMPARE(off.words[0], (1u << 1) | (1u << 3));
    crBigSet_bsDestroy(&on);
    crBigSet_bsDestroy(&off);
}

void TestTTable::row_strings_01() {
    auto tt = make_table(3, {"1-01"});
    Row* row = TTable_ttGetHeadP(tt.get());
    Strings_String out;
    // The third argument replaces a dash, and the fourth separates positions, with '\0' meaning no
    // separator. The outcome character is not part of the string.
    TTable_ttRowStr01(tt.get(), row, '-', '\0', out, STRINGS_CAP);
    QCOMPARE(QByteArray(out), QByteArray("1-0"));
    TTable_ttRowStr01(tt.get(), row, '*', ',', out, STRINGS_CAP);
    QCOMPARE(QByteArray(out), QByteArray("1,*,0"));
}

// The first line reads "Label: " while file_name is empty and "File:" with the name once it is
// set. The conditions print as A, B, C.
void TestTTable::model_lines() {
    auto tt = make_table(3);
    tt->outcome_name = "SURVIVAL";
    Writer w(nullptr);
    w.set_capture(true);
    TTable_ttPrintModel(tt.get(), w);
    QCOMPARE(w.buffer, QString("Label: \nModel: SURVIVAL = f(A, B, C)"));
    tt->file_name = "data.csv";
    // Switching capture on again starts an empty buffer, so the compare sees only the new text.
    w.set_capture(true);
    TTable_ttPrintModel(tt.get(), w);
    QCOMPARE(w.buffer, QString("File:  data.csv\nModel: SURVIVAL = f(A, B, C)"));
}

void TestTTable::summary_text() {
    // 00 and 01 give 1. 10 has a 0 and a dash, so it gives 0. 11 has both 1 and 0, so it gives C.
    // Each line prints the count and then the percentage with no gap: 1 and 25 become "125", 2 and
    // 50 become "250", and the total 4 and 100 becomes "4100".
    auto tt = make_table(2, {"001", "011", "100", "10-", "111", "110"});
    Writer w(nullptr);
    w.set_capture(true);
    TTable_ttPrintSummary(tt.get(), true, w);
    QCOMPARE(w.buffer, QString("\n"
                               "         Configs     % \n"
                               "=======================\n"
                               "0 Terms: 125\n"
                               "1 Terms: 250\n"
                               "- Terms: 00\n"
                               "C Terms: 125\n"
                               "=======================\n"
                               "  Total: 4100\n"
                               "Dropped: 00\n"));
    auto empty = make_table(2);
    w.set_capture(true);
    TTable_ttPrintSummary(empty.get(), true, w);
    QVERIFY(w.buffer.contains("0 Terms: 0-100\n"));
}

// Minimum frequencies for codes 0 to 2 are set before any string is added.
void TestTTable::dropped_outcomes() {
    auto tt = make_table(2);
    for (int o = 0; o < 3; ++o)
        TTable_ttSetMinFreq(tt.get(), o, 2);
    for (const char* r : {"001", "001", "100", "101", "101", "111"})
        TTable_ttAddRowStr(tt.get(), r);
    TTable_ttSummarize(tt.get());
    // Row 1 keeps outcome 1 (two strings) and drops its single 0; row 3 loses all.
    QCOMPARE(codes(tt.get()), (QList<qint64>{1, 1, 4}));
    QCOMPARE(tt->configs[4], std::uint64_t{2});
    QCOMPARE(tt->cases[4], std::uint64_t{2});
    // Only rows 0 and 1 keep an outcome, so two rows are counted.
    QCOMPARE(tt->rows_counted, std::uint64_t{2});
}

LUMBO_TEST_MAIN(TestTTable)
#include "tst_ttable.moc"
