// The intermediate solution found from its terms as cubes against the same
// solution found by listing every configuration its terms cover into an
// engine table and minimising that (QCA::list_intermediate_configurations):
// the same report, byte for byte, and the same prime implicant charts asked,
// on random coded tables with random expectations.

#include "engine/chartcover.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/qca.h"
#include "engine/unionprimes.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"

#include <QtTest>
#include <random>

namespace {

// Answers as a run without a user would, and keeps every chart it was asked.
class RecordingChoices : public AnalysisChoices {
public:
    RecordingChoices(ChartPolicy policy, std::map<std::string, int> expected)
        : policy(policy, std::move(expected)) {}

    bool complete_solution(const PrimeChart& chart,
                           std::vector<std::vector<int>>& covers) override {
        QStringList seen{QString::fromStdString(chart.solution), "columns:"};
        for (const std::string& c : chart.columns())
            seen << QString::fromStdString(c);
        seen << "primes:";
        for (const std::string& p : chart.primes())
            seen << QString::fromStdString(p);
        charts << seen.join(' ');
        if (chart.solution == "intermediate")
            ++intermediate_charts;
        return policy.complete_solution(chart, covers);
    }
    bool expectations(const std::vector<std::string>& conditions, const std::string& outcome,
                      std::vector<int>& values) override {
        return policy.expectations(conditions, outcome, values);
    }

    QStringList charts;
    int intermediate_charts = 0;

private:
    PolicyChoices policy;
};

// Rows as the cases of a study give them (a few of the 2^n configurations,
// some coded "-", some contradictory, now and then a condition left as "-"),
// and sometimes every configuration coded 1 or none at all.
std::vector<std::string> random_rows(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> percent(0, 99);
    const int shape = percent(rng);
    std::vector<std::string> rows;
    if (shape < 3)
        return rows;
    if (shape < 5) {
        for (std::uint32_t c = 0; c < (1u << n); ++c)
            rows.push_back(configuration_row(c, n, '1'));
        return rows;
    }
    const int count = std::uniform_int_distribution<int>(1, 3 * n + 6)(rng);
    const int ones = shape < 8 ? 0 : std::uniform_int_distribution<int>(20, 90)(rng);
    const bool dashes = percent(rng) < 20;
    for (int r = 0; r < count; ++r) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += dashes && percent(rng) < 5 ? '-' : percent(rng) < 50 ? '0' : '1';
        const int p = percent(rng);
        const char outcome = p < 6 ? '-' : percent(rng) < ones ? '1' : '0';
        rows.push_back(s + outcome);
        if (percent(rng) < 5)
            rows.push_back(s + (outcome == '1' ? '0' : '1'));
    }
    return rows;
}

struct Run {
    QString text;
    QStringList charts;
    int intermediate_charts = 0;
    bool too_many_primes = false;
};

struct Setting {
    ChartPolicy policy = ChartPolicy::first;
    std::map<std::string, int> expected;
    bool extended = false;
    std::uint64_t prime_cap = MINFUN_PRIME_CAP;
};

Run analyse(const CodedTable& coded, TruthTable& tt, const Setting& s, bool listing) {
    Run run;
    StringSink sink(&run.text);
    Writer writer(&sink);
    RecordingChoices choices(s.policy, s.expected);
    QCA qca(choices, writer, coded, tt, nullptr, 0.8, 1);
    qca.extended = s.extended;
    qca.prime_cap = s.prime_cap;
    qca.list_intermediate_configurations = listing;
    qca.minimize_standard(false);
    run.charts = choices.charts;
    run.intermediate_charts = choices.intermediate_charts;
    run.too_many_primes = qca.too_many_primes;
    return run;
}

bool holds(const crQM_Cube& c, std::uint64_t config) {
    return (c.present & ~config) == 0 && (c.absent & config) == 0;
}

QString cube_text(const crQM_Cube& c, unsigned n) {
    QString s;
    for (unsigned i = 0; i < n; ++i)
        s += (c.present >> i) & 1 ? '1' : (c.absent >> i) & 1 ? '0' : '-';
    return s;
}

} // namespace

class TestIntermediate : public QObject {
    Q_OBJECT
private slots:
    void union_primes_are_the_primes_of_the_configurations();
    void same_reports_as_the_configuration_table();
};

