// Completing a solution from an open prime implicant chart without a user:
// the minimal covers against every subset of the primes, on random charts.
#include "engine/chartcover.h"
#include "engine/crpitbl.h"
#include "modal.h"
#include "reference_covers.h"

#include <QApplication>
#include <QtTest>
#include <random>

namespace {

std::size_t literals(const std::string& prime) {
    return static_cast<std::size_t>(std::count_if(prime.begin(), prime.end(),
                                                  [](char ch) { return ch != '-'; }));
}

// A chart with the given coverage (per prime, "1" or "0" per column) whose
// primes have as many literals as the given ones, plus one. A chart takes
// its coverage from the literals, so each prime gets a condition of its own
// that it holds present and that the columns it covers hold present; further
// conditions, present in every column, carry its other literals.
PrimeChart chart(const std::vector<std::string>& primes, const std::vector<std::string>& coverage) {
    const std::size_t n = primes.size();
    std::size_t most = 0;
    for (const std::string& p : primes)
        most = std::max(most, literals(p));
    PrimeChart c;
    const std::size_t columns = coverage.empty() ? 0 : coverage.front().size();
    for (std::size_t col = 0; col < columns; ++col) {
        std::string row(n + most, '1');
        for (std::size_t p = 0; p < n; ++p)
            row[p] = coverage[p][col];
        c.add_column(row);
    }
    for (std::size_t p = 0; p < n; ++p) {
        std::string prime(n + most, '-');
        prime[p] = '1';
        for (std::size_t k = 0; k < literals(primes[p]); ++k)
            prime[n + k] = '1';
        c.add_prime(prime);
    }
    return c;
}

// Every subset of the primes that covers every column; of those, the ones with
// the fewest primes and then the fewest literals.
std::vector<std::vector<int>> brute_force(const PrimeChart& c) {
    const std::size_t n = c.primes().size();
    std::vector<std::vector<int>> best;
    std::size_t fewest = SIZE_MAX, least = SIZE_MAX;
    for (std::uint32_t set = 0; set < (1u << n); ++set) {
        bool complete = true;
        for (std::size_t col = 0; col < c.columns().size() && complete; ++col) {
            bool covered = false;
            for (std::size_t p = 0; p < n; ++p)
                covered = covered || (((set >> p) & 1) && c.covers(p, col));
            complete = covered;
        }
        if (!complete)
            continue;
        std::vector<int> cover;
        std::size_t lits = 0;
        for (std::size_t p = 0; p < n; ++p)
            if ((set >> p) & 1) {
                cover.push_back(static_cast<int>(p));
                lits += literals(c.primes()[p]);
            }
        if (cover.size() < fewest || (cover.size() == fewest && lits < least)) {
            best.clear();
            fewest = cover.size();
            least = lits;
        }
        if (cover.size() == fewest && lits == least)
            best.push_back(cover);
    }
    std::sort(best.begin(), best.end());
    return best;
}

} // namespace

class TestChartCover : public QObject {
    Q_OBJECT
private slots:
    void first_takes_primes_that_add_a_column();
    void all_takes_every_prime();
    void minimal_on_the_cyclic_chart();
    void minimal_against_brute_force();
    void minimal_against_todays_search();
    void counts_say_what_they_know();
    void minimal_refuses_past_its_limits();
    void expectations_by_name();
};

void TestChartCover::first_takes_primes_that_add_a_column() {
    // The second prime adds nothing once the first is taken; the fourth
    // is not reached once every column is covered.
    const PrimeChart c = chart({"1--", "-1-", "--1", "0--"}, {"1100", "0100", "0011", "1111"});
    QCOMPARE(first_cover(c), (std::vector<int>{0, 2}));
    const PrimeChart d = chart({"1--", "-1-"}, {"01", "10"});
    QCOMPARE(first_cover(d), (std::vector<int>{0, 1}));
}

