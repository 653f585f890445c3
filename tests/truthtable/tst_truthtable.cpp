// The truth table model and its calculation, without any window.
#include "engine/term.h"
#include "modal.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <QtTest>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>

namespace {

// A table over the given condition columns (registered as A, B, C, ...).
TruthTable table(const std::vector<std::vector<float>>& columns, const std::vector<float>& y,
                 const std::string& outcome = "Y") {
    // Condition names are single letters from 'A' upward, in column order, so condition j is the
    // j-th letter. The outcome is set before the conditions are selected.
    TruthTable tt;
    std::vector<std::string> names;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        names.push_back(std::string(1, static_cast<char>('A' + j)));
        tt.add_column(names.back(), columns[j]);
    }
    tt.set_outcome(outcome, y);
    tt.set_columns(names);
    return tt;
}

// One list, "name", at index 0, holding one label per case; calc uses it for the row labels.
StringData case_labels(const std::vector<std::string>& names) {
    StringData sd;
    sd.add("name");
    sd.lists[0] = names;
    return sd;
}

// A linear search by combination. qFatal ends the run when no row matches, so a reference is
// always returned.
const CALC_DATA& row_of(const TruthTable& tt, int combination) {
    for (const CALC_DATA& row : tt.rows)
        if (row.combination == combination)
            return row;
    qFatal("no row for combination %d", combination);
}

