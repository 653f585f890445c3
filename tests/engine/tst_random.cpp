// Randomized checks of Quine-McCluskey and the prime implicant table against
// straightforward implementations of the passes and the reduction as the
// method defines them (every cell against every cell of the next group,
// duplicates found by walking the lists; every pair of columns and of rows
// compared in list order).

#include "dialogs/primeimplicantdialog.h"
#include "engine/crpitbl.h"
#include "engine/crqm.h"
#include "engine/minfun.h"
#include "engine/ttable.h"
#include "engine_helpers.h"
#include "modal.h"
#include "output/writer.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <random>

namespace {

using Cube = crQM_Cube;

int bits(std::uint64_t x) {
    return __builtin_popcountll(x);
}

// ---- the passes, as written ----

struct Cell {
    std::uint64_t present;
    std::uint64_t absent;
    int literals;
    bool combined;
};

bool listed(const std::vector<Cell>& list, const Cell& c) {
    for (const Cell& x : list)
        if (x.present == c.present && x.absent == c.absent)
            return true;
    return false;
}

// Minterms in ascending configuration order, all primes in the order found
// (crQM_mfQM leaves out a prime without literals, which only the whole space is).
std::vector<Cube> passes(const std::vector<std::uint64_t>& minterms, int n) {
    const std::uint64_t all = (std::uint64_t{1} << n) - 1;
    std::vector<std::vector<Cell>> groups(n + 1);
    for (std::uint64_t m : minterms)
        groups[bits(m)].push_back({m, all & ~m, n, false});
    std::vector<std::vector<Cell>> primes(n + 1);
    auto add_prime = [&](const Cell& c) {
        if (!listed(primes[c.literals], c))
            primes[c.literals].push_back(c);
    };
    for (;;) {
        std::vector<std::vector<Cell>> next(n + 1);
        bool any = false;
        for (int k = 0; k < n; ++k) {
            for (Cell& c : groups[k]) {
                for (Cell& d : groups[k + 1]) {
                    if (c.literals != d.literals)
                        continue;
                    const std::uint64_t gained = d.present & ~c.present;
                    const std::uint64_t lost = c.absent & ~d.absent;
                    if (gained != lost || bits(gained) != 1)
                        continue;
                    c.combined = d.combined = true;
                    const Cell merged{c.present, c.absent & ~gained, c.literals - 1, false};
                    if (!listed(next[k], merged))
                        next[k].push_back(merged);
                    any = true;
                }
                if (!c.combined)
                    add_prime(c);
            }
        }
        for (const Cell& c : groups[n])
            if (!c.combined)
                add_prime(c);
        if (!any)
            break;
        groups = next;
    }
    std::vector<Cube> out;
    for (int l = 0; l <= n; ++l)
        for (const Cell& c : primes[l])
            out.push_back({c.present, c.absent});
    return out;
}

// ---- the reduction, as written ----

struct Chart {
    std::vector<Cube> solution;
    bool shown = false;
    std::vector<Cube> columns; // truth table rows of the chart
    std::vector<Cube> primes;
};

struct RowCube {
    std::uint64_t present, absent;
};

bool implies(const Cube& t, const RowCube& r) {
    return (t.present & ~r.present) == 0 && (t.absent & ~r.absent) == 0;
}

Chart reduce_as_written(const std::vector<Cube>& primes, const std::vector<RowCube>& cols) {
    const std::size_t nc = cols.size(), nr = primes.size();
    std::vector<std::size_t> count(nc, 0);
    std::vector<std::vector<bool>> set(nr, std::vector<bool>(nc, false));
    std::vector<int> state(nr, 2);
    for (std::size_t r = 0; r < nr; ++r)
        for (std::size_t j = 0; j < nc; ++j)
            if (implies(primes[r], cols[j])) {
                set[r][j] = true;
                ++count[j];
            }
    auto empty = [&](std::size_t r) {
        for (bool b : set[r])
            if (b)
                return false;
        return true;
    };
    auto strictly_contains = [&](std::size_t a, std::size_t b) {
        bool bigger = false;
        for (std::size_t j = 0; j < nc; ++j) {
            if (set[b][j] && !set[a][j])
                return false;
            if (set[a][j] && !set[b][j])
                bigger = true;
        }
        return bigger;
    };
    auto drop_column = [&](std::size_t j) {
        count[j] = 0;
        for (auto& s : set)
            s[j] = false;
    };
    auto covered_by_all_rows_of = [&](std::size_t i, std::size_t j) { // rows of i cover j
        for (std::size_t r = 0; r < nr; ++r)
            if (set[r][i] && !set[r][j])
                return false;
        return true;
    };
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t j = 0; j < nc; ++j) {
            if (count[j] != 1)
                continue;
            std::size_t c = nr;
            for (std::size_t r = 0; r < nr && c == nr; ++r)
                if (state[r] == 2 && set[r][j])
                    c = r;
            if (c == nr)
                continue;
            state[c] = 1;
            changed = true;
            for (std::size_t o = 0; o < nr; ++o) {
                if (o == c || state[o] != 2)
                    continue;
                for (std::size_t k = 0; k < nc; ++k)
                    if (set[c][k])
                        set[o][k] = false;
                if (empty(o))
                    state[o] = 0;
            }
            for (std::size_t k = 0; k < nc; ++k)
                if (set[c][k])
                    count[k] = 0;
        }
        for (std::size_t i = 0; i < nc; ++i) {
            if (count[i] == 0)
                continue;
            for (std::size_t j = i + 1; j < nc && count[i] != 0; ++j) {
                if (count[j] == 0)
                    continue;
                if (covered_by_all_rows_of(i, j)) {
                    drop_column(j);
                    changed = true;
                } else if (covered_by_all_rows_of(j, i)) {
                    drop_column(i);
                    changed = true;
                }
            }
        }
        for (std::size_t p = 0; p < nr; ++p) {
            for (std::size_t q = p + 1; q < nr && state[p] == 2; ++q) {
                if (state[q] != 2)
                    continue;
                std::size_t gone = nr;
                if (strictly_contains(p, q))
                    gone = q;
                else if (strictly_contains(q, p))
                    gone = p;
                if (gone == nr)
                    continue;
                state[gone] = 0;
                changed = true;
                for (std::size_t k = 0; k < nc; ++k)
                    if (set[gone][k])
                        --count[k];
            }
        }
    }
    Chart chart;
    for (std::size_t r = 0; r < nr; ++r) {
        if (state[r] == 1)
            chart.solution.push_back(primes[r]);
        if (state[r] == 2) {
            chart.shown = true;
            chart.primes.push_back(primes[r]);
        }
    }
    if (chart.shown)
        for (std::size_t j = 0; j < nc; ++j)
            if (count[j] != 0)
                chart.columns.push_back({cols[j].present, cols[j].absent});
    return chart;
}

