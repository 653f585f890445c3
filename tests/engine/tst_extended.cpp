// The figures an extended report adds, against direct computations over the
// cases and configurations of random tables: the PRI of terms and solutions,
// and the remainders that solution terms cover.
#include "engine/remainders.h"
#include "engine/solution.h"
#include "engine/term.h"
#include "modal.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <QtTest>
#include <algorithm>
#include <random>

namespace {

// Draws an integer from 0 to 100 and divides by 100, so every membership score is a multiple of
// 0.01 in [0, 1]; a draw of 37 gives 0.37f.
float two_decimals(std::mt19937& rng) {
    return static_cast<float>(std::uniform_int_distribution<int>(0, 100)(rng)) / 100.0f;
}

// A term's values: per condition 1 present, 0 absent, -1 not in it.
std::vector<int> random_values(std::mt19937& rng, int k) {
    std::vector<int> values;
    for (int j = 0; j < k; ++j)
        values.push_back(std::uniform_int_distribution<int>(-1, 1)(rng));
    return values;
}

// Takes the minimum over the term's conditions, using 1 minus the score where the term wants the
// condition absent. With values {1, 0} and scores 0.7 and 0.4 for case c, the result is min(0.7,
// 0.6) = 0.6. It starts at 2.0f, so a term whose values are all -1 yields 2 for every case.
float membership(const std::vector<int>& values, const TruthTable& tt, std::size_t c) {
    float x = 2.0f;
    for (std::size_t j = 0; j < values.size(); ++j) {
        if (values[j] == 1)
            x = std::min(x, tt.conditions[j][c]);
        else if (values[j] == 0)
            x = std::min(x, 1 - tt.conditions[j][c]);
    }
    return x;
}

// PRI as the truth table window computes a row's, from sums taken case by
// case in single precision.
float direct_pri(const std::vector<float>& x, const std::vector<float>& y) {
    // The sums are kept in float and accumulated in case order. The result must match
    // Solution::pri bit for bit, because same_float compares exactly.
    float sum_x = 0, sum_xy = 0, sum_xyny = 0;
    for (std::size_t c = 0; c < x.size(); ++c) {
        sum_x += x[c];
        sum_xy += std::min(x[c], y[c]);
        sum_xyny += std::min(std::min(x[c], y[c]), 1 - y[c]);
    }
    // When every x is 0, sum_x is 0, so raw, both and the result are NaN; same_float counts two
    // NaNs as equal.
    const float raw = sum_xy / sum_x;
    const float both = sum_xyny / sum_x;
    // Worked case: x = {1, 1} and y = {0.5, 1} give sums 2, 1.5 and 0.5, so raw = 0.75 and both =
    // 0.25. PRI is then 0.5 / 0.75 ≈ 0.667.
    return (raw - both) / (1 - both);
}

// Needed because NaN never compares equal to itself.
bool same_float(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || a == b;
}

} // namespace

class TestExtended : public QObject {
    Q_OBJECT
private slots:
    void pri_of_terms_and_solutions();
    void covered_remainders_by_enumeration();
    void remainders_both_cover();
    void configuration_texts_data();
    void configuration_texts();
};

// Each round builds a table of 1 to 5 conditions and 1 to 40 cases with a random outcome, plus a
// solution of 1 to 4 random terms. It checks every term's PRI and then the whole solution's PRI
// against direct_pri.
void TestExtended::pri_of_terms_and_solutions() {
    std::mt19937 rng(20);
    for (int round = 0; round < 300; ++round) {
        const int k = std::uniform_int_distribution<int>(1, 5)(rng);
        const int n = std::uniform_int_distribution<int>(1, 40)(rng);
        TruthTable tt;
        std::vector<std::string> names;
        for (int j = 0; j < k; ++j) {
            names.push_back("C" + std::to_string(j));
            std::vector<float> column;
            for (int c = 0; c < n; ++c)
                column.push_back(two_decimals(rng));
            tt.add_column(names.back(), column);
        }
        std::vector<float> y;
        for (int c = 0; c < n; ++c)
            y.push_back(two_decimals(rng));
        tt.set_outcome("Y", y);
        tt.set_columns(names);

        Solution solution;
        const int terms = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int t = 0; t < terms; ++t)
            solution.terms.emplace_back(random_values(rng, k));
        // Starts at 0 and takes the case-wise maximum of the terms' memberships, which is the
        // solution's membership in each case.
        std::vector<float> union_x(static_cast<std::size_t>(n), 0.0f);
        for (int t = 0; t < terms; ++t) {
            std::vector<float> x;
            for (int c = 0; c < n; ++c) {
                x.push_back(membership(solution.terms[t].values, tt, c));
                union_x[c] = std::max(union_x[c], x.back());
            }
            const float expected = direct_pri(x, tt.outcome);
            QVERIFY2(same_float(solution.pri(tt, t), expected),
                     qPrintable(QString("round %1, term %2: %3 against %4")
                                    .arg(round)
                                    .arg(t)
                                    .arg(solution.pri(tt, t))
                                    .arg(expected)));
        }
        QVERIFY2(same_float(solution.pri(tt), direct_pri(union_x, tt.outcome)),
                 qPrintable(QString("round %1, solution").arg(round)));
    }
}