// A byte-wise comparison, so 0 and -0 differ and matching NaN bit patterns count as equal.
bool same_bits(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestTruthTable : public QObject {
    Q_OBJECT
private slots:
    void negated_columns_and_outcome();
    void lookups_ignore_one_tilde();
    void clear_keeps_mode_and_outcome();
    void string_data_index();
    void crisp_four_cases();
    void calc_reports_progress_and_stops();
    void fuzzy_case_in_every_configuration();
    void exactly_half_is_not_counted();
    void missing_values_are_removed();
    void clean_data_over_registered_columns();
    void labels_data();
    void labels();
    void labels_round_as_printf();
    void labels_ignore_the_locale();
    void sums_are_single_precision();
    void calc_matches_calc_min_data();
    void calc_matches_calc_min();
    void term_sums_and_unions();
    void observed_rows_match_full_table_data();
    void observed_rows_match_full_table();
};

void TestTruthTable::negated_columns_and_outcome() {
    TruthTable tt;
    // 99 is the value that clean_conditions treats as missing (see missing_values_are_removed).
    tt.add_column("A", {0.2f, 99.0f, 1.0f});
    tt.set_columns({"~A"});
    QCOMPARE(tt.condition_names, std::vector<std::string>{"~A"});
    // Negation gives 1 - x for ordinary values but leaves 99 as it is, so missing values stay
    // recognisable after complementing.
    QCOMPARE(tt.conditions[0], (std::vector<float>{1.0f - 0.2f, 99.0f, 0.0f}));
    // The registered column stays raw.
    QCOMPARE(tt.columns[0], (std::vector<float>{0.2f, 99.0f, 1.0f}));

    tt.set_outcome("~Y", {0.3f, 99.0f});
    QCOMPARE(tt.outcome, (std::vector<float>{1.0f - 0.3f, 99.0f}));
    // outcome_sum adds the stored outcome values, the complemented one and the raw 99 alike.
    QCOMPARE(tt.outcome_sum, (1.0f - 0.3f) + 99.0f);
    QCOMPARE(tt.outcome_name, std::string("~Y"));

    // set_column(name) copies the registered column unchanged, even for "~A".
    tt.set_column("~A");
    QCOMPARE(tt.conditions.back(), (std::vector<float>{0.2f, 99.0f, 1.0f}));
    // With data given, the column is appended as a new condition under that name.
    tt.set_column("Z", {0.5f});
    QCOMPARE(tt.condition_names.back(), std::string("Z"));
    QCOMPARE(tt.conditions.back(), std::vector<float>{0.5f});
}

// index_of_name drops one leading tilde from the query and from each registered name before a
// case-sensitive comparison, and the first match wins. So "~A" finds "A" at 0, not "~A" at 2.
void TestTruthTable::lookups_ignore_one_tilde() {
    TruthTable tt;
    tt.add_column("A", {1});
    tt.add_column("~B", {2});
    tt.add_column("~A", {3});
    QCOMPARE(tt.index_of_name("A"), 0);
    QCOMPARE(tt.index_of_name("~A"), 0);
    QCOMPARE(tt.index_of_name("B"), 1);
    QCOMPARE(tt.index_of_name("~B"), 1);
    QCOMPARE(tt.index_of_name("a"), -1);
    QCOMPARE(tt.index_of_name("~~A"), -1); // looked up as "~A", which no name is
    QCOMPARE(tt.index_of_name("Q"), -1);
    // get_data returns a pointer into columns, or nullptr for an unknown name.
    QCOMPARE(tt.get_data("~B"), &tt.columns[1]);
    QVERIFY(tt.get_data("Q") == nullptr);

    tt.set_columns({"A", "~B"});
    // Condition lookup ignores case as well as one tilde, and searches only the selected
    // conditions.
    QCOMPARE(tt.index_of_conditions_name("a"), 0);
    QCOMPARE(tt.index_of_conditions_name("~a"), 0);
    QCOMPARE(tt.index_of_conditions_name("b"), 1);
    QCOMPARE(tt.index_of_conditions_name("c"), -1);
}

void TestTruthTable::clear_keeps_mode_and_outcome() {
    // With one condition, calc builds 2 rows, hence nrows is 2 below.
    TruthTable tt = table({{1, 0}}, {1, 0});
    tt.analytic_induction = true;
    tt.calc(nullptr);
    // clear empties the data and the rows but keeps nrows, outcome_sum, outcome_name and the
    // induction flag from before.
    tt.clear();
    QVERIFY(tt.rows.empty() && tt.conditions.empty() && tt.condition_names.empty());
    QVERIFY(tt.columns.empty() && tt.column_names.empty() && tt.outcome.empty());
    QVERIFY(tt.analytic_induction);
    QCOMPARE(tt.nrows, int64_t(2));
    QCOMPARE(tt.outcome_sum, 1.0f);
    QCOMPARE(tt.outcome_name, std::string("Y"));
}

void TestTruthTable::string_data_index() {
    StringData sd = case_labels({"first", "second", "third"});
    // index maps each case to its label: case 0 takes lists[0][2] and case 1 takes lists[0][0].
    sd.index = {2, 0};
    TruthTable tt = table({{1, 0}}, {1, 1});
    tt.calc(&sd);
    // Case 0 has A = 1, so it lands in combination 1. A label reads "name (membership,outcome)",
    // both with two decimals.
    QCOMPARE(row_of(tt, 1).cases, std::vector<std::string>{"third (1.00,1.00)"});
    QCOMPARE(row_of(tt, 0).cases, std::vector<std::string>{"first (1.00,1.00)"});
}

void TestTruthTable::crisp_four_cases() {
    // Bit j of a combination is condition j, so combination 3 is A·B. Cases (A, B, Y): (1,1,1),
    // (1,1,0), (0,1,1), (0,0,0).
    TruthTable tt = table({{1, 1, 0, 0}, {1, 1, 1, 0}}, {1, 0, 1, 0});
    tt.clean_conditions(nullptr);
    tt.calc(nullptr);
    QCOMPARE(tt.nrows, int64_t(4));
    QCOMPARE(tt.rows.size(), std::size_t(4));
    const CALC_DATA& both = row_of(tt, 3);
    // Combination 3 holds cases 0 and 1: sum_xy counts case 0's outcome of 1, and sum_xny counts
    // case 1's 1 - 0.
    QCOMPARE(both.nexist, 2);
    QCOMPARE(both.sum_x, 2.0f);
    QCOMPARE(both.sum_xy, 1.0f);
    QCOMPARE(both.sum_xny, 1.0f);
    QCOMPARE(both.sum_xyny, 0.0f);
    // Combination 2 is B without A, where only case 2 falls.
    QCOMPARE(row_of(tt, 2).nexist, 1);
    QCOMPARE(row_of(tt, 2).sum_xy, 1.0f);
    const CALC_DATA& only_a = row_of(tt, 1);
    QCOMPARE(only_a.nexist, 0);
    QCOMPARE(only_a.sum_x + only_a.sum_xy + only_a.sum_xny + only_a.sum_xyny, 0.0f);
    // Without StringData no labels are produced, even in rows that hold cases.
    QVERIFY(both.cases.empty());

    // Rows are ordered from most to fewest cases; the tie between combinations 0 and 2 puts 0
    // first, as the expected order 3, 0, 2, 1 shows.
    tt.sort(compare_nexist_and_combination_descending);
    std::vector<int> order;
    for (const CALC_DATA& row : tt.rows)
        order.push_back(row.combination);
    QCOMPARE(order, (std::vector<int>{3, 0, 2, 1}));
}

void TestTruthTable::calc_reports_progress_and_stops() {
    const std::vector<std::vector<float>> columns{{0.9f, 0.8f, 0.2f, 0.6f}, {0.1f, 0.7f, 0.9f, 0.4f}};
    const std::vector<float> y{0.9f, 0.3f, 0.6f, 0.8f};
    TruthTable plain = table(columns, y);
    plain.calc(nullptr);

    // Every case is announced before it is counted; the result is the same.
    TruthTable watched = table(columns, y);
    std::vector<unsigned long> seen;
    QVERIFY(watched.calc(nullptr, [&](unsigned long done, unsigned long cases) {
        // Each call is stored as done * 10 + cases, so {4, 14, 24, 34} means calls with done 0 to
        // 3 and 4 cases each.
        seen.push_back(done * 10 + cases);
        return true;
    }));
    QCOMPARE(seen, (std::vector<unsigned long>{4, 14, 24, 34}));
    for (std::size_t r = 0; r < plain.rows.size(); ++r) {
        QCOMPARE(watched.rows[r].nexist, plain.rows[r].nexist);
        QVERIFY(same_bits(watched.rows[r].sum_xyny, plain.rows[r].sum_xyny));
        QVERIFY(same_bits(watched.rows[r].sum_xy, plain.rows[r].sum_xy));
    }

    // Stopped after two cases: false, and nothing is looked at after that.
    TruthTable stopped = table(columns, y);
    unsigned long last = 0;
    // The callback returns false at done 2, before the third case; calc returns false, and no call
    // follows the false one.
    QVERIFY(!stopped.calc(nullptr, [&](unsigned long done, unsigned long) {
        last = done;
        return done < 2;
    }));
    QCOMPARE(last, 2ul);
}

void TestTruthTable::fuzzy_case_in_every_configuration() {
    // A single case adds its membership to the sums of every row, but it counts in nexist only
    // where its membership exceeds 0.5.
    TruthTable tt = table({{0.7f}, {0.4f}}, {1.0f});
    tt.calc(nullptr);
    const float a = 0.7f, b = 0.4f;
    QCOMPARE(row_of(tt, 1).sum_x, std::min(a, 1.0f - b)); // 0.6: counted
    QCOMPARE(row_of(tt, 1).nexist, 1);
    QCOMPARE(row_of(tt, 3).sum_x, b); // 0.4: not counted, still summed
    QCOMPARE(row_of(tt, 3).nexist, 0);
    QCOMPARE(row_of(tt, 0).sum_x, std::min(1.0f - a, 1.0f - b)); // 0.3
    QCOMPARE(row_of(tt, 2).sum_x, std::min(1.0f - a, b));        // 0.3
    QCOMPARE(row_of(tt, 0).nexist + row_of(tt, 2).nexist, 0);
}

void TestTruthTable::exactly_half_is_not_counted() {
    StringData sd = case_labels({"Half"});
    // A = 0.5 and B = 1 give membership 0.5 in both combinations 2 and 3; the strict threshold
    // leaves both rows empty.
    TruthTable tt = table({{0.5f}, {1.0f}}, {1.0f});
    tt.calc(&sd);
    for (int combination : {2, 3}) {
        QCOMPARE(row_of(tt, combination).sum_x, 0.5f);
        QCOMPARE(row_of(tt, combination).nexist, 0);
        QVERIFY(row_of(tt, combination).cases.empty());
    }
}

void TestTruthTable::missing_values_are_removed() {
    StringData sd = case_labels({"a", "b", "c", "d"});
    sd.add("other");
    sd.lists[1] = {"1", "2", "3", "4"};
    // Case 1 has 99 in A and case 2 has 99 as its outcome; both are removed, and a 99 in the
    // outcome counts as missing too.
    TruthTable tt = table({{1, 99, 0, 1}, {1, 1, 1, 0}}, {0.25f, 0.5f, 99.0f, 0.75f});
    QCOMPARE(tt.outcome_sum, 0.25f + 0.5f + 99.0f + 0.75f);
    tt.clean_conditions(&sd);
    QCOMPARE(tt.conditions[0], (std::vector<float>{1, 1}));
    QCOMPARE(tt.conditions[1], (std::vector<float>{1, 0}));
    QCOMPARE(tt.outcome, (std::vector<float>{0.25f, 0.75f}));
    QCOMPARE(sd.lists[0], (std::vector<std::string>{"a", "d"}));
    // Every StringData list is filtered along with the data, not only the label list.
    QCOMPARE(sd.lists[1], (std::vector<std::string>{"1", "4"}));
    // The removed cases' outcome values leave the sum in case order.
    float expected = 0.25f + 0.5f + 99.0f + 0.75f;
    // outcome_sum is lowered by each removed value rather than summed anew, which can differ from
    // a fresh sum in the last bit.
    expected -= 0.5f;
    expected -= 99.0f;
    QCOMPARE(tt.outcome_sum, expected);
    // Registered columns are left alone.
    QCOMPARE(tt.columns[0], (std::vector<float>{1, 99, 0, 1}));

    tt.calc(&sd);
    // After cleaning, case a (A = 1, B = 1) falls in combination 3 and case d (A = 1, B = 0) in
    // combination 1.
    QCOMPARE(row_of(tt, 3).cases, std::vector<std::string>{"a (1.00,0.25)"});
    QCOMPARE(row_of(tt, 1).cases, std::vector<std::string>{"d (1.00,0.75)"});
}

void TestTruthTable::clean_data_over_registered_columns() {
    TruthTable tt;
    tt.add_column("A", {0.1f, 99, 0.3f, 0.4f});
    tt.add_column("B", {99, 0.2f, 0.3f, 0.4f});
    tt.add_column("C", {0.1f, 0.2f, 0.3f, 99});
    tt.set_outcome("Y", {1, 1, 0.5f, 1});
    // clean_data looks only at the registered columns with these indices, plus the outcome: case 1
    // goes for A's 99 and case 3 for C's 99.
    std::vector<unsigned long> idx{0, 2};
    tt.clean_data(idx);
    QCOMPARE(tt.columns[0], (std::vector<float>{0.1f, 0.3f}));
    // Column B is not in idx, so it keeps all four values, its 99 included.
    QCOMPARE(tt.columns[1], (std::vector<float>{99, 0.2f, 0.3f, 0.4f}));
    QCOMPARE(tt.columns[2], (std::vector<float>{0.1f, 0.3f}));
    QCOMPARE(tt.outcome, (std::vector<float>{1, 0.5f}));
    // 1 + 0.5, the outcome values of the two cases left.
    QCOMPARE(tt.outcome_sum, 1.5f);
}

void TestTruthTable::labels_data() {
    QTest::addColumn<bool>("induction");
    QTest::addColumn<QString>("label");
    QTest::newRow("truth table") << false << "Ghana (0.83,0.60)";
    // Under analytic induction the label shows the outcome as 1.0, with one decimal, whatever the
    // outcome data hold.
    QTest::newRow("analytic induction") << true << "Ghana (0.83,1.0)";
}

void TestTruthTable::labels() {
    QFETCH(bool, induction);
    QFETCH(QString, label);
    StringData sd = case_labels({"Ghana", "Mali"});
    TruthTable tt = table({{0.833f, 0.2f}}, {0.6f, 0.1f});
    tt.analytic_induction = induction;
    tt.calc(&sd);
    const CALC_DATA& present = row_of(tt, 1);
    QCOMPARE(present.cases, std::vector<std::string>{label.toStdString()});
    QCOMPARE(present.nexist, 1);
    if (induction) // the outcome counts as 1 for every case
        QCOMPARE(present.sum_xy, 0.833f + 0.2f);
    // Without case labels no row lists any.
    tt.calc(nullptr);
    QVERIFY(row_of(tt, 1).cases.empty());
}

void TestTruthTable::labels_round_as_printf() {
    // Memberships on and near the rounding edges, each shown as the C
    // library's "%.2f" shows it in the C locale.
    std::vector<float> values{0.505f, 0.515f, 0.525f,    0.625f, 0.635f,  0.655f, 0.6749999f,
                              0.675f, 0.835f, 0.994999f, 0.995f, 0.9999f, 1.0f,   0.5000001f};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(0.5f, 1.0f);
    for (int i = 0; i < 200; ++i)
        values.push_back(uniform(random));
    std::vector<std::string> names(values.size(), "c");
    StringData sd = case_labels(names);
    // With one condition, each case's membership in combination 1 is its own value, and the
    // outcome equals it too.
    TruthTable tt = table({values}, values);
    tt.calc(&sd);
    std::vector<std::string> expected;
    for (float v : values) {
        // Only cases above 0.5 are labelled in the row; the uniform draws can give 0.5 itself,
        // which this check skips.
        if (!(v > 0.5f))
            continue;
        char text[64];
        // The expectation is formatted from the float widened to double, the same value the labels
        // have to round.
        std::snprintf(text, sizeof text, "c (%.2f,%.2f)", static_cast<double>(v),
                      static_cast<double>(v));
        expected.push_back(text);
    }
    QCOMPARE(row_of(tt, 1).cases, expected);
}

void TestTruthTable::labels_ignore_the_locale() {
    // The application takes the locale from the environment; a decimal comma
    // there must not reach the labels.
    const char* locales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8"};
    const char* found = nullptr;
    // The first of these locales that setlocale accepts is kept in effect for LC_NUMERIC.
    for (const char* name : locales)
        if (!found && std::setlocale(LC_NUMERIC, name))
            found = name;
    if (!found)
        QSKIP("no locale with a decimal comma is installed");
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 0.5);
    const QString shown(text);
    StringData sd = case_labels({"Ghana"});
    TruthTable tt = table({{0.833f}}, {0.6f});
    tt.calc(&sd);
    // The C locale is restored before any check, so a failing QCOMPARE, which returns at once,
    // cannot leave the comma locale to later tests.
    std::setlocale(LC_NUMERIC, "C");
    // Proves the comma was in effect while calc ran, so the point in the label is not an accident
    // of the environment.
    QCOMPARE(shown, QString("0,50")); // the locale is in effect
    QCOMPARE(row_of(tt, 1).cases, std::vector<std::string>{"Ghana (0.83,0.60)"});
}

