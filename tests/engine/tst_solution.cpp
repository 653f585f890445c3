/*
 * Checks Solution and Term against small truth tables built by Model from rows of {A, B, C, Y}.
 * Solution::add_term parses a line such as "A*~B+" against that table into a Term whose values
 * hold 1 for a present condition, 0 for a negated one and -1 for one the term leaves out. Reports
 * from write and write_cases go to a Writer in capture mode and come back through captured(),
 * where they are compared as whole strings. Expected fits are traced from the rows: raw coverage
 * is the summed overlap of term and outcome over the outcome's sum, and consistency is that
 * overlap over the term's sum.
 */
#include "analyses/solutiontable.h"
#include "engine/solution.h"
#include "engine/term.h"
#include "modal.h"
#include "output/writer.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <array>
#include <cstring>
#include <random>

namespace {

// A truth table over the conditions A, B, C with the given cases
// ({A, B, C, Y} each) and their labels.
struct Model {
    TruthTable tt;
    StringData labels;

    // Splits each row by position, so row[3] becomes the outcome Y and the first three become A, B
    // and C. analytic_induction is switched off before the columns go in. The names are written to
    // lists[0] right after add("name"), which makes them the first list of labels.
    Model(const std::vector<std::array<float, 4>>& cases, const std::vector<std::string>& names) {
        std::vector<float> a, b, c, y;
        for (const auto& row : cases) {
            a.push_back(row[0]);
            b.push_back(row[1]);
            c.push_back(row[2]);
            y.push_back(row[3]);
        }
        tt.clear();
        tt.analytic_induction = false;
        tt.add_column("A", a);
        tt.add_column("B", b);
        tt.add_column("C", c);
        tt.set_outcome("Y", y);
        tt.set_columns({"A", "B", "C"});
        labels.add("name");
        labels.lists[0] = names;
    }
};

// Runs write against a Writer that has no sink but has capture switched on, then returns the text
// gathered in its buffer.
QString captured(const std::function<void(Writer&)>& write) {
    Writer w(nullptr);
    w.set_capture(true);
    write(w);
    return w.buffer;
}

// Puts a "kept" entry in front before expanding; the expected lists still start with it, which
// shows that expand appends to the vector and does not replace it.
QStringList row_strings(const Term& t) {
    std::vector<std::string> rows{"kept"};
    t.expand(rows);
    QStringList out;
    for (const auto& r : rows)
        out << QString::fromStdString(r);
    return out;
}

} // namespace

class TestSolution : public QObject {
    Q_OBJECT
private slots:
    void terms_from_lines_data();
    void terms_from_lines();
    void expand_and_subsets();
    void intermediate_terms();
    void crisp_table_and_cases();
    void fuzzy_table_plain();
    void case_lines_break_after_every_third();
    void long_case_list_with_unicode_labels();
    void table_widget_with_combined_score();
    void all_fits_at_once_equal_each_fit();
};

// Each row gives the line fed to add_term, the text the term keeps, and the values for A, B and C.
// A trailing + is dropped. Lowercase letters match the conditions but keep their case in the text.
// D is not a column, so it stays in the text but sets no value.
void TestSolution::terms_from_lines_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVector<int>>("values");
    QTest::newRow("with plus") << "A*~B+" << "A*~B" << QVector<int>{1, 0, -1};
    QTest::newRow("last term") << "A*~B" << "A*~B" << QVector<int>{1, 0, -1};
    QTest::newRow("other letter case") << "a*~c" << "a*~c" << QVector<int>{1, -1, 0};
    QTest::newRow("unknown literal ignored") << "B*D" << "B*D" << QVector<int>{-1, 1, -1};
}

// Every row is parsed against the same one-case table. text_length must equal the kept text's
// character count, for example 4 for "A*~B".
void TestSolution::terms_from_lines() {
    QFETCH(QString, line);
    QFETCH(QString, text);
    QFETCH(QVector<int>, values);
    Model m({{1, 0, 0, 1}}, {"x"});
    Solution s;
    s.add_term(line.toStdString(), m.tt);
    QCOMPARE(s.terms.size(), size_t(1));
    QCOMPARE(QString::fromStdString(s.terms[0].to_string()), text);
    QCOMPARE(QVector<int>(s.terms[0].values.begin(), s.terms[0].values.end()), values);
    QCOMPARE(s.terms[0].text_length(), text.size());
}