// ---- helpers ----

QString cube_text(const Cube& c, int n) {
    QString s;
    for (int i = 0; i < n; ++i)
        s += (c.present >> i) & 1 ? '1' : (c.absent >> i) & 1 ? '0' : '-';
    return s;
}

QStringList texts(const std::vector<Cube>& cubes, int n) {
    QStringList list;
    for (const Cube& c : cubes)
        list << cube_text(c, n);
    return list;
}

std::vector<Cube> solution_cubes(MinFun* mf) {
    std::vector<Cube> list;
    for (MinFunTerm* t = mf->sol_head; t; t = t->next)
        list.push_back({t->present, t->absent});
    return list;
}

bool cube_contains(const Cube& c, std::uint64_t config) {
    return (c.present & ~config) == 0 && (c.absent & config) == 0;
}

// Every configuration of the row, its don't-care positions taken both ways.
std::vector<std::uint64_t> expand(const Row* r) {
    std::vector<std::uint64_t> out{r->present};
    for (int i = 0; i < 64; ++i)
        if ((r->dontcare >> i) & 1) {
            const std::size_t size = out.size();
            for (std::size_t k = 0; k < size; ++k)
                out.push_back(out[k] | (std::uint64_t{1} << i));
        }
    return out;
}

bool inside(const Cube& c, const std::vector<bool>& cells, int n) {
    for (std::uint64_t i = 0; i < (std::uint64_t{1} << n); ++i)
        if (cube_contains(c, i) && !cells[i])
            return false;
    return true;
}

QString random_rows_text(std::mt19937& rng, int n, QStringList* rows) {
    std::uniform_int_distribution<int> percent(0, 99);
    const int count = std::uniform_int_distribution<int>(0, (1 << n) + 2)(rng);
    for (int r = 0; r < count; ++r) {
        QString s;
        for (int i = 0; i < n; ++i) {
            const int p = percent(rng);
            s += p < 8 ? '-' : p < 54 ? '0' : '1';
        }
        const int p = percent(rng);
        s += p < 3 ? 'x' : p < 15 ? '-' : p < 55 ? '0' : '1';
        *rows << s;
    }
    return rows->join(' ');
}