void TestTruthTable::sums_are_single_precision() {
    // Ten cases fully in the configuration with outcome 0.1: a float sum of
    // ten 0.1f is 1.00000012, not the 1.0000000149 of a double sum.
    TruthTable tt = table({std::vector<float>(10, 1.0f)}, std::vector<float>(10, 0.1f));
    tt.calc(nullptr);
    // The float value that ten float additions of 0.1f give.
    QCOMPARE(row_of(tt, 1).sum_xy, 1.00000011920928955078125f);
    QCOMPARE(row_of(tt, 1).sum_xyny, 1.00000011920928955078125f);
    // The same ten values summed in double and then narrowed give a different float, so matching
    // it would mean the sums were not kept in float.
    double in_double = 0;
    for (int i = 0; i < 10; ++i)
        in_double += 0.1f;
    QVERIFY(static_cast<float>(in_double) != row_of(tt, 1).sum_xy);
    // outcome_sum is accumulated in float in the same way.
    QCOMPARE(tt.outcome_sum, 1.00000011920928955078125f);
}

void TestTruthTable::calc_matches_calc_min_data() {
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("cases");
    QTest::addColumn<bool>("odd_values"); // 0.5 exactly, outside 0..1, NaN
    QTest::addColumn<bool>("induction");
    QTest::newRow("one condition") << 1 << 50 << false << false;
    QTest::newRow("seven conditions") << 7 << 300 << false << false;
    QTest::newRow("odd values") << 5 << 300 << true << false;
    QTest::newRow("analytic induction") << 4 << 100 << true << true;
}