// Enumerates all 2^k configurations. The expected remainders are those covered by at least one
// cube and not among the observed ones. With no cubes, nothing is expected.
void TestExtended::covered_remainders_by_enumeration() {
    std::mt19937 rng(21);
    for (int round = 0; round < 500; ++round) {
        const int k = std::uniform_int_distribution<int>(1, 10)(rng);
        std::vector<Cube> cubes;
        const int count = std::uniform_int_distribution<int>(0, 4)(rng);
        for (int t = 0; t < count; ++t)
            cubes.push_back(cube_of(Term(random_values(rng, k))));
        Configurations observed;
        // With k up to 10 there are at most 1024 configurations, so brute force stays cheap.
        const Configuration configurations = Configuration{1} << k;
        const int held = std::uniform_int_distribution<int>(0, 12)(rng);
        for (int i = 0; i < held; ++i)
            observed.insert(std::uniform_int_distribution<Configuration>(0, configurations - 1)(rng));
        // A limit of 0 is possible: then nothing is listed, while the count still gives every
        // covered remainder.
        const std::size_t limit = std::uniform_int_distribution<std::size_t>(0, 30)(rng);

        std::vector<Configuration> expected;
        for (Configuration c = 0; c < configurations; ++c) {
            bool covered = false;
            for (const Cube& cube : cubes)
                covered = covered || cube.covers(c);
            if (covered && !observed.count(c))
                expected.push_back(c);
        }
        const CoveredRemainders found = covered_remainders(cubes, k, observed, limit);
        QCOMPARE(found.count, static_cast<std::uint64_t>(expected.size()));
        // Truncation comes after the count check. The count covers every remainder, while the
        // listing holds only the first limit of them in increasing order.
        expected.resize(std::min(expected.size(), limit));
        QCOMPARE(found.listed, expected);
    }
}

// Checks that the cubes from common_cubes(a, b) cover exactly the configurations both a and b
// cover. With nothing observed and a limit of 1000, above 2^8 = 256, the listing is never cut
// short.
void TestExtended::remainders_both_cover() {
    std::mt19937 rng(22);
    for (int round = 0; round < 300; ++round) {
        const int k = std::uniform_int_distribution<int>(1, 8)(rng);
        std::vector<Cube> a, b;
        for (int t = std::uniform_int_distribution<int>(0, 3)(rng); t > 0; --t)
            a.push_back(cube_of(Term(random_values(rng, k))));
        for (int t = std::uniform_int_distribution<int>(0, 3)(rng); t > 0; --t)
            b.push_back(cube_of(Term(random_values(rng, k))));
        std::vector<Configuration> expected;
        for (Configuration c = 0; c < (Configuration{1} << k); ++c) {
            bool in_a = false, in_b = false;
            for (const Cube& x : a)
                in_a = in_a || x.covers(c);
            for (const Cube& x : b)
                in_b = in_b || x.covers(c);
            if (in_a && in_b)
                expected.push_back(c);
        }
        const CoveredRemainders found = covered_remainders(common_cubes(a, b), k, {}, 1000);
        QCOMPARE(found.listed, expected);
    }
}

// Names map to bits from the lowest up: 30 leaves bit 0 clear, so DEV, the first name, is absent.
// Each row has the five condition digits followed by the outcome character passed to
// configuration_row.
void TestExtended::configuration_texts_data() {
    QTest::addColumn<int>("configuration");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("row");
    QTest::newRow("all present") << 31 << "DEV*URB*LIT*IND*STB" << "111110";
    QTest::newRow("first absent") << 30 << "~DEV*URB*LIT*IND*STB" << "011110";
    QTest::newRow("all absent") << 0 << "~DEV*~URB*~LIT*~IND*~STB" << "000000";
    QTest::newRow("mixed") << 0b10101 << "DEV*~URB*LIT*~IND*STB" << "101010";
}

// A round trip in which the configuration renders to its text and its row, and
// coded_configurations reads the row back to exactly one configuration equal to the original.
void TestExtended::configuration_texts() {
    QFETCH(int, configuration);
    QFETCH(QString, text);
    QFETCH(QString, row);
    const std::vector<std::string> names{"DEV", "URB", "LIT", "IND", "STB"};
    const Configuration c = static_cast<Configuration>(configuration);
    QCOMPARE(QString::fromStdString(configuration_text(c, names)), text);
    QCOMPARE(QString::fromStdString(configuration_row(c, 5, '0')), row);
    const Configurations held = coded_configurations({row.toStdString()}, 5);
    QCOMPARE(held.size(), std::size_t{1});
    QCOMPARE(*held.begin(), c);
}

LUMBO_TEST_MAIN(TestExtended)
#include "tst_extended.moc"