// Rows as the cases of a study give them: a few of the 2^n configurations,
// some coded "-", some contradictory (the same configuration coded 0 and 1),
// now and then a condition left as "-"; sometimes no rows at all, none coded
// 1, or all coded 1.
QStringList observed_rows(std::mt19937& rng, int n) {
    std::uniform_int_distribution<int> percent(0, 99);
    const int shape = percent(rng);
    const int count = shape < 4 ? 0 : std::uniform_int_distribution<int>(1, 3 * n + 6)(rng);
    const int ones = shape < 12 ? 0 : shape < 20 ? 100 : std::uniform_int_distribution<int>(10, 90)(rng);
    const bool dashes = percent(rng) < 25;
    QStringList rows;
    for (int r = 0; r < count; ++r) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += dashes && percent(rng) < 6 ? '-' : percent(rng) < 50 ? '0' : '1';
        const int p = percent(rng);
        const QChar outcome = p < 8 && ones != 100 ? '-' : percent(rng) < ones ? '1' : '0';
        rows << s + outcome;
        if (percent(rng) < 7) // the same configuration with the other outcome
            rows << s + (outcome == '1' ? '0' : '1');
    }
    return rows;
}

// The on-set of a run worked out here from the rows: every configuration of
// an on-code row, and every configuration no row takes when the remainders
// join it.
std::vector<std::uint64_t> on_bitmap(TTable* tt, std::uint64_t on_codes, int n,
                                     std::uint64_t* cells) {
    const std::uint64_t size = std::uint64_t{1} << n;
    std::vector<bool> on(size, false), taken(size, false);
    for (Row* r = tt->head; r; r = r->next)
        for (std::uint64_t i : expand(r)) {
            taken[i] = true;
            if ((on_codes >> r->outcome) & 1)
                on[i] = true;
        }
    std::vector<std::uint64_t> bitmap(size / 64 + 1, 0);
    *cells = 0;
    for (std::uint64_t i = 0; i < size; ++i)
        if (on[i] || (!taken[i] && ((on_codes >> 4) & 1))) {
            bitmap[i / 64] |= std::uint64_t{1} << (i % 64);
            ++*cells;
        }
    return bitmap;
}

// One minimisation of mf, with the report it writes. The error starts at a
// value crQM_mfQM never gives, so that each run is seen to set it.
struct Minimised {
    unsigned char error = 9;
    QString report;
};

Minimised minimise(MinFun& mf) {
    Writer w(nullptr);
    w.set_capture(true);
    Minimised m;
    crQM_mfQM(&mf, &m.error, w);
    m.report = w.buffer;
    return m;
}

} // namespace

class TestRandom : public QObject {
    Q_OBJECT
private slots:
    void passes_order();
    void tables();
    void observed_tables();
    void wide_charts();
    void prime_cap();
};

// The hashed search gives the primes the passes give, in the same order; and
// restricted to targets, the same primes less those containing no target.
void TestRandom::passes_order() {
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        const int n = 1 + round % 8;
        const std::uint64_t size = std::uint64_t{1} << n;
        const int density = std::uniform_int_distribution<int>(5, 95)(rng);
        std::vector<std::uint64_t> on(size / 64 + 1, 0);
        std::vector<std::uint64_t> minterms;
        for (std::uint64_t i = 0; i < size; ++i)
            if (std::uniform_int_distribution<int>(0, 99)(rng) < density) {
                on[i / 64] |= std::uint64_t{1} << (i % 64);
                minterms.push_back(i);
            }
        const std::vector<Cube> expected = passes(minterms, n);
        QCOMPARE(texts(crQM_qmPrimes(on, n), n), texts(expected, n));

        if (minterms.empty())
            continue;
        std::vector<Cube> targets;
        const std::uint64_t all = size - 1;
        const int wanted = std::uniform_int_distribution<int>(1, 4)(rng);
        for (int t = 0; t < wanted; ++t) {
            const std::uint64_t m = minterms[rng() % minterms.size()];
            targets.push_back({m, all & ~m});
        }
        std::vector<Cube> filtered;
        for (const Cube& p : expected)
            for (const Cube& t : targets)
                if (cube_contains(p, t.present)) {
                    filtered.push_back(p);
                    break;
                }
        QCOMPARE(texts(crQM_qmCoveringPrimes(on, n, targets), n), texts(filtered, n));

        // With the remainders free, the same primes come from the off-set alone.
        std::vector<std::uint64_t> off;
        for (std::uint64_t i = 0; i < size; ++i)
            if (!((on[i / 64] >> (i % 64)) & 1))
                off.push_back(i);
        bool capped = true;
        QCOMPARE(texts(crQM_hsPrimes(off, n, targets, SIZE_MAX, &capped), n), texts(filtered, n));
        QVERIFY(!capped);
    }
}