// The calculation must give every row exactly what the configuration-by-
// configuration loop gives: same counts, same labels, same bits in the sums.
void TestTruthTable::calc_matches_calc_min() {
    QFETCH(int, conditions);
    QFETCH(int, cases);
    QFETCH(bool, odd_values);
    QFETCH(bool, induction);
    // A fixed seed: the same tables on every run.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    // When odd_values is set, about one condition value in four comes from this list; the outcome
    // is always uniform in [0, 1).
    const float odd[] = {0.5f, 1.25f, -0.25f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f};
    auto draw = [&] {
        if (odd_values && random() % 4 == 0)
            return odd[random() % 6];
        return uniform(random);
    };
    std::vector<std::vector<float>> columns(static_cast<std::size_t>(conditions));
    std::vector<float> y;
    std::vector<std::string> names;
    for (int c = 0; c < cases; ++c) {
        for (auto& column : columns)
            column.push_back(draw());
        y.push_back(uniform(random));
        names.push_back("case" + std::to_string(c));
    }
    StringData sd = case_labels(names);
    TruthTable tt = table(columns, y);
    tt.analytic_induction = induction;
    tt.calc(&sd);
    // calc makes one row per combination, 2^conditions rows in all, stored in combination order.
    QCOMPARE(tt.rows.size(), std::size_t(1) << conditions);
    for (std::size_t r = 0; r < tt.rows.size(); ++r) {
        std::vector<int> values;
        // Bit j of r gives condition j's value in the term, the same coding that combination uses.
        for (int j = 0; j < conditions; ++j)
            values.push_back((r >> j) & 1);
        Term term(values);
        CALC_DATA expected;
        // This overload of calc_min fills a whole CALC_DATA, labels included, for a single term.
        tt.calc_min(term, &sd, expected);
        const CALC_DATA& row = tt.rows[r];
        QCOMPARE(row.combination, static_cast<int>(r));
        QCOMPARE(row.nexist, expected.nexist);
        QCOMPARE(row.cases, expected.cases);
        QVERIFY(same_bits(row.sum_x, expected.sum_x));
        QVERIFY(same_bits(row.sum_xy, expected.sum_xy));
        QVERIFY(same_bits(row.sum_xny, expected.sum_xny));
        QVERIFY(same_bits(row.sum_xyny, expected.sum_xyny));
    }
}

