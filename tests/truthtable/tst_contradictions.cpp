// Contradictory simplifying assumptions on random data, against a direct
// computation: the truth tables of the outcome and of its negation built as
// the truth table command builds them, each coded and minimised to its
// standard parsimonious solutions, and the remainders both use found
// configuration by configuration.

#include "engine/remainders.h"
#include "engine/solution.h"
#include "truthtable/batchtable.h"
#include "truthtable/contradictions.h"
#include "truthtable/truthtable.h"

#include <QtTest>
#include <map>
#include <random>

namespace {

struct Study {
    std::vector<std::string> conditions;
    std::map<std::string, std::vector<float>> columns;
};

// k conditions and an outcome Y over n cases; crisp or fuzzy memberships,
// some of them near a rule of the first two conditions so that both the
// outcome and its negation have consistent rows.
Study random_study(std::mt19937& random, int k, int n, bool fuzzy) {
    Study s;
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const auto membership = [&](bool in) {
        if (!fuzzy)
            return in ? 1.0f : 0.0f;
        // Two decimals, never 0.5: every case lies in one row.
        const float v = std::round((0.55f + 0.45f * unit(random)) * 100.0f) / 100.0f;
        return in ? v : 1.0f - v;
    };
    for (int j = 0; j < k; ++j)
        s.conditions.push_back("C" + std::to_string(j));
    for (const std::string& name : s.conditions)
        s.columns[name].resize(static_cast<std::size_t>(n));
    std::vector<float>& y = s.columns["Y"];
    y.resize(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c) {
        std::vector<bool> in(static_cast<std::size_t>(k));
        for (int j = 0; j < k; ++j) {
            in[static_cast<std::size_t>(j)] = random() % 2 == 0;
            s.columns[s.conditions[static_cast<std::size_t>(j)]][static_cast<std::size_t>(c)] =
                membership(in[static_cast<std::size_t>(j)]);
        }
        bool outcome = in[0] != in[1 % k];
        if (random() % 6 == 0)
            outcome = !outcome;
        y[static_cast<std::size_t>(c)] = membership(outcome);
    }
    return s;
}

struct Coded {
    TruthTable table;
    CodedTruthTable coded;
};

void build(const Study& s, const std::string& outcome, const CodingThresholds& thresholds,
           Coded& out) {
    build_truth_table(
        out.table, s.conditions, outcome, nullptr,
        [&s](const std::string& name) { return s.columns.at(name); }, {}, true);
    out.coded = code_truth_table(out.table, QString(), thresholds);
}

// The configurations some term of some solution covers.
Configurations used_by(const std::vector<Solution>& solutions, int k) {
    Configurations used;
    for (const Solution& s : solutions)
        for (const Cube& cube : cubes_of(s.terms))
            for (Configuration c = 0; c < (Configuration{1} << k); ++c)
                if (cube.covers(c))
                    used.insert(c);
    return used;
}

} // namespace

class TestContradictions : public QObject {
    Q_OBJECT
private slots:
    void random_studies();
};

void TestContradictions::random_studies() {
    std::mt19937 random(20261214);
    int with_any = 0, tied = 0;
    for (int round = 0; round < 300; ++round) {
        const int k = 2 + static_cast<int>(random() % 4);
        const int n = 4 + static_cast<int>(random() % 20);
        const Study study = random_study(random, k, n, round % 2 == 1);
        CodingThresholds thresholds;
        thresholds.consistency = round % 3 == 0 ? 0.75 : 0.8;

        Coded y, not_y;
        build(study, "Y", thresholds, y);
        build(study, "~Y", thresholds, not_y);
        const Configurations held = coded_configurations(y.coded.table.rows, k);
        const ContradictoryAssumptions found =
            contradictory_simplifying_assumptions(y.table, y.coded.table, thresholds, held);

        bool y_tied = false, not_y_tied = false;
        const Configurations a =
            used_by(standard_parsimonious(y.coded.table, y.table, &y_tied), k);
        const Configurations b =
            used_by(standard_parsimonious(not_y.coded.table, not_y.table, &not_y_tied), k);
        Configurations with_cases = held;
        for (Configuration c : coded_configurations(not_y.coded.table.rows, k))
            with_cases.insert(c);
        std::vector<Configuration> expected;
        for (Configuration c = 0; c < (Configuration{1} << k); ++c)
            if (a.count(c) && b.count(c) && !with_cases.count(c))
                expected.push_back(c);

        QVERIFY(found.complete);
        QCOMPARE(found.found, expected);
        QCOMPARE(found.own_tied, y_tied);
        QCOMPARE(found.opposite_tied, not_y_tied);
        with_any += expected.empty() ? 0 : 1;
        tied += y_tied || not_y_tied ? 1 : 0;
    }
    // The data reach both cases that matter.
    QVERIFY(with_any > 20);
    QVERIFY(tied > 0);
}

QTEST_GUILESS_MAIN(TestContradictions)
#include "tst_contradictions.moc"