void TestRandom::tables() {
    std::mt19937 rng(7);
    const char* mat1s[] = {"1", "1-L", "1L", "1-", "L", "1C", "0"};
    const char* dcs[] = {"", "", "L", "-", "C"};
    int charts = 0, errors = 0;
    for (int round = 0; round < 3000; ++round) {
        const int n = 1 + round % 6;
        QStringList rows;
        const QString described = random_rows_text(rng, n, &rows);
        const char* mat1 = mat1s[rng() % 7];
        const char* dc = dcs[rng() % 5];
        const QString what = QString("n=%1 mat1=%2 dc=%3 rows: %4").arg(n).arg(mat1, dc, described);

        auto tt = make_table(n, rows);
        MinFun mf(tt.get());
        MinFun_mfSetMat1(&mf, mat1);
        MinFun_mfSetMatdc(&mf, dc);
        const std::uint64_t on_codes = mf.mat1 | mf.matdc;

        // The cells, worked out here from the rows.
        const std::uint64_t size = std::uint64_t{1} << n;
        std::vector<bool> cells(size, false), off(size, false);
        std::vector<RowCube> columns;
        for (Row* r = tt->head; r; r = r->next) {
            const bool on = (on_codes >> r->outcome) & 1;
            for (std::uint64_t i : expand(r))
                (on ? cells : off)[i] = true;
            if ((mf.mat1 >> r->outcome) & 1)
                columns.push_back({r->present, r->absent});
        }
        std::vector<std::uint64_t> minterms;
        for (std::uint64_t i = 0; i < size; ++i) {
            if (!cells[i] && !off[i] && ((on_codes >> 4) & 1))
                cells[i] = true;
            if (cells[i])
                minterms.push_back(i);
        }

        const unsigned char error = minimise(mf).error;
        if (minterms.empty() || minterms.size() == size) {
            QVERIFY2(error == 1, qPrintable(what));
            QVERIFY2(!mf.sol_head, qPrintable(what));
            ++errors;
            continue;
        }
        QVERIFY2(error == 0, qPrintable(what));

        // Without a row of matrix 1 there is nothing to explain: no primes
        // are listed and no chart is shown.
        const std::vector<Cube> all_primes =
            columns.empty() ? std::vector<Cube>() : passes(minterms, n);
        std::vector<Cube> expected;
        for (const Cube& p : all_primes) {
            bool covers = false;
            for (const RowCube& c : columns)
                covers = covers || implies(p, c);
            if (covers)
                expected.push_back(p);
        }
        const std::vector<Cube> found = solution_cubes(&mf);
        QVERIFY2(texts(found, n) == texts(expected, n), qPrintable(what));

        // Every prime reported is a prime implicant of the cells.
        for (const Cube& p : found) {
            QVERIFY2(inside(p, cells, n), qPrintable(what));
            for (int i = 0; i < n; ++i) {
                const std::uint64_t bit = std::uint64_t{1} << i;
                if ((p.present | p.absent) & bit)
                    QVERIFY2(!inside({p.present & ~bit, p.absent & ~bit}, cells, n),
                             qPrintable(what));
            }
        }
        // Every row of matrix 1 lies in some prime.
        for (const RowCube& c : columns) {
            bool covered = false;
            for (const Cube& p : found)
                covered = covered || implies(p, c);
            QVERIFY2(covered, qPrintable(what));
        }

        // The reduction agrees with the one written out above, run over all primes.
        const Chart reference = reduce_as_written(all_primes, columns);
        std::unique_ptr<PrimeChart> chart = crPITbl_reduceChart(&mf);
        std::unique_ptr<PrimeImplicantDialog> dialog;
        if (chart)
            dialog.reset(new PrimeImplicantDialog(chart_list(chart->columns()),
                                                  chart_list(chart->primes()),
                                                  QStringList(), chart->mf));
        QVERIFY2(texts(solution_cubes(&mf), n) == texts(reference.solution, n), qPrintable(what));
        QCOMPARE(dialog != nullptr, reference.shown);
        if (dialog) {
            ++charts;
            QVERIFY2(dialog->primes == texts(reference.primes, n), qPrintable(what));
            QVERIFY2(dialog->columns == texts(reference.columns, n), qPrintable(what));
            // Keep every tied prime.
            dialog->findChild<QPushButton*>("selectAll")->click();
            if (!reference.columns.empty())
                QVERIFY(dialog->findChild<QPushButton*>("ok")->isEnabled());
            dialog->findChild<QPushButton*>("ok")->click();
            QCOMPARE(dialog->result(), int(QDialog::Accepted));
        }

        // The solution covers every row of matrix 1 and no configuration outside the cells.
        const std::vector<Cube> solution = solution_cubes(&mf);
        for (const RowCube& c : columns) {
            bool covered = false;
            for (const Cube& p : solution)
                covered = covered || implies(p, c);
            QVERIFY2(covered, qPrintable(what));
        }
        for (std::uint64_t i = 0; i < size; ++i)
            if (off[i] && !cells[i])
                for (const Cube& p : solution)
                    QVERIFY2(!cube_contains(p, i), qPrintable(what));
    }
    // The rounds reach both the error reports and the chart.
    QVERIFY(errors > 0);
    QVERIFY(charts > 0);
}