void TestTruthTable::term_sums_and_unions() {
    // Cases: (A, B, Y) = (0.8, 0.3, 0.9), (0.4, 0.9, 0.2), (0.6, 0.6, 0.5).
    TruthTable tt = table({{0.8f, 0.4f, 0.6f}, {0.3f, 0.9f, 0.6f}}, {0.9f, 0.2f, 0.5f});
    Term a_not_b({1, 0});
    // -1 leaves B out: this term is B alone.
    Term b({-1, 1});
    int n = 7;
    float sx, sxy, sxny, sxyny;
    tt.calc_min(a_not_b, &n, &sx, &sxy, &sxny, &sxyny);
    QCOMPARE(n, 0);
    // The memberships in A·~B are 0.7, 0.1 and 0.4.
    const float x0 = std::min(0.8f, 1.0f - 0.3f), x1 = std::min(0.4f, 1.0f - 0.9f),
                x2 = std::min(0.6f, 1.0f - 0.6f);
    QCOMPARE(sx, x0 + x1 + x2);
    QCOMPARE(sxy, std::min(x0, 0.9f) + std::min(x1, 0.2f) + std::min(x2, 0.5f));
    QCOMPARE(sxny,
             std::min(x0, 1.0f - 0.9f) + std::min(x1, 1.0f - 0.2f) + std::min(x2, 1.0f - 0.5f));

    std::vector<Term> solution{a_not_b, b};
    // The union takes the larger membership per case: max(0.7, 0.3), max(0.1, 0.9) and max(0.4,
    // 0.6).
    QCOMPARE(tt.calc_max(0, solution, nullptr), x0);
    QCOMPARE(tt.calc_max(1, solution, nullptr), 0.9f);
    QCOMPARE(tt.calc_max(2, solution, nullptr), 0.6f);
    // A separate Term equal to b also excludes b, so exclusion goes by the term's values and not
    // by its address.
    Term excluded({-1, 1});
    QCOMPARE(tt.calc_max(1, solution, &excluded), x1);
    std::vector<Term> none;
    // An empty solution gives 0 for every case.
    QCOMPARE(tt.calc_max(0, none, nullptr), 0.0f);

    tt.calc_max(solution, nullptr, &n, &sxy, &sxyny, &sx);
    QCOMPARE(n, 3); // 0.7, 0.9, 0.6
    QCOMPARE(sx, x0 + 0.9f + 0.6f);
    // min(0.7, 0.9) + min(0.9, 0.2) + min(0.6, 0.5).
    QCOMPARE(sxy, std::min(x0, 0.9f) + 0.2f + 0.5f);
    tt.calc_max(solution, &excluded, &n, &sxy, &sxyny, &sx);
    // Only A·~B is left, and of its memberships only case 0's 0.7 is above 0.5.
    QCOMPARE(n, 1);
    QCOMPARE(sx, x0 + x1 + x2);
}

