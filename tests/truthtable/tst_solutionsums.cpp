// The column-wise figures of a whole solution (TruthTable::calc_solution and
// covered_cases) against the per-case arithmetic of calc_min and calc_max,
// bit for bit, on random tables: the reports print these sums, and a changed
// last bit can change a printed digit or the order of tied terms.
#include "engine/term.h"
#include "modal.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <QtTest>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace {

// Compares the stored bytes, not the values: unlike == (or the fuzzy QCOMPARE on floats), 0 and -0
// differ, and a NaN matches a NaN with the same bit pattern.
bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Kinds of drawn values; with_nan is used only for conditions, because random_table draws the
// outcome from grid in that mode.
enum class Values { grid, continuous, crisp, with_nan, out_of_range };

// grid picks one of eight fixed values, among them 0.5 and values just beside it; continuous gives
// multiples of 0.00001 in [0, 1]; crisp gives 0 or 1; with_nan gives NaN about one time in seven,
// otherwise a grid value (two draws); out_of_range gives tenths from -0.2 to 1.2.
float draw(Values kind, std::mt19937& random) {
    static const float grid[] = {0.0f, 0.1f, 0.33f, 0.49999997f, 0.5f, 0.50000006f, 0.67f, 1.0f};
    switch (kind) {
    case Values::grid:
        // The modulus must stay equal to the number of grid entries.
        return grid[random() % 8];
    case Values::continuous:
        return float(random() % 100001) / 100000.0f;
    case Values::crisp:
        return float(random() % 2);
    case Values::with_nan:
        return random() % 7 == 0 ? std::numeric_limits<float>::quiet_NaN()
                                 : grid[random() % 8];
    case Values::out_of_range:
        return float(int(random() % 15) - 2) / 10.0f;
    }
    // Reached only for a value outside the enumeration.
    return 0;
}

// A random table of `cases` cases over `k` conditions, in the mode asked.
TruthTable random_table(int cases, int k, Values kind, bool induction, std::mt19937& random) {
    // Columns are registered as C0, C1, ... and then all selected as conditions in that order, so
    // condition j of a term refers to column Cj.
    TruthTable tt;
    tt.analytic_induction = induction;
    std::vector<std::string> names;
    for (int j = 0; j < k; ++j) {
        std::vector<float> column(static_cast<std::size_t>(cases));
        for (float& v : column)
            v = draw(kind, random);
        names.push_back("C" + std::to_string(j));
        tt.add_column(names.back(), column);
    }
    std::vector<float> y(static_cast<std::size_t>(cases));
    for (float& v : y)
        v = draw(kind == Values::with_nan ? Values::grid : kind, random);
    tt.set_outcome("Y", y);
    tt.set_columns(names);
    return tt;
}

// Random terms, some repeated, one empty now and then; literals mostly few,
// as in the terms of a minimised solution.
std::vector<Term> random_terms(int count, int k, std::mt19937& random) {
    std::vector<Term> terms;
    for (int t = 0; t < count; ++t) {
        // After the first term, about one draw in six copies an earlier term, so solutions with
        // duplicate terms are covered.
        if (!terms.empty() && random() % 6 == 0) {
            terms.push_back(terms[random() % terms.size()]);
            continue;
        }
        // -1 at every position: a term with no literals until some are set.
        Term term(std::vector<int>(static_cast<std::size_t>(k), -1));
        // About one term in nine stays empty; otherwise there are 1 to min(k, 4) draws. k must be
        // at least 1, or the modulo divides by zero.
        const int literals = random() % 9 == 0 ? 0 : 1 + int(random() % std::min(k, 4));
        for (int l = 0; l < literals; ++l)
            term.values[random() % static_cast<unsigned>(k)] = int(random() % 2);
        terms.push_back(term);
    }
    return terms;
}

} // namespace

class TestSolutionSums : public QObject {
    Q_OBJECT
private slots:
    void equal_to_per_case_sums_data();
    void equal_to_per_case_sums();
    void case_lists_equal_per_case_lists_data();
    void case_lists_equal_per_case_lists();
};

void TestSolutionSums::equal_to_per_case_sums_data() {
    QTest::addColumn<int>("cases");
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("terms");
    QTest::addColumn<int>("values");
    QTest::addColumn<bool>("induction");
    QTest::addColumn<int>("trials");
    // Case counts below, at and across the blocks of the pass; term counts
    // that leave lanes of the side-by-side sums empty.
    QTest::newRow("few cases, grid") << 7 << 3 << 5 << int(Values::grid) << false << 300;
    // With no cases, every total and every per-term sum is expected to stay zero.
    QTest::newRow("no cases") << 0 << 3 << 3 << int(Values::grid) << false << 5;
    // With no terms, the per-term vectors are empty and only the whole-solution totals are
    // compared.
    QTest::newRow("no terms") << 50 << 3 << 0 << int(Values::continuous) << false << 5;
    QTest::newRow("continuous, blocks") << 4500 << 6 << 13 << int(Values::continuous) << false
                                        << 12;
    QTest::newRow("one block exactly") << 2048 << 5 << 8 << int(Values::grid) << false << 6;
    QTest::newRow("crisp, many terms") << 3000 << 8 << 41 << int(Values::crisp) << false << 6;
    QTest::newRow("not a number") << 2500 << 4 << 9 << int(Values::with_nan) << false << 10;
    QTest::newRow("outside 0..1") << 900 << 4 << 11 << int(Values::out_of_range) << false << 20;
    QTest::newRow("analytic induction") << 2100 << 5 << 10 << int(Values::grid) << true << 10;
    // Conditions in several segments, whose literal minimums terms share.
    QTest::newRow("twenty conditions, not a number")
        << 1200 << 20 << 60 << int(Values::with_nan) << false << 4;
    QTest::newRow("twenty conditions, continuous")
        << 1100 << 20 << 35 << int(Values::continuous) << false << 4;
}