void TestChartCover::all_takes_every_prime() {
    QCOMPARE(all_primes(chart({"1--", "-1-", "--1"}, {"110", "101", "011"})),
             (std::vector<int>{0, 1, 2}));
}

// Three columns, three primes each covering two: any two primes cover.
void TestChartCover::minimal_on_the_cyclic_chart() {
    const PrimeChart c = chart({"1--", "-1-", "--1"}, {"110", "101", "011"});
    const MinimalCovers m = minimal_covers(c);
    QVERIFY(!m.refused);
    QCOMPARE(m.covers, (std::vector<std::vector<int>>{{0, 1}, {0, 2}, {1, 2}}));
    // Fewer literals decide between covers of the same size.
    const PrimeChart d = chart({"11-", "-1-", "--1"}, {"110", "101", "011"});
    QCOMPARE(minimal_covers(d).covers, (std::vector<std::vector<int>>{{1, 2}}));
}

void TestChartCover::minimal_against_brute_force() {
    std::mt19937 random(20261213);
    int ambiguous = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const std::size_t primes = 1 + random() % 9;
        const std::size_t columns = 1 + random() % 9;
        std::vector<std::string> names, coverage(primes, std::string(columns, '0'));
        for (std::size_t p = 0; p < primes; ++p) {
            std::string prime;
            for (int k = 0; k < 4; ++k)
                prime += "01-"[random() % 3];
            names.push_back(prime);
            for (std::size_t col = 0; col < columns; ++col)
                if (random() % 3 == 0)
                    coverage[p][col] = '1';
        }
        // Every column of a chart is covered by some prime.
        for (std::size_t col = 0; col < columns; ++col) {
            bool covered = false;
            for (std::size_t p = 0; p < primes; ++p)
                covered = covered || coverage[p][col] == '1';
            if (!covered)
                coverage[random() % primes][col] = '1';
        }
        const PrimeChart c = chart(names, coverage);
        for (std::size_t p = 0; p < primes; ++p)
            for (std::size_t col = 0; col < columns; ++col)
                QCOMPARE(c.covers(p, col), coverage[p][col] == '1');
        const MinimalCovers m = minimal_covers(c);
        QVERIFY(!m.refused);
        const auto expected = brute_force(c);
        QCOMPARE(m.covers, expected);
        ambiguous += expected.size() > 1;
    }
    QVERIFY(ambiguous > 100);
}

namespace {

// A random open chart: primes drawn from a pool of coverages, so that some
// primes cover the same columns (with literals of their own), each column
// covered at least once.
PrimeChart random_chart(std::mt19937& random, std::size_t primes, std::size_t columns,
                        std::size_t pool, int density) {
    std::vector<std::string> kinds(pool, std::string(columns, '0'));
    for (std::string& kind : kinds)
        for (char& cell : kind)
            cell = random() % 100 < static_cast<unsigned>(density) ? '1' : '0';
    std::vector<std::string> names, coverage;
    for (std::size_t p = 0; p < primes; ++p) {
        coverage.push_back(kinds[random() % pool]);
        names.push_back(std::string(1 + random() % 3, '1') + "-");
    }
    for (std::size_t col = 0; col < columns; ++col) {
        bool covered = false;
        for (const std::string& c : coverage)
            covered = covered || c[col] == '1';
        if (!covered)
            coverage[random() % primes][col] = '1';
    }
    return chart(names, coverage);
}

} // namespace