// The primes of a union of random cubes are those Quine-McCluskey finds on
// its configurations, in the same order; past the cap the search says so.
void TestIntermediate::union_primes_are_the_primes_of_the_configurations() {
    std::mt19937 rng(3501);
    int capped_runs = 0, full_unions = 0;
    for (int round = 0; round < 600; ++round) {
        const unsigned n = 1 + round % 10;
        const int count = std::uniform_int_distribution<int>(0, 3 * static_cast<int>(n))(rng);
        std::vector<crQM_Cube> cubes;
        for (int c = 0; c < count; ++c) {
            crQM_Cube cube;
            for (unsigned i = 0; i < n; ++i) {
                const int v = std::uniform_int_distribution<int>(0, 9)(rng);
                if (v < 4)
                    cube.present |= std::uint64_t{1} << i;
                else if (v < 8)
                    cube.absent |= std::uint64_t{1} << i;
            }
            cubes.push_back(cube);
        }
        std::vector<std::uint64_t> on((std::uint64_t{1} << n) / 64 + 1, 0);
        std::uint64_t configurations = 0;
        for (std::uint64_t i = 0; i < (std::uint64_t{1} << n); ++i)
            for (const crQM_Cube& c : cubes)
                if (holds(c, i)) {
                    on[i / 64] |= std::uint64_t{1} << (i % 64);
                    ++configurations;
                    break;
                }
        const std::vector<crQM_Cube> expected = crQM_qmPrimes(on, n);
        QStringList want;
        for (const crQM_Cube& p : expected)
            want << cube_text(p, n);
        const QString what = QString("n=%1 cubes:").arg(n) + [&] {
            QString s;
            for (const crQM_Cube& c : cubes)
                s += ' ' + cube_text(c, n);
            return s;
        }();

        bool capped = true;
        QStringList got;
        for (const crQM_Cube& p : union_primes(cubes, n, SIZE_MAX, &capped))
            got << cube_text(p, n);
        QVERIFY2(!capped, qPrintable(what));
        QVERIFY2(got == want, qPrintable(what + "\n got: " + got.join(' ') + "\nwant: " + want.join(' ')));
        if (configurations == (std::uint64_t{1} << n))
            ++full_unions;
        else
            QCOMPARE(union_columns(expected, n).configurations, configurations);

        if (expected.size() > 1) {
            const std::size_t cap = std::uniform_int_distribution<std::size_t>(1, expected.size() - 1)(rng);
            union_primes(cubes, n, cap, &capped);
            QVERIFY2(capped, qPrintable(what));
            union_primes(cubes, n, expected.size(), &capped);
            QVERIFY2(!capped, qPrintable(what));
            ++capped_runs;
        }
    }
    QVERIFY(capped_runs > 100);
    QVERIFY(full_unions > 0);
}

// Whole standard analyses of random coded tables up to 12 conditions, with
// random expectations, each chart policy, extended reports and now and then a
// prime cap small enough to stop a minimisation: the reports and the charts
// asked are the same either way.
void TestIntermediate::same_reports_as_the_configuration_table() {
    std::mt19937 rng(35);
    std::uniform_int_distribution<int> percent(0, 99);
    const ChartPolicy policies[] = {ChartPolicy::first, ChartPolicy::all, ChartPolicy::minimal};
    int tied = 0, several = 0, stopped = 0, compared = 0;
    for (int round = 0; round < 500; ++round) {
        const int n = 1 + round % 12;
        CodedTable coded;
        coded.file_name = "random.csv";
        coded.outcome_name = "Y";
        std::vector<std::string> names;
        for (int j = 0; j < n; ++j)
            names.push_back(std::string(1, char('A' + j)));
        coded.condition_names = names;
        coded.rows = random_rows(rng, n);

        // A few cases for the fit measures; the engine sees only the rows.
        TruthTable tt;
        const int cases = 12;
        for (const std::string& name : names) {
            std::vector<float> values;
            for (int c = 0; c < cases; ++c)
                values.push_back(static_cast<float>(percent(rng)) / 100.0f);
            tt.add_column(name, values);
        }
        std::vector<float> outcome;
        for (int c = 0; c < cases; ++c)
            outcome.push_back(static_cast<float>(percent(rng)) / 100.0f);
        tt.set_outcome("Y", outcome);
        tt.set_columns(names);

        Setting s;
        s.policy = policies[round % 3];
        const int expecting = percent(rng);
        for (const std::string& name : names) {
            const int e = expecting < 10 ? -1 : expecting < 20 ? percent(rng) % 2
                                                              : percent(rng) % 3 - 1;
            if (e != -1)
                s.expected[name] = e;
        }
        s.extended = percent(rng) < 30;
        if (percent(rng) < 10)
            s.prime_cap = std::uniform_int_distribution<std::uint64_t>(1, 8)(rng);

        QString what = QString("round %1 n=%2 rows:").arg(round).arg(n);
        for (const std::string& r : coded.rows)
            what += ' ' + QString::fromStdString(r);
        what += " expectations:";
        for (const auto& e : s.expected)
            what += QString(" %1=%2").arg(QString::fromStdString(e.first)).arg(e.second);

        const Run listed = analyse(coded, tt, s, true);
        const Run found = analyse(coded, tt, s, false);
        QVERIFY2(found.text == listed.text, qPrintable(what + "\nfound:\n" + found.text +
                                                         "\nlisted:\n" + listed.text));
        QVERIFY2(found.charts == listed.charts, qPrintable(what));
        QCOMPARE(found.too_many_primes, listed.too_many_primes);
        ++compared;
        tied += listed.intermediate_charts > 0;
        several += listed.text.count("--- INTERMEDIATE SOLUTION ") > 1;
        stopped += listed.text.count("Too Many Prime Implicants") > 0;
    }
    // The rounds reach tied intermediate charts, several intermediate
    // sections and stopped minimisations.
    QVERIFY(tied > 10);
    QVERIFY(several > 5);
    QVERIFY(stopped > 5);
    QCOMPARE(compared, 500);
}

QTEST_APPLESS_MAIN(TestIntermediate)
#include "tst_intermediate.moc"