void TestSolution::expand_and_subsets() {
    // {1, -1, -1} leaves B and C free, so A stays 1 while B and C run through 00, 01, 10 and 11,
    // each row ending in a 1. {0, 1, 0} has nothing free and gives a single row.
    QCOMPARE(row_strings(Term({1, -1, -1})),
             (QStringList{"kept", "1001", "1011", "1101", "1111"}));
    QCOMPARE(row_strings(Term({0, 1, 0})), (QStringList{"kept", "0101"}));

    // abc is A*~B*C. It meets every set value of a (A) and of not_b (~B) but not of b (B), and a
    // alone does not meet all of abc. The empty Term() is also reported as a subset of abc.
    const Term abc({1, 0, 1}), a({1, -1, -1}), not_b({-1, 0, -1}), b({-1, 1, -1});
    QVERIFY(abc.is_subset(a));
    QVERIFY(abc.is_subset(not_b));
    QVERIFY(!abc.is_subset(b));
    QVERIFY(!a.is_subset(abc));
    QVERIFY(Term().is_subset(abc));

    // Compares two literals against one: the longer term ranks above the shorter and not the other
    // way round.
    Term longer, shorter;
    longer.literals = {"A", "~B"};
    shorter.literals = {"C"};
    QVERIFY(gt_term(longer, shorter));
    QVERIFY(!gt_term(shorter, longer));
}

void TestSolution::intermediate_terms() {
    Solution s;
    s.terms = {Term({1, 0, -1}), Term({-1, -1, 1})};
    Term target({1, -1, -1});
    // Term 1 is {-1, -1, 1}. The target's unset C takes 1 from it and the target's own A = 1
    // stays, giving {1, -1, 1}.
    s.make_consistent(1, target);
    QCOMPARE(target.values, (std::vector<int>{1, -1, 1}));

    // Expectation B present drops ~B; A agrees and stays; C is not set.
    Term result;
    s.make_intermediate(0, Term({1, 1, -1}), result);
    QCOMPARE(result.values, (std::vector<int>{1, -1, -1}));
    // With every expectation unset, term 1 {-1, -1, 1} comes back unchanged.
    s.make_intermediate(1, Term({-1, -1, -1}), result);
    QCOMPARE(result.values, (std::vector<int>{-1, -1, 1}));
}

void TestSolution::crisp_table_and_cases() {
    // Y is 1 only for Ant, Bee and Fox, a sum of 3. A*B*~C holds for Ant and Fox, both with Y = 1,
    // so consistency is 2/2 = 1 and coverage 2/3 = 0.666667. A*~B*C holds only for Bee, giving
    // 1/3. The two terms share no case, so unique coverage equals raw coverage and together they
    // cover 3/3.
    Model m({{1, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 0, 0}, {0, 1, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 1}},
            {"Ant", "Bee", "Cat", "Dog", "Eel", "Fox"});
    m.tt.clean_conditions(&m.labels);
    Solution s;
    s.add_term(std::string("A*B*~C+"), m.tt);
    s.add_term(std::string("A*~B*C"), m.tt);
    // write prints the fit table with the columns named by "ruc". write_cases lists, for each
    // term, the cases above 0.5 as label (membership,outcome), highest first.
    const QString text = captured([&](Writer& w) {
        s.write(m.tt, "ruc", true, false, w);
        s.write_cases(m.tt, &m.labels, false, w);
    });
    // The header indent is five more than the longest term text: A*B*~C has 6 characters, plus 5
    // gives 11. In fuzzy_table_plain, A has 1, plus 5 gives 6.
    const QString pad(11, ' ');
    QCOMPARE_TEXT(text, pad + "   raw       unique              \n" +
                       pad + " coverage    coverage   consistency \n" +
                       pad + "----------  ----------  ----------  \n"
                             "A*B*~C     0.666667    0.666667    1           \n"
                             "A*~B*C     0.333333    0.333333    1           \n"
                             "solution coverage: 1\n"
                             "solution consistency: 1\n"
                             "\n"
                             "\n"
                             "Cases with greater than 0.5 membership in term A*B*~C: Ant (1,1), \n"
                             "  Fox (1,1)\n"
                             "Cases with greater than 0.5 membership in term A*~B*C: Bee (1,1)\n");
}

