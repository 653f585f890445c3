// The primes of a minimisation with the remainders free come from a search
// for minimal hitting sets around each target (crQM_hsPrimes). That search
// keeps its members as bit vectors and tells a prime found before by the
// earlier targets it contains; the first way it was written (the family swept
// at every step, the primes found kept in a set) is kept here as the
// reference, and both must give the same primes in the same order, and stop
// at the same caps, on random problems up to thirty conditions. The search is
// built twice, with and without the processor's population count
// instruction; both builds must agree, prime for prime.

#include "engine/crqm.h"
#include "engine/hittingsets.h"

#include <QtTest>
#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace {

using Cube = crQM_Cube;

int bits(std::uint64_t x) {
    return __builtin_popcountll(x);
}

// ---- the reference search, as first written ----

class ReferenceHittingSets {
public:
    ReferenceHittingSets(const std::vector<std::uint64_t>& family, std::uint64_t positions)
        : family(family), positions(positions) {}

    template <typename Found> bool each(Found&& found) { return search(0, positions, found); }

private:
    template <typename Found> bool search(std::uint64_t chosen, std::uint64_t allowed, Found& found) {
        const std::uint64_t* pick = nullptr;
        int fewest = 65;
        for (const std::uint64_t& m : family) {
            if (m & chosen)
                continue;
            const int k = bits(m & allowed);
            if (k < fewest) {
                fewest = k;
                pick = &m;
                if (k == 0)
                    return true;
            }
        }
        if (!pick)
            return found(chosen);
        const std::uint64_t branch = *pick & allowed;
        allowed &= ~branch;
        for (std::uint64_t rest = branch; rest; rest &= rest - 1) {
            const std::uint64_t e = rest & (~rest + 1);
            if (minimal(chosen, e) && !search(chosen | e, allowed, found))
                return false;
            allowed |= e;
        }
        return true;
    }

    bool minimal(std::uint64_t chosen, std::uint64_t e) const {
        if (chosen == 0)
            return true;
        const std::uint64_t s = chosen | e;
        std::uint64_t critical = 0;
        for (std::uint64_t m : family) {
            const std::uint64_t h = m & s;
            if ((h & (h - 1)) == 0)
                critical |= h;
        }
        return (chosen & ~critical) == 0;
    }

    const std::vector<std::uint64_t>& family;
    const std::uint64_t positions;
};

std::vector<Cube> reference_primes(const std::vector<std::uint64_t>& off, unsigned n,
                                   const std::vector<Cube>& targets, std::size_t cap,
                                   bool* capped) {
    const std::uint64_t all = n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
    std::vector<Cube> primes;
    std::set<std::pair<std::uint64_t, std::uint64_t>> found;
    std::vector<std::uint64_t> family;
    *capped = false;
    for (const Cube& target : targets) {
        const std::uint64_t fixed = target.present | target.absent;
        family.clear();
        bool reachable = true;
        for (std::uint64_t o : off) {
            const std::uint64_t differ = (o ^ target.present) & fixed;
            if (differ == 0) {
                reachable = false;
                break;
            }
            family.push_back(differ);
        }
        if (!reachable)
            continue;
        std::sort(family.begin(), family.end(), [](std::uint64_t a, std::uint64_t b) {
            const int pa = bits(a), pb = bits(b);
            return pa != pb ? pa < pb : a < b;
        });
        family.erase(std::unique(family.begin(), family.end()), family.end());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < family.size(); ++i) {
            bool dominated = false;
            for (std::size_t q = 0; q < kept && !dominated; ++q)
                dominated = (family[q] & ~family[i]) == 0;
            if (!dominated)
                family[kept++] = family[i];
        }
        family.resize(kept);
        const bool complete = ReferenceHittingSets(family, fixed).each([&](std::uint64_t chosen) {
            Cube c;
            c.present = target.present & chosen;
            c.absent = target.absent & chosen;
            if (!found.insert({c.present, c.absent}).second)
                return true;
            if (primes.size() == cap)
                return false;
            primes.push_back(c);
            return true;
        });
        if (!complete) {
            *capped = true;
            return primes;
        }
    }
    std::sort(primes.begin(), primes.end(),
              [n](const Cube& a, const Cube& b) { return crQM_qmBefore(a, b, n); });
    return primes;
}

QString text(const std::vector<Cube>& primes, unsigned n) {
    QString s;
    for (const Cube& c : primes) {
        for (unsigned x = 0; x < n; ++x)
            s += (c.present >> x) & 1 ? '1' : (c.absent >> x) & 1 ? '0' : '-';
        s += ' ';
    }
    return s;
}

} // namespace