// Runs whose remainders join the on-set take their primes from the rows
// alone; on tables shaped like observed data, up to 12 conditions, they list
// the primes the passes over every configuration give, in the same order,
// and report the same errors.
void TestRandom::observed_tables() {
    std::mt19937 rng(1207);
    const char* mat1s[] = {"1-L", "1L", "1", "1C", "1-"};
    const char* dcs[] = {"", "L", "L", "-L", "CL"};
    int compared = 0, errors = 0, empty_columns = 0;
    for (int round = 0; round < 700; ++round) {
        const int n = 1 + round % 12;
        const QStringList rows = observed_rows(rng, n);
        const int m = static_cast<int>(rng() % 5);
        const QString what =
            QString("n=%1 mat1=%2 dc=%3 rows: %4").arg(n).arg(mat1s[m], dcs[m], rows.join(' '));
        auto tt = make_table(n, rows);
        MinFun mf(tt.get());
        MinFun_mfSetMat1(&mf, mat1s[m]);
        MinFun_mfSetMatdc(&mf, dcs[m]);
        const std::uint64_t on_codes = mf.mat1 | mf.matdc;
        QVERIFY((on_codes >> 4) & 1);

        std::uint64_t cells = 0;
        const std::vector<std::uint64_t> on = on_bitmap(tt.get(), on_codes, n, &cells);
        std::vector<Cube> targets;
        for (Row* r = tt->head; r; r = r->next)
            if ((mf.mat1 >> r->outcome) & 1)
                targets.push_back({r->present, r->absent});

        const Minimised run = minimise(mf);
        const unsigned char error = run.error;
        if (cells == 0 || cells == (std::uint64_t{1} << n)) {
            QVERIFY2(error == 1, qPrintable(what));
            QVERIFY2(run.report.startsWith(cells == 0 ? "*** ERROR(Quine-McCluskey): The 1 Matrix is Empty. ***"
                                                    : "*** ERROR(Quine-McCluskey): The 1 Matrix Contains All Configurations. ***"),
                     qPrintable(what));
            QVERIFY2(!mf.sol_head, qPrintable(what));
            ++errors;
            continue;
        }
        QVERIFY2(error == 0, qPrintable(what));
        if (targets.empty()) {
            QVERIFY2(!mf.sol_head, qPrintable(what));
            ++empty_columns;
            continue;
        }
        std::vector<Cube> expected = crQM_qmCoveringPrimes(on, n, targets);
        if (n <= 7) {
            // Small enough for the passes as written.
            std::vector<std::uint64_t> minterms;
            for (std::uint64_t i = 0; i < (std::uint64_t{1} << n); ++i)
                if ((on[i / 64] >> (i % 64)) & 1)
                    minterms.push_back(i);
            std::vector<Cube> written;
            for (const Cube& p : passes(minterms, n))
                for (const Cube& t : targets)
                    if (implies(p, {t.present, t.absent})) {
                        written.push_back(p);
                        break;
                    }
            QVERIFY2(texts(written, n) == texts(expected, n), qPrintable(what));
        }
        QVERIFY2(texts(solution_cubes(&mf), n) == texts(expected, n), qPrintable(what));
        ++compared;
    }
    QVERIFY(compared > 300);
    QVERIFY(errors > 0);
    QVERIFY(empty_columns > 0);
}