void TestSolution::fuzzy_table_plain() {
    Model m({{0.9f, 0.8f, 0.5f, 0.9f}, {0.8f, 0.3f, 0.5f, 0.7f}, {0.2f, 0.9f, 0.5f, 0.3f},
             {0.1f, 0.2f, 0.5f, 0.2f}, {0.7f, 0.6f, 0.5f, 0.4f}},
            {"p1", "p2", "p3", "p4", "p5"});
    m.tt.clean_conditions(&m.labels);
    Solution s;
    s.add_term(std::string("A+"), m.tt);
    s.add_term(std::string("C"), m.tt); // every case exactly at 0.5: none counts
    const QString text = captured([&](Writer& w) {
        s.write(m.tt, "ruc", true, false, w);
        // The second write asks for "ru", so it prints no consistency column and no solution
        // consistency line.
        s.write(m.tt, "ru", true, true, w);
        // Passing true prints memberships with one decimal, as in p1 (0.9,1.0), where the crisp
        // test printed (1,1). Only p1, p2 and p5 have A above 0.5.
        s.write_cases(m.tt, &m.labels, true, w);
    });
    // A: 2.3 of 2.7 consistent, covering 2.3 of 2.5; C: 1.9 of 2.5 both
    // ways; together max(A, 0.5) covers all 2.5 of 3.4.
    const QString pad(6, ' ');
    // Unique coverage is the solution's coverage less the other term's coverage: 1 - 0.76 = 0.24
    // for A and 1 - 0.92 = 0.08 for C.
    QCOMPARE_TEXT(text, pad + "   raw       unique              \n" +
                       pad + " coverage    coverage   consistency \n" +
                       pad + "----------  ----------  ----------  \n"
                             "A     0.92        0.24        0.851852    \n"
                             "C     0.76        0.08        0.76        \n"
                             "solution coverage: 1\n"
                             "solution consistency: 0.735294\n"
                             "\n" +
                       pad + "   raw       unique   \n" +
                       pad + " coverage    coverage   \n" +
                       pad + "----------  ----------  \n"
                             "A     0.92        0.24        \n"
                             "C     0.76        0.08        \n"
                             "solution coverage: 1\n"
                             "\n"
                             "\n"
                             "Cases with greater than 0.5 membership in term A: p1 (0.9,1.0), \n"
                             "  p2 (0.8,1.0), p5 (0.7,1.0)\n"
                             "No cases with greater than 0.5 membership in term C\n");
}

void TestSolution::case_lines_break_after_every_third() {
    Model m({{1, 0, 0, 1}, {0.6f, 0, 0, 0}, {0.9f, 0, 0, 1}, {1, 0, 0, 0.5f}, {0.6f, 0, 0, 1}},
            {"a", "b", "c", "d", "e"});
    // Case i prints the label at index[i]. Sorted by A, the cases go 0, 3, 2, 1, 4, which maps
    // through 4, 1, 2, 3, 0 to e, b, c, d, a. The second number is Y: b is case 3, with Y = 0.5.
    m.labels.index = {4, 3, 2, 1, 0}; // labels are looked up through the index map
    Term t({1, -1, -1});
    t.literals = {"A"};
    // A new line, indented by two spaces, starts before the second entry and after that before
    // every third one, here before b and before a.
    const QString text = captured([&](Writer& w) { t.write_cases(m.tt, &m.labels, false, w); });
    // Highest membership first; equal memberships in the order of the data.
    QCOMPARE(text, QString("Cases with greater than 0.5 membership in term A: e (1,1), \n"
                           "  b (1,0.5), c (0.9,1), d (0.6,0), \n"
                           "  a (0.6,1)\n"));
}