void TestTruthTable::observed_rows_match_full_table_data() {
    QTest::addColumn<int>("conditions");
    QTest::addColumn<int>("cases");
    // The percentage of values drawn as exactly 0 or 1; the rest are uniform, or odd values when
    // asked for.
    QTest::addColumn<int>("crisp_percent"); // values drawn as 0 or 1
    QTest::addColumn<bool>("odd_values");   // 0.5 exactly, outside 0..1, NaN
    QTest::addColumn<bool>("induction");
    QTest::newRow("no cases") << 3 << 0 << 0 << false << false;
    QTest::newRow("one condition") << 1 << 40 << 0 << false << false;
    QTest::newRow("fuzzy") << 8 << 400 << 0 << false << false;
    QTest::newRow("crisp, cases sharing rows") << 6 << 300 << 100 << false << false;
    QTest::newRow("mixed") << 10 << 500 << 50 << false << false;
    // More cases than one block of the observed rows' pass, and not a
    // multiple of it.
    QTest::newRow("several blocks of cases") << 7 << 3500 << 30 << true << false;
    QTest::newRow("odd values") << 5 << 300 << 20 << true << false;
    QTest::newRow("analytic induction") << 4 << 100 << 30 << true << true;
    // Conditions in three segments, rows eight side by side and some rows
    // left over, cases in several blocks.
    QTest::newRow("sixteen conditions") << 16 << 1300 << 70 << true << false;
    QTest::newRow("sixteen conditions, induction") << 16 << 700 << 70 << true << true;
}