// Wherever the search used before the branch and bound finishes, the
// answers are the same, and so is the count of an extended report.
void TestChartCover::minimal_against_todays_search() {
    std::mt19937 random(20261214);
    int compared = 0, ambiguous = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const std::size_t primes = 4 + random() % 40;
        const std::size_t columns = 2 + random() % 30;
        const PrimeChart c = random_chart(random, primes, columns, 1 + random() % primes,
                                          5 + static_cast<int>(random() % 40));
        std::vector<std::vector<int>> expected;
        if (!reference::minimal_covers(c, 200000, 1000, expected))
            continue;
        ++compared;
        const MinimalCovers m = minimal_covers(c);
        if (expected.size() > 1000) {
            QVERIFY(m.refused && m.over_cap);
            continue;
        }
        QVERIFY2(!m.refused, m.reason.c_str());
        QCOMPARE(m.covers, expected);
        const MinimalCovers n = count_minimal_covers(c);
        QVERIFY(!n.refused);
        QVERIFY(n.covers.empty());
        QCOMPARE(n.counted, static_cast<std::uint64_t>(expected.size()));
        ambiguous += expected.size() > 1;
    }
    QVERIFY(compared > 400);
    QVERIFY(ambiguous > 50);
}

// A search stopped early claims no more than it found: past the limit on
// covers there are more minimal covers than the limit, and when it ran out
// of steps after the fewest primes and literals were known, at least as many
// as it says.
void TestChartCover::counts_say_what_they_know() {
    std::mt19937 random(20261215);
    int partial = 0, over = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const PrimeChart c = random_chart(random, 4 + random() % 14, 2 + random() % 10,
                                          2 + random() % 12, 20 + static_cast<int>(random() % 30));
        const std::vector<std::vector<int>> all = brute_force(c);
        CoverLimits limits;
        limits.steps = 1 + random() % 40;
        limits.covers = 1 + random() % 6;
        const MinimalCovers n = count_minimal_covers(c, limits);
        if (!n.refused) {
            QCOMPARE(n.counted, static_cast<std::uint64_t>(all.size()));
            continue;
        }
        if (n.over_cap) {
            QVERIFY(all.size() > limits.covers);
            QCOMPARE(n.counted, static_cast<std::uint64_t>(limits.covers + 1));
            QCOMPARE(QString::fromStdString(n.reason),
                     QString("the prime implicant chart has more than %1 covers with the fewest "
                             "primes").arg(limits.covers));
            ++over;
        } else if (n.optimum) {
            QVERIFY(n.counted <= all.size());
            QVERIFY(n.counted >= 1);
            ++partial;
        }
        // A refused search lists no covers.
        limits.covers = 1000;
        const MinimalCovers m = minimal_covers(c, limits);
        QVERIFY(m.refused ? m.covers.empty() : m.covers == all);
    }
    QVERIFY(partial > 10);
    QVERIFY(over > 10);
}

void TestChartCover::minimal_refuses_past_its_limits() {
    const PrimeChart c = chart({"1--", "-1-", "--1"}, {"110", "101", "011"});
    CoverLimits steps;
    steps.steps = 3;
    MinimalCovers m = minimal_covers(c, steps);
    QVERIFY(m.refused);
    QVERIFY(m.covers.empty());
    QCOMPARE(QString::fromStdString(m.reason),
             QString("the search for minimal covers of the prime implicant chart (3 tied primes, "
                     "3 columns) took more than 3 steps"));
    CoverLimits covers;
    covers.covers = 2;
    m = minimal_covers(c, covers);
    QVERIFY(m.refused);
    QCOMPARE(QString::fromStdString(m.reason),
             QString("the prime implicant chart has more than 2 covers with the fewest primes"));

    // The refusal ends the run and says why.
    PolicyChoices choices(ChartPolicy::minimal, {}, steps);
    std::vector<std::vector<int>> answer;
    QVERIFY(!choices.complete_solution(c, answer));
    QCOMPARE(choices.refusal, m.reason.empty() ? std::string() : minimal_covers(c, steps).reason);
}

void TestChartCover::expectations_by_name() {
    PolicyChoices choices(ChartPolicy::first, {{"B", 1}, {"D", 0}});
    std::vector<int> values;
    QVERIFY(choices.expectations({"A", "B", "C", "D"}, "Y", values));
    QCOMPARE(values, (std::vector<int>{-1, 1, -1, 0}));
}

LUMBO_TEST_MAIN(TestChartCover)
#include "tst_chartcover.moc"