// A list of thousands of cases is handed to the writer in blocks of text; its
// entries, with labels outside ASCII, read as if written one piece at a time,
// across the blocks, into a string and into a file. The memberships are many
// distinct values and many repeated ones: highest first, equal ones in the
// order of the data.
void TestSolution::long_case_list_with_unicode_labels() {
    // The fixed seed gives the same cases on every run.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> any(0.0f, 1.0f);
    const float repeated[] = {1.0f, 0.9f, 0.75f, 0.6f, 0.50000006f};
    std::vector<std::array<float, 4>> cases;
    std::vector<std::string> names;
    for (int i = 0; i < 7000; ++i) {
        // Each case takes, with equal odds, one of the repeated memberships or a uniform one.
        // 0.50000006f lies just above 0.5, so the strict comparison lists its cases.
        const float a = rng() % 2 ? repeated[rng() % 5] : any(rng);
        // Y is 1 for every third case and 0.3 for the others, which puts both 1 and 0.3 into the
        // printed outcomes.
        cases.push_back({a, 0, 0, i % 3 ? 0.3f : 1.0f});
        names.push_back(QString("Zürich-Genève %1").arg(i).toStdString());
    }
    // Labels longer than a block, of cases that are listed.
    names[10] = std::string(70000, 'x') + "é";
    names[11] = std::string(65530, 'y');
    // Memberships of 1 and 0.9 make sure both long labels are listed.
    cases[10][0] = 1.0f;
    cases[11][0] = 0.9f;
    Model m(cases, names);
    Term t({1, -1, -1});
    t.literals = {"A"};

    // The expected text is built separately. It keeps the cases above 0.5 and stable-sorts them by
    // membership, highest first, so equal memberships stay in data order. Each entry is printed
    // with six significant digits.
    std::vector<int> listed;
    for (int i = 0; i < 7000; ++i)
        if (cases[i][0] > 0.5f)
            listed.push_back(i);
    std::stable_sort(listed.begin(), listed.end(),
                     [&cases](int p, int q) { return cases[p][0] > cases[q][0]; });
    QStringList entries;
    for (int i : listed)
        entries << QString::fromStdString(names[i]) + " (" + QString::number(cases[i][0], 'g', 6) +
                       "," + QString::number(cases[i][3], 'g', 6) + ")";
    QString expected = "Cases with greater than 0.5 membership in term A: ";
    for (int i = 0; i < entries.size(); ++i)
        expected += (i > 0 ? ", " : "") + QString(i % 3 == 1 ? "\n  " : "") + entries[i];
    expected += "\n";
    QVERIFY(expected.toUtf8().size() > 2 * 65536);

    QCOMPARE_TEXT(captured([&](Writer& w) { t.write_cases(m.tt, &m.labels, false, w); }),
                  expected);
    QTemporaryDir dir;
    QFile file(dir.filePath("cases.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    {
        // The braces destroy w and then sink before the file is closed and read back. sink.ok() is
        // checked while both still exist.
        DeviceSink sink(&file);
        Writer w(&sink);
        t.write_cases(m.tt, &m.labels, false, w);
        QVERIFY(sink.ok());
    }
    file.close();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file is decoded as UTF-8, so the labels outside ASCII compare as the same characters.
    QCOMPARE_TEXT(QString::fromUtf8(file.readAll()), expected);
}

void TestSolution::table_widget_with_combined_score() {
    // Only w and x have Y = 1. A*B holds for w and z, C holds for x and z, and z has Y = 0.
    Model m({{1, 1, 0, 1}, {1, 0, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 0}}, {"w", "x", "y", "z"});
    Solution s;
    s.add_term(std::string("A*B"), m.tt);
    s.add_term(std::string("C"), m.tt);
    // Five columns: the term, then one for each of the four letters of "crus".
    QTableWidget table(0, 5);
    write_solution_table(&table, s, m.tt, "crus");
    QCOMPARE(table.rowCount(), 2);
    // Sorting on the term text fixes the row order as A*B then C before the cells are read.
    table.sortItems(0, Qt::AscendingOrder);
    QStringList cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 5; ++c)
            cells << table.item(r, c)->text();
    // A*B and C: consistency 1/2, coverage 1/2; each covers half that the
    // other does not.
    const QString score = QString::number(combined_score(0.5, 0.5), 'f', 6);
    QCOMPARE(cells, (QStringList{"A*B", "0.500000", "0.500000", "0.500000", score, "C",
                                 "0.500000", "0.500000", "0.500000", score}));
    QVERIFY(table.isSortingEnabled());

    // q = 1 gives z = 5.2105..., p = 0.99455, 100 p rounds to 99.
    QCOMPARE(combined_score(1.0, 0.81), std::sqrt(0.99 * 0.81));
    // q = 0.125 gives z = -3.0, p = 0.04743, which rounds to 5 hundredths.
    QCOMPARE(combined_score(0.5, 1.0), std::sqrt(0.05));
    // A term that covers no case has consistency 0/0: no score, shown as nan.
    QVERIFY(std::isnan(combined_score(std::nan(""), 0.0)));
    // In the table's fixed six-digit format, a NaN score prints as "nan".
    QCOMPARE(QString::number(combined_score(std::nan(""), 0.5), 'f', 6), QString("nan"));
}