// Charts of more columns than a machine word holds (up to a few hundred rows
// coded 1, over 8 to 11 conditions) reduce as the reduction written out above
// does, over the primes the minimisation lists.
void TestRandom::wide_charts() {
    std::mt19937 rng(4242);
    std::uniform_int_distribution<int> percent(0, 99);
    int wide = 0, charts = 0;
    for (int round = 0; round < 40; ++round) {
        const int n = 8 + round % 4;
        const int count = std::uniform_int_distribution<int>(40, 420)(rng);
        const int ones = std::uniform_int_distribution<int>(35, 80)(rng);
        const bool dashes = percent(rng) < 30;
        QStringList rows;
        for (int r = 0; r < count; ++r) {
            QString s;
            for (int i = 0; i < n; ++i)
                s += dashes && percent(rng) < 4 ? '-' : percent(rng) < 50 ? '0' : '1';
            rows << s + (percent(rng) < ones ? '1' : '0');
        }
        const char* mat1 = round % 3 == 0 ? "1" : "1-L";
        const QString what = QString("round %1 n=%2 mat1=%3").arg(round).arg(n).arg(mat1);
        auto tt = make_table(n, rows);
        MinFun mf(tt.get());
        MinFun_mfSetMat1(&mf, mat1);
        MinFun_mfSetTT(&mf);
        if (minimise(mf).error)
            continue;
        std::vector<RowCube> columns;
        for (Row* r = tt->head; r; r = r->next)
            if ((mf.mat1 >> r->outcome) & 1)
                columns.push_back({r->present, r->absent});
        if (columns.size() > 64)
            ++wide;
        const Chart reference = reduce_as_written(solution_cubes(&mf), columns);
        std::unique_ptr<PrimeChart> chart = crPITbl_reduceChart(&mf);
        QVERIFY2(texts(solution_cubes(&mf), n) == texts(reference.solution, n), qPrintable(what));
        QVERIFY2((chart != nullptr) == reference.shown, qPrintable(what));
        if (chart) {
            ++charts;
            QVERIFY2(chart_list(chart->primes()) == texts(reference.primes, n), qPrintable(what));
            QVERIFY2(chart_list(chart->columns()) == texts(reference.columns, n), qPrintable(what));
        }
    }
    QVERIFY(wide > 20);
    QVERIFY(charts > 5);
}

// Beyond the cap the minimisation stops with a message naming it and listing
// nothing; at the cap it goes through.
void TestRandom::prime_cap() {
    // Over four conditions, with only 0000 and 1111 outside the on-set, the
    // row 1100 lies in four primes (each fixes one of A, B at 1 and one of C,
    // D at 0); with the remainders out each row coded 1 is a prime alone.
    for (const char* mat1 : {"1-L", "1"}) {
        auto tt = make_table(4, {"11001", "00000", "11110", "10101", "01101"});
        MinFun mf(tt.get());
        MinFun_mfSetMat1(&mf, mat1);
        MinFun_mfSetTT(&mf);
        QCOMPARE(minimise(mf).error, (unsigned char)0);
        const std::uint64_t listed = mf.sol_count;
        QVERIFY(listed >= 2);

        mf.prime_cap = listed;
        QCOMPARE(minimise(mf).error, (unsigned char)0);
        QCOMPARE(mf.sol_count, listed);

        mf.prime_cap = listed - 1;
        const Minimised capped = minimise(mf);
        QCOMPARE(capped.error, CRQM_TOO_MANY_PRIMES);
        QVERIFY(!mf.sol_head);
        QCOMPARE(capped.report.section('\n', 0, 0),
                 QString("*** ERROR(Quine-McCluskey): Too Many Prime Implicants (stopped at %1); "
                         "Use Fewer Conditions. ***")
                     .arg(listed - 1));
        QVERIFY(capped.report.contains("\nAlgorithm: Quine-McCluskey\n"));
    }
}

LUMBO_TEST_MAIN(TestRandom)
#include "tst_random.moc"