void TestSolutionSums::equal_to_per_case_sums() {
    QFETCH(int, cases);
    QFETCH(int, conditions);
    QFETCH(int, terms);
    QFETCH(int, values);
    QFETCH(bool, induction);
    QFETCH(int, trials);
    // The seed comes from the row's parameters, so each row draws its own sequence, and the same
    // one on every run.
    std::mt19937 random(static_cast<unsigned>(cases * 131 + terms * 7 + values));
    for (int trial = 0; trial < trials; ++trial) {
        TruthTable tt = random_table(cases, conditions, Values(values), induction, random);
        std::vector<Term> solution = random_terms(terms, conditions, random);
        // full asks for both optional outputs and plain for neither; both must still agree on the
        // totals and on the per-term sum_x and sum_xy.
        const TruthTable::SolutionSums full = tt.calc_solution(solution, true, true);
        const TruthTable::SolutionSums plain = tt.calc_solution(solution, false, false);
        const QString where = QString("trial %1").arg(trial);

        // n is only an out-parameter for the calls below; its value is not checked here.
        int n = 0;
        float all_xy = 0, all_xyny = 0, all_x = 0;
        // With no excluded term, calc_max gives the totals over the union of all terms. Its
        // out-parameters come in the order xy, xyny, x, not in the order of SolutionSums.
        tt.calc_max(solution, nullptr, &n, &all_xy, &all_xyny, &all_x);
        QVERIFY2(same_bits(full.all_xy, all_xy) && same_bits(plain.all_xy, all_xy), qPrintable(where));
        QVERIFY2(same_bits(full.all_x, all_x) && same_bits(plain.all_x, all_x), qPrintable(where));
        QVERIFY2(same_bits(full.all_xyny, all_xyny), qPrintable(where));
        // The optional parts are left empty, not zero-filled, when they are not asked for.
        QVERIFY(plain.without_xy.empty() && plain.sum_xyny.empty());

        for (std::size_t t = 0; t < solution.size(); ++t) {
            const QString term = where + QString(" term %1").arg(t);
            float sum_x = 0, sum_xy = 0, sum_xny = 0, sum_xyny = 0;
            // sum_xny is fetched but not compared; SolutionSums is not checked for it.
            tt.calc_min(solution[t], &n, &sum_x, &sum_xy, &sum_xny, &sum_xyny);
            QVERIFY2(same_bits(full.sum_x[t], sum_x) && same_bits(plain.sum_x[t], sum_x),
                     qPrintable(term));
            QVERIFY2(same_bits(full.sum_xy[t], sum_xy) && same_bits(plain.sum_xy[t], sum_xy),
                     qPrintable(term));
            QVERIFY2(same_bits(full.sum_xyny[t], sum_xyny), qPrintable(term));
            float without_xy = 0, without_xyny = 0, without_x = 0;
            // The same union with term t left out; only its xy figure is compared with
            // without_xy[t].
            tt.calc_max(solution, &solution[t], &n, &without_xy, &without_xyny, &without_x);
            QVERIFY2(same_bits(full.without_xy[t], without_xy), qPrintable(term));
        }
    }
}

void TestSolutionSums::case_lists_equal_per_case_lists_data() {
    // The same rows and parameters as the sums test.
    equal_to_per_case_sums_data();
}

void TestSolutionSums::case_lists_equal_per_case_lists() {
    QFETCH(int, cases);
    QFETCH(int, conditions);
    QFETCH(int, terms);
    QFETCH(int, values);
    QFETCH(bool, induction);
    QFETCH(int, trials);
    // The seed is formed differently from the other test's, so the two tests draw different tables
    // for the same row.
    std::mt19937 random(static_cast<unsigned>(cases * 17 + terms + values));
    for (int trial = 0; trial < trials; ++trial) {
        TruthTable tt = random_table(cases, conditions, Values(values), induction, random);
        std::vector<Term> solution = random_terms(terms, conditions, random);
        // covered_cases gives one case list per term, in the order of the terms.
        const std::vector<std::vector<CoveredCase>> covered = tt.covered_cases(solution);
        QCOMPARE(covered.size(), solution.size());
        for (std::size_t t = 0; t < solution.size(); ++t) {
            // A one-term solution makes calc_max return that term's own membership for case c.
            std::vector<Term> alone{solution[t]};
            std::vector<CoveredCase> expected;
            for (unsigned long c = 0; c < tt.case_count(); ++c) {
                const float x = tt.calc_max(c, alone, nullptr);
                // The threshold is strict, so a case at exactly 0.5 is not listed. expected is
                // built in ascending case order, so covered lists must come in that order too,
                // with the same membership bits.
                if (x > 0.5f)
                    expected.push_back({c, x});
            }
            const QString where = QString("trial %1 term %2").arg(trial).arg(t);
            QVERIFY2(covered[t].size() == expected.size(), qPrintable(where));
            for (std::size_t i = 0; i < expected.size(); ++i)
                QVERIFY2(covered[t][i].c == expected[i].c &&
                             same_bits(covered[t][i].x, expected[i].x),
                         qPrintable(where));
        }
    }
}

LUMBO_TEST_MAIN(TestSolutionSums)
#include "tst_solutionsums.moc"