// The one-pass measures of a whole solution must be the per-term measures
// bit for bit (reports print them to six digits, and ties between terms must
// not move): random memberships, random terms with repeats, the empty term,
// terms no case belongs to (0/0).
void TestSolution::all_fits_at_once_equal_each_fit() {
    std::mt19937 random(7);
    // The grid repeats values and sits on both sides of 0.5, so every fifth trial gets ties and
    // exact 0.5 memberships. The other trials use thousandths.
    const float grid[] = {0.0f, 0.1f, 0.33f, 0.5f, 0.51f, 0.67f, 0.9f, 1.0f};
    // Bitwise comparison: == would fail on the NaN of a 0/0 consistency, and it would also treat
    // 0.0 and -0.0 as equal.
    auto same = [](float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (int trial = 0; trial < 400; ++trial) {
        // Zero to 24 cases, so some trials have none at all and every term's measures come from
        // empty sums.
        std::vector<std::array<float, 4>> cases(random() % 25);
        for (auto& c : cases)
            for (float& v : c)
                v = trial % 5 == 0 ? grid[random() % 8] : float(random() % 1001) / 1000.0f;
        Model m(cases, std::vector<std::string>(cases.size(), "x"));
        Solution s;
        // One to nine terms, each value drawn from -1, 0 and 1. This gives repeated terms and also
        // the all -1 term that names no condition.
        const int terms = 1 + static_cast<int>(random() % 9);
        for (int t = 0; t < terms; ++t) {
            Term term;
            term.values = {int(random() % 3) - 1, int(random() % 3) - 1, int(random() % 3) - 1};
            s.terms.push_back(term);
        }
        const std::vector<Solution::Fit> all = s.fit_all(m.tt);
        // With false, only raw coverage and consistency are compared against fit, not unique
        // coverage.
        const std::vector<Solution::Fit> raw_only = s.fit_all(m.tt, false);
        for (int t = 0; t < terms; ++t) {
            const Solution::Fit one = s.fit(m.tt, t);
            QVERIFY2(same(all[t].raw_coverage, one.raw_coverage) &&
                         same(all[t].unique_coverage, one.unique_coverage) &&
                         same(all[t].consistency, one.consistency),
                     qPrintable(QString("trial %1 term %2").arg(trial).arg(t)));
            QVERIFY(same(raw_only[t].raw_coverage, one.raw_coverage));
            QVERIFY(same(raw_only[t].consistency, one.consistency));
        }
    }
}

LUMBO_TEST_MAIN(TestSolution)
#include "tst_solution.moc"