class TestPrimeSearch : public QObject {
    Q_OBJECT
private slots:
    void against_reference_data();
    void against_reference();
};

void TestPrimeSearch::against_reference_data() {
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<int>("off_limit"); // 0: by the number of conditions
    QTest::addColumn<int>("rounds");
    // Few conditions: many targets share primes, some meet the off-set.
    QTest::newRow("4 to 10 conditions") << 11u << 4 << 10 << 0 << 150;
    QTest::newRow("11 to 20 conditions") << 12u << 11 << 20 << 0 << 150;
    // Many conditions: thousands of primes around each target.
    QTest::newRow("21 to 30 conditions") << 13u << 21 << 30 << 0 << 150;
    // Up to a thousand off configurations: the search keeps its members in
    // as many words as they need, and is built for each count up to eight
    // words and once for any count.
    QTest::newRow("many off configurations") << 14u << 18 << 20 << 2500 << 60;
}

void TestPrimeSearch::against_reference() {
    QFETCH(unsigned, seed);
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(int, off_limit);
    QFETCH(int, rounds);
    std::mt19937_64 rng(seed);
    auto below = [&rng](std::uint64_t k) { return k ? rng() % k : 0; };
    int capped_runs = 0, full_runs = 0;
    for (int round = 0; round < rounds; ++round) {
        const unsigned n = static_cast<unsigned>(low + static_cast<int>(below(high - low + 1)));
        const std::uint64_t all = (std::uint64_t{1} << n) - 1;
        // Off configurations, distinct and ascending as the minimisation gives them;
        // sometimes near one another, so that the primes are long.
        std::set<std::uint64_t> off_set;
        const std::uint64_t off_count =
            below(off_limit ? off_limit : n <= 10 ? (std::uint64_t{1} << n) / 2 + 1 : n <= 20 ? 120 : 60);
        const std::uint64_t centre = rng() & all;
        for (std::uint64_t i = 0; i < off_count; ++i)
            off_set.insert(below(3) == 0 ? (centre ^ (rng() & rng() & all)) : (rng() & all));
        const std::vector<std::uint64_t> off(off_set.begin(), off_set.end());
        // Targets: configurations, some with don't-care positions, some repeated,
        // some meeting the off-set.
        std::vector<Cube> targets;
        const std::uint64_t target_count = 1 + below(n <= 10 ? 12 : n <= 20 ? 40 : 12);
        for (std::uint64_t t = 0; t < target_count; ++t) {
            if (!targets.empty() && below(8) == 0) {
                targets.push_back(targets[below(targets.size())]);
                continue;
            }
            std::uint64_t values = below(4) == 0 ? (centre ^ (rng() & rng() & all)) : (rng() & all);
            if (!off.empty() && below(10) == 0)
                values = off[below(off.size())];
            const std::uint64_t free = below(4) == 0 ? (rng() & rng() & rng() & all) : 0;
            targets.push_back({values & ~free, all & ~values & ~free});
        }
        const std::size_t cap = below(3) == 0 ? below(n <= 10 ? 12 : 400) : 200000;

        bool capped = false, expected_capped = false;
        const std::vector<Cube> expected = reference_primes(off, n, targets, cap, &expected_capped);
        const std::vector<Cube> got = crQM_hsPrimes(off, n, targets, cap, &capped);
        const QByteArray what = QString("round %1, %2 conditions, %3 off, %4 targets, cap %5")
                                    .arg(round)
                                    .arg(n)
                                    .arg(off.size())
                                    .arg(targets.size())
                                    .arg(cap)
                                    .toUtf8();
        QVERIFY2(capped == expected_capped, what.constData());
        bool plain_capped = false;
        std::vector<Cube> plain =
            hitting_sets_plain::hitting_set_primes(off, n, targets, cap, &plain_capped);
        QVERIFY2(plain_capped == capped, what.constData());
        if (hitting_sets_fast()) {
            bool counted_capped = false;
            const std::vector<Cube> counted =
                hitting_sets_popcnt::hitting_set_primes(off, n, targets, cap, &counted_capped);
            QVERIFY2(counted_capped == capped, what.constData());
            QVERIFY2(text(counted, n) == text(plain, n), what.constData());
        }
        if (capped) {
            ++capped_runs;
            continue;
        }
        QVERIFY2(text(got, n) == text(expected, n), what.constData());
        ++full_runs;
    }
    QVERIFY(capped_runs > rounds / 30);
    QVERIFY(full_runs > rounds / 3);
}

QTEST_GUILESS_MAIN(TestPrimeSearch)
#include "tst_primesearch.moc"