// The truth table of occupied rows is the full one after Delete and code at
// frequency 1: the rows with at least one case, in the sorted order, with
// the same counts, case labels and sums to the bit.
void TestTruthTable::observed_rows_match_full_table() {
    QFETCH(int, conditions);
    QFETCH(int, cases);
    QFETCH(int, crisp_percent);
    QFETCH(bool, odd_values);
    QFETCH(bool, induction);
    std::mt19937 random(11);
    std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
    // -0 against 0 and a value whose 1 - x rounds to 0.5 decide which of
    // equal minimums counts and whether a case is above 0.5.
    const float odd[] = {0.5f, 1.25f, -0.25f, std::numeric_limits<float>::quiet_NaN(),
                         -0.0f, 0.49999997f, 0.50000006f};
    auto draw = [&] {
        // When odd_values is set, about one value in eight comes from the odd list.
        if (odd_values && random() % 8 == 0)
            return odd[random() % (sizeof odd / sizeof *odd)];
        if (static_cast<int>(random() % 100) < crisp_percent)
            return static_cast<float>(random() % 2);
        return uniform(random);
    };
    std::vector<std::vector<float>> columns(static_cast<std::size_t>(conditions));
    std::vector<float> y;
    std::vector<std::string> names;
    for (int c = 0; c < cases; ++c) {
        for (auto& column : columns)
            column.push_back(draw());
        y.push_back(uniform(random));
        names.push_back("case" + std::to_string(c));
    }
    StringData sd = case_labels(names);
    TruthTable full = table(columns, y);
    full.analytic_induction = induction;
    // The copy is taken before calc, so both tables start from identical data and settings.
    TruthTable observed = full;
    full.calc(&sd);
    full.sort(compare_nexist_and_combination_descending);
    std::vector<CALC_DATA> kept;
    for (const CALC_DATA& row : full.rows)
        if (row.nexist >= 1)
            kept.push_back(row);

    // calc_observed builds only rows that cases occupy, so its row count can be far below
    // 2^conditions.
    observed.calc_observed(&sd);
    observed.sort(compare_nexist_and_combination_descending);
    // A case whose 1 - x rounds to 0.5 marks its row as observed although
    // it is in no row; such a row is listed with no cases.
    std::vector<CALC_DATA> listed;
    for (const CALC_DATA& row : observed.rows)
        if (row.nexist >= 1)
            listed.push_back(row);
        else
            QCOMPARE(row.cases.size(), std::size_t(0));
    // For the observed table nrows is the number of rows built, not 2^conditions.
    QCOMPARE(observed.nrows, static_cast<int64_t>(observed.rows.size()));
    QCOMPARE(listed.size(), kept.size());
    // Without odd values at least one row has to be kept, so the comparison below cannot pass on
    // two empty lists.
    if (cases > 0 && !odd_values)
        QVERIFY(!kept.empty());
    for (std::size_t r = 0; r < kept.size(); ++r) {
        // Both lists are sorted with the same comparator, so rows are matched by position.
        const CALC_DATA& row = listed[r];
        QCOMPARE(row.combination, kept[r].combination);
        QCOMPARE(row.nexist, kept[r].nexist);
        QCOMPARE(row.cases, kept[r].cases);
        QVERIFY(same_bits(row.sum_x, kept[r].sum_x));
        QVERIFY(same_bits(row.sum_xy, kept[r].sum_xy));
        QVERIFY(same_bits(row.sum_xny, kept[r].sum_xny));
        QVERIFY(same_bits(row.sum_xyny, kept[r].sum_xyny));
    }
}

LUMBO_TEST_MAIN(TestTruthTable)
#include "tst_truthtable.moc"
