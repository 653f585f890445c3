// "lumbo analyze" run as a process, against the results pane of the desktop
// run with the same choices, and its refusals.
#include "app/cli.h"
#include "app/mainwindow.h"
#include "chart.h"
#include "commands.h"
#include "dialogs/primeimplicantdialog.h"
#include "modal.h"
#include "process.h"
#include "sheet.h"
#include "truthtable/contradictions.h"
#include "truthtable/truthtablewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QTableWidget>
#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Most tests run the program through this one call and read the Run it returns: its standard
// output as out, its standard error as err and its exit status as status.
Run lumbo(const QStringList& args) { return run_lumbo(args); }

// A data file of two crisp cases over conditions X0, X1, ...: the first
// alternates 0 1 0 1 ... with outcome 1, the second 1 0 1 0 ... with outcome
// 0. Returns the conditions for --conditions.
QString write_two_cases(const QString& path, int conditions) {
    // The file is closed when this QFile goes out of scope, so the data are complete on disk once
    // the function returns.
    QFile file(path);
    // If the file cannot be opened, the result is an empty text. The caller then gets no condition
    // names instead of a stopped test.
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    QStringList names, first, second;
    // With 3 conditions the loop gives the names X0, X1, X2, the first case 0, 1, 0 and the second
    // 1, 0, 1. The two cases differ in every condition.
    for (int i = 0; i < conditions; ++i) {
        names << QString("X%1").arg(i);
        first << QString::number(i % 2);
        second << QString::number((i + 1) % 2);
    }
    // For 3 conditions the file reads "X0,X1,X2,Y", then "0,1,0,1", then "1,0,1,0", each line
    // ending in a newline, and the function returns "X0,X1,X2".
    file.write((names.join(',') + ",Y\n" + first.join(',') + ",1\n" + second.join(',') + ",0\n")
                   .toUtf8());
    return names.join(',');
}

// MinimalButton answers each chart with its "All Minimal Solutions" button;
// the command line's counterpart is --chart minimal.
enum Policy { First, All, Minimal, MinimalButton };

// Literals of a prime string: its "0"s and "1"s.
int literals(const QString& prime) { return prime.count('0') + prime.count('1'); }

// A coverage string holds one character per chart column, and '1' marks a column the prime covers.
// For example, "011" covers columns 1 and 2 but not column 0.
bool covers(const QString& coverage, int column) { return coverage[column] == QLatin1Char('1'); }

// Every cover of the chart's columns by a set of its primes, as bit masks
// over the primes, by trying every subset.
QVector<quint32> all_covers(const QStringList& primes, const QStringList& coverage, int columns) {
    // Bit p of a mask stands for prime p. The masks live in a 32-bit word, so this enumeration
    // serves charts of fewer than 32 primes, and the work doubles with each prime: 6 primes
    // already give 64 subsets.
    QVector<quint32> found;
    // Mask 0 is the empty set. It counts as a cover only when there are no columns, because the
    // column loop then never runs and complete stays true.
    for (quint32 set = 0; set < (1u << primes.size()); ++set) {
        bool complete = true;
        // The column loop stops at the first column no chosen prime covers, since one uncovered
        // column is enough to reject the subset.
        for (int c = 0; c < columns && complete; ++c) {
            bool covered = false;
            for (int p = 0; p < primes.size(); ++p)
                covered = covered || (((set >> p) & 1) && covers(coverage[p], c));
            complete = covered;
        }
        // Covers are collected in rising mask order, not in order of prime positions. That is why
        // minimal_covers sorts its result afterwards.
        if (complete)
            found << set;
    }
    return found;
}

// The minimal covers (fewest primes, then fewest literals), in lexicographic
// order of their prime positions.
QVector<QVector<int>> minimal_covers(const QStringList& primes, const QStringList& coverage,
                                     int columns) {
    // Three passes over the covers follow: the first finds the fewest primes, the second finds the
    // fewest literals among covers of that size, and the third keeps the covers that meet both.
    const QVector<quint32> found = all_covers(primes, coverage, columns);
    // If no cover exists, fewest and least stay at INT_MAX and the result below is empty.
    int fewest = INT_MAX, least = INT_MAX;
    for (quint32 set : found)
        fewest = std::min(fewest, __builtin_popcount(set));
    for (quint32 set : found) {
        if (__builtin_popcount(set) != fewest)
            continue;
        // Example: primes "11-" and "-11" (2 literals each) and "--1" (1 literal). Masks {0,1} and
        // {0,2} both hold two primes, but {0,2} has 3 literals against 4, so only {0,2} is kept.
        int n = 0;
        for (int p = 0; p < primes.size(); ++p)
            n += ((set >> p) & 1) ? literals(primes[p]) : 0;
        least = std::min(least, n);
    }
    QVector<QVector<int>> result;
    for (quint32 set : found) {
        if (__builtin_popcount(set) != fewest)
            continue;
        QVector<int> cover;
        int n = 0;
        for (int p = 0; p < primes.size(); ++p)
            if ((set >> p) & 1) {
                cover << p;
                n += literals(primes[p]);
            }
        // Covers tied on both counts are all kept. These are the several minimal solutions a tied
        // chart has.
        if (n == least)
            result << cover;
    }
    // QVector compares element by element, so the covers end up in lexicographic order of
    // positions. Mask order differs: {2,3} is mask 12 and {0,4} is mask 17, yet {0,4} sorts first.
    std::sort(result.begin(), result.end());
    return result;
}

// The primes the "first" policy takes: in chart order, each that covers a
// column no prime taken before covers.
QVector<int> first_cover(const QStringList& coverage, int columns) {
    // covered records, for each column, whether a prime already taken covers it. It starts all
    // false, so the first prime covering anything is always taken.
    QVector<bool> covered(columns, false);
    QVector<int> cover;
    // Example: coverage "110", "011", "001". Prime 0 takes columns 0 and 1. Prime 1 takes column
    // 2. Prime 2 adds nothing and is skipped, so the cover is {0,1}.
    for (int p = 0; p < coverage.size(); ++p) {
        bool takes = false;
        for (int c = 0; c < columns; ++c)
            if (!covered[c] && covers(coverage[p], c)) {
                takes = true;
                covered[c] = true;
            }
        // A prime taken early stays in the cover even if later primes cover all its columns, so
        // this cover need not have the fewest primes.
        if (takes)
            cover << p;
    }
    return cover;
}

// Answers whichever dialog comes: the Intermediate dialog with the codes
// (1 present, 0 absent, -1 either), a chart by the policy; with Minimal the
// chart's `pick`-th minimal cover (the last one when there are fewer).
modal::Answer answer(Policy policy, const QVector<int>& codes, int pick = 0) {
    // The lambda captures policy, codes and pick by value, so it stays valid after answer returns
    // and can be queued many times.
    return [=](QWidget* w) {
        // The dialog's title is the only thing that tells the Intermediate dialog apart. Every
        // other dialog this answer receives must be a prime implicant chart.
        if (w->windowTitle() == "Intermediate Solution") {
            for (int i = 0; i < codes.size(); ++i) {
                // Position i of codes names the i-th condition's radio box. For example, codes {1,
                // -1, 0} tick present_0, either_1 and absent_2. Any value other than 1 or 0 means
                // either.
                const QString name = (codes[i] == 1   ? "present_"
                                      : codes[i] == 0 ? "absent_"
                                                      : "either_") +
                                     QString::number(i);
                modal::set(w, name.toUtf8().constData(), true);
            }
            // The Intermediate dialog gets its OK here and the lambda returns, so none of the
            // chart code below runs for it.
            modal::press_ok(w);
            return;
        }
        auto* chart = qobject_cast<PrimeImplicantDialog*>(w);
        // QVERIFY returns from the lambda when it fails, so a dialog that is neither the
        // Intermediate one nor a chart fails the test and is left unanswered.
        QVERIFY(chart);
        if (policy == MinimalButton) {
            // The lambda returns before the OK click at its end, so this button alone answers the
            // chart.
            modal::click(w, "allMinimal");
            return;
        }
        if (policy == All) {
            // Under All the chart's own Select All button ticks the primes, and the OK click below
            // then accepts them.
            modal::click(w, "selectAll");
        } else {
            QVector<int> cover;
            if (policy == First) {
                // The First policy uses the greedy cover of first_cover, computed from the
                // coverage strings read out of the chart widget.
                cover = first_cover(chart::coverage(w), chart->columns.size());
            } else {
                const auto all = minimal_covers(chart->primes, chart::coverage(w),
                                                chart->columns.size());
                // pick is capped at the last minimal cover. With two covers, pick 0 gives the
                // first, and both pick 1 and pick 5 give the second.
                cover = all[std::min(pick, all.size() - 1)];
            }
            QStringList names;
            // Prime positions become the names the chart shows, through its build_names, because
            // chart::check ticks primes by name.
            for (int p : cover)
                names << chart->build_names(chart->primes[p]);
            chart::check(w, names);
        }
        // OK is clicked after ticking under All, First and Minimal, and the chart is accepted with
        // the primes just chosen.
        modal::click(w, "ok");
    };
}

// Data rows fill Choices by position, so the member order matters. It runs file, outcome,
// conditions, case id, expectations, frequency, consistency, policy, PRI, extended, exclude,
// exclude contradictory and both outcomes; trailing members keep their defaults.
struct Choices {
    // file is a fixture name, turned into a path by fixture() both for the desktop run and for the
    // command line.
    QString file;
    QString outcome; // "~" in front: negated
    QStringList conditions;
    // An empty case_id means the case id option is left out and the desktop selects no case
    // variable.
    QString case_id;
    QVector<int> expectations; // per condition; empty: every one either
    QString frequency;         // empty: the default
    // consistency is typed into the code field and passed as --cons and as the consistency of a
    // study script. Empty leaves the program's default in each of the three.
    QString consistency;
    // policy picks how every chart is answered on the desktop, and command_line maps MinimalButton
    // to the same "minimal" as Minimal.
    Policy policy = First;
    QString pri; // empty: no PRI threshold
    // extended sets the Extended Reports action on the desktop, --extended on the command line and
    // "extended on" in a study script.
    bool extended = false;
    QStringList exclude; // rows marked "Exclude", as 0/1 strings in condition order
    // exclude_csa ticks the window's exclude-contradictory box and maps to --exclude-csa, or to
    // "exclude contradictory" in a script.
    bool exclude_csa = false;
    bool both_outcomes = false; // the negated outcome next, in the same session
};

// Analyze > Truth Table Algorithm, the rows to exclude marked, Delete and
// code, Standard Analyses, each dialog answered by the choices.
void desktop_run(MainWindow& mw, const Choices& c, const QString& outcome, int pick) {
    // The outcome comes from the parameter, not from c.outcome, so the same choices also drive the
    // run of the negated outcome.
    run_truth_table(mw, select_variables(outcome, c.conditions, c.case_id));
    TruthTableWindow& ttw = mw.get_truth_table_window();
    QTableWidget* grid = ttw.table();
    for (const QString& row : c.exclude) {
        // Every row whose configuration matches is excluded, and a configuration matching no row
        // excludes nothing and raises no error.
        for (int r = 0; r < grid->rowCount(); ++r) {
            QString configuration;
            for (int j = 0; j < c.conditions.size(); ++j)
                configuration += grid->item(r, j)->text();
            if (configuration != row)
                continue;
            grid->setCurrentCell(r, 0);
            QAction* exclude = ttw.findChild<QAction*>("actionExclude");
            // A failing QVERIFY returns from desktop_run itself, so no later step of the run takes
            // place.
            QVERIFY(exclude->isEnabled());
            exclude->trigger();
        }
    }
    // The box is set before Delete and Code so that it applies to the minimisation that the
    // Standard Analyses click starts.
    ttw.findChild<QCheckBox*>("excludeContradictory")->setChecked(c.exclude_csa);
    // The answer is queued before the action that opens the dialog, because the dialog is modal
    // and blocks inside trigger().
    modal::answer([c](QWidget* w) {
        if (!c.frequency.isEmpty())
            modal::set(w, "delete_edit", c.frequency);
        if (!c.consistency.isEmpty())
            modal::set(w, "code_edit", c.consistency);
        // pri is always written, so an empty value clears the field and no PRI threshold applies.
        modal::set(w, "pri", c.pri);
        modal::click(w, "ok");
    });
    ttw.findChild<QAction*>("actionDelete_and_code")->trigger();
    // The result of wait_done is not checked here. A dialog that never came would still show up in
    // the pane comparison the callers make.
    modal::wait_done();
    QVector<int> codes = c.expectations;
    if (codes.isEmpty())
        codes.fill(-1, c.conditions.size());
    // A chart per minimisation and the Intermediate dialog; the run is over
    // when the click returns, and what is left over was not needed.
    for (int i = 0; i < 8; ++i)
        modal::answer(answer(c.policy, codes, pick));
    // The click runs all three minimisations in turn. Each chart and the Intermediate dialog take
    // one queued answer.
    ttw.findChild<QPushButton*>("standardAnalyses")->click();
    // Clears the answers queued above that no dialog took, so that they cannot answer the next
    // run's dialogs.
    modal::reset();
}

// The results pane after the desktop run: Open, then the run above (and the
// negated outcome's run after it, when asked). With `script`, the session's
// study script is saved there through File > Save Script.
QString desktop_report(const Choices& c, int pick = 0, const QString& script = QString()) {
    // A fresh window for each report means nothing of an earlier call's session, such as
    // contradictions found before, reaches this report.
    MainWindow mw;
    // Extended Reports is set before the data are opened, so every section of the session is
    // written in the chosen form.
    mw.findChild<QAction*>("actionExtended_Reports")->setChecked(c.extended);
    open_data(mw, fixture(c.file));
    desktop_run(mw, c, c.outcome, pick);
    if (c.both_outcomes)
        desktop_run(mw, c, c.outcome.startsWith('~') ? c.outcome.mid(1) : "~" + c.outcome, pick);
    if (!script.isEmpty()) {
        // The file chooser that Save Script opens is answered with the script path before the
        // action is triggered.
        modal::answer(modal::choose_file(script));
        mw.findChild<QAction*>("actionSave_Script")->trigger();
        modal::wait_done();
    }
    // The whole pane is returned, including anything written before the first truth table banner,
    // so a comparison covers every line.
    return mw.findChild<QPlainTextEdit*>("results")->toPlainText();
}

// Example: the "crisp, cases, expectations" row gives analyze, the crisp path, --outcome Y,
// --conditions A,B,C, --case-id name, --expect A=present,B=present,C=present and --chart first.
QStringList command_line(const Choices& c) {
    QStringList args{"analyze", fixture(c.file)};
    QString outcome = c.outcome;
    // A negated outcome is passed as its plain name together with --negate-outcome, since the
    // tilde is not part of a variable name.
    if (outcome.startsWith('~')) {
        outcome.remove(0, 1);
        args << "--negate-outcome";
    }
    args << "--outcome" << outcome << "--conditions" << c.conditions.join(',');
    if (!c.case_id.isEmpty())
        args << "--case-id" << c.case_id;
    if (!c.frequency.isEmpty())
        args << "--freq" << c.frequency;
    if (!c.consistency.isEmpty())
        args << "--cons" << c.consistency;
    if (!c.pri.isEmpty())
        args << "--pri" << c.pri;
    if (c.extended)
        args << "--extended";
    if (!c.exclude.isEmpty())
        args << "--exclude" << c.exclude.join(',');
    if (c.exclude_csa)
        args << "--exclude-csa";
    if (c.both_outcomes)
        args << "--both-outcomes";
    // Expectations are matched to conditions by index, so there must be no more of them than
    // conditions. An empty list leaves --expect out entirely.
    QStringList expect;
    for (int i = 0; i < c.expectations.size(); ++i)
        expect << c.conditions[i] + "=" +
                      (c.expectations[i] == 1   ? "present"
                       : c.expectations[i] == 0 ? "absent"
                                                : "either");
    if (!expect.isEmpty())
        args << "--expect" << expect.join(',');
    // Minimal and MinimalButton both fall through to "minimal", because the window's All Minimal
    // Solutions button is the desktop form of --chart minimal.
    args << "--chart" << (c.policy == First ? "first" : c.policy == All ? "all" : "minimal");
    return args;
}

// The same choices as a study script for "lumbo run".
QString study_script(const Choices& c) {
    // The script opens with a comment naming the fixture and then opens the fixture's full path in
    // quotes, so spaces in the path survive the script's tokenising.
    QString text = "# " + c.file + "\nopen \"" + fixture(c.file) + "\"\n";
    if (c.extended)
        text += "extended on\n";
    // other is the flipped outcome, computed in the same way as in desktop_report, and it is used
    // only when both outcomes are asked for.
    const QString other = c.outcome.startsWith('~') ? c.outcome.mid(1) : "~" + c.outcome;
    for (const QString& outcome : c.both_outcomes ? QStringList{c.outcome, other}
                                                  : QStringList{c.outcome}) {
        const bool negated = outcome.startsWith('~');
        // The tilde is written as the word negated. For example, "~Y" with conditions A and B
        // gives "truth table Y negated conditions A B".
        text += "truth table " + (negated ? outcome.mid(1) + " negated" : outcome) +
                " conditions " + c.conditions.join(' ');
        if (!c.case_id.isEmpty())
            text += " case " + c.case_id;
        // Each outcome gets its own truth table, delete and code, chart, expect and standard
        // analyses lines, mirroring the two desktop runs.
        text += "\ndelete and code";
        if (!c.frequency.isEmpty())
            text += " frequency " + c.frequency;
        if (!c.consistency.isEmpty())
            text += " consistency " + c.consistency;
        if (!c.pri.isEmpty())
            text += " pri " + c.pri;
        // The chart line is always written, so even First is stated in the script rather than left
        // to a default.
        text += QString("\nchart ") +
                (c.policy == First ? "first" : c.policy == All ? "all" : "minimal");
        QStringList expect;
        for (int i = 0; i < c.expectations.size(); ++i)
            expect << c.conditions[i] + " " +
                          (c.expectations[i] == 1   ? "present"
                           : c.expectations[i] == 0 ? "absent"
                                                    : "either");
        if (!expect.isEmpty())
            text += "\nexpect " + expect.join(' ');
        text += "\nstandard analyses";
        // Example: exclude_csa with rows "10001" and "11011" gives " exclude contradictory 10001
        // 11011". With neither, the line is plain "standard analyses".
        if (c.exclude_csa || !c.exclude.isEmpty())
            text += " exclude " + QString(c.exclude_csa ? "contradictory " : "") +
                    c.exclude.join(' ');
        // The trailing remark after a hash means the script reader has to accept a comment at the
        // end of a command line.
        text += "   # the three solutions\n";
    }
    return text;
}

bool write_text(const QString& path, const QString& text) {
    QFile file(path);
    // The result is true only if the file opened and every UTF-8 byte was written. A short write
    // counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// The text `lumbo run SCRIPT --output OUT` writes, from a fresh process; empty
// (after a failed check) when the run did not succeed. Standard error holds
// at most warnings of cases left out.
QString run_script(const QString& script, const QString& out) {
    // The report goes to a file through --output and is read back below, so standard output is not
    // what gets compared.
    const Run run = lumbo({"run", script, "--output", out});
    // The checks sit in a lambda that is called at once, because QVERIFY2 and QCOMPARE end in a
    // plain return, which cannot appear in a function returning QString.
    [&] {
        // Each line of standard error must name the script followed by a colon and carry ":
        // warning: ". Any other line fails the check and is shown as the failure message.
        for (const QString& line : run.err.split('\n', Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(script + ":") && line.contains(": warning: "),
                     qPrintable(line));
        QCOMPARE(run.status, 0);
    }();
    QFile file(out);
    // A file that was never written reads as empty text, which cannot match a non-empty desktop
    // report.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The sections of a report, split before each banner.
QStringList sections(const QString& report) {
    // Splitting on the banner leaves the text before the first banner as part 0. For a report with
    // three banners, that gives four parts of which three remain, each starting just after a
    // banner.
    QStringList parts = report.split("**********************\n*TRUTH TABLE ANALYSIS*");
    // A report without any banner yields one part, so the list that comes back is empty.
    parts.removeFirst();
    return parts;
}

} // namespace

// The metatype lets Choices serve as a QTest data column and pass through QFETCH.
Q_DECLARE_METATYPE(Choices)

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls cleanup after every test function and data row. A dialog that arrived with no
    // answer queued is reported by modal::unexpected and fails that row.
    void cleanup() {
        QCOMPARE(modal::unexpected(), QStringList());
        // Resetting drops answers left in the queue, so one row's leftovers never answer the next
        // row's dialogs.
        modal::reset();
    }
    // Each slot ending in _data fills the table for the slot of the same name without the suffix,
    // and QtTest runs that slot once per row.
    void same_report_as_the_desktop_data();
    void same_report_as_the_desktop();
    void minimal_lists_every_cover();
    void model_ambiguity_counts_minimal_solutions();
    void lipset_reference_figures_data();
    void lipset_reference_figures();
    void report_into_a_file();
    void sections_of_no_chart_carry_no_ambiguity();
    void negated_outcome_keeps_case_labels();
    void tied_chart_behind_an_exclusion_is_said();
    void run_script_is_a_session_of_its_own();
    void headless_program();
    void refusals_data();
    void refusals();
    void left_out_cases_are_warned_data();
    void left_out_cases_are_warned();
    void too_many_conditions_data();
    void too_many_conditions();
    void prime_cap_data();
    void prime_cap();
    void help();
    void run_refusals_data();
    void run_refusals();
    void refused_script_keeps_files_it_saved();
    void refused_script_puts_back_any_file_data();
    void refused_script_puts_back_any_file();
    void run_usage_refusals_data();
    void run_usage_refusals();
    void version();
    void option_forms_data();
    void option_forms();
    void desktop_file_argument_data();
    void desktop_file_argument();
};

void TestCommandLine::same_report_as_the_desktop_data() {
    // One Choices value per row carries every setting, and the same value drives the desktop run,
    // the command line and the study script.
    QTest::addColumn<Choices>("choices");
    // The empty strings and the empty braces leave case id, expectations, frequency and
    // consistency at their defaults.
    QTest::newRow("crisp") << Choices{"crisp.csv", "Y", {"A", "B", "C"}, "", {}, "", "", First};
    QTest::newRow("crisp, cases, expectations")
        << Choices{"crisp.csv", "Y", {"A", "B", "C"}, "name", {1, 1, 1}, "", "", First};
    // Frequency 0 keeps rows without cases, consistency 0.5 codes more rows 1, and the
    // expectations run either, absent, present across A, B, C.
    QTest::newRow("crisp, thresholds, all")
        << Choices{"crisp.csv", "Y", {"A", "B", "C"}, "name", {-1, 0, 1}, "0", "0.5", All};
    // The conditions are listed in the order C, A, B rather than A, B, C, so the expectations and
    // the report follow the order given, not the file's.
    QTest::newRow("crisp, minimal")
        << Choices{"crisp.csv", "Y", {"C", "A", "B"}, "name", {1, -1, 1}, "", "", Minimal};
    QTest::newRow("fuzzy, cases, expectations")
        << Choices{"fuzzy.csv", "Y", {"A", "B"}, "name", {0, 1}, "", "", All};
    // The negated outcome goes through --negate-outcome on the command line and through "Y
    // negated" in the script.
    QTest::newRow("fuzzy, negated outcome")
        << Choices{"fuzzy.csv", "~Y", {"A", "B"}, "name", {}, "1", "0.6", Minimal};
    QTest::newRow("fuzzy, first") << Choices{"fuzzy.csv", "Y", {"B", "A"}, "", {}, "", "0.7", First};
    QTest::newRow("cyclic, first") << Choices{"cyclic.csv", "Y", {"A", "B", "C"}, "", {}, "", "", First};
    QTest::newRow("cyclic, all, cases")
        << Choices{"cyclic.csv", "Y", {"A", "B", "C"}, "name", {1, -1, 0}, "", "", All};
    // "All Minimal Solutions" in the window reports what --chart minimal does.
    QTest::newRow("cyclic, all minimal solutions in the window")
        << Choices{"cyclic.csv", "Y", {"A", "B", "C"}, "name", {1, 1, 1}, "", "", MinimalButton};
    QTest::newRow("crisp, all minimal solutions in the window")
        << Choices{"crisp.csv", "Y", {"C", "A", "B"}, "name", {1, -1, 1}, "", "", MinimalButton};
    QTest::newRow("fuzzy, negated, all minimal solutions in the window")
        << Choices{"fuzzy.csv", "~Y", {"A", "B"}, "name", {}, "1", "0.6", MinimalButton};
    // PRI 0.526 and 0.7 among the rows of raw consistency 0.8 or more: the
    // first is coded 0 at 0.7, both at 0.75.
    QTest::newRow("fuzzy, PRI 0.7")
        << Choices{"truthtable.csv", "Y", {"A", "B", "C"}, "name", {}, "", "", First, "0.7"};
    // With PRI and consistency both at 0.75, every tick box of the Intermediate dialog is used
    // here: present, present, absent.
    QTest::newRow("fuzzy, PRI 0.75, expectations")
        << Choices{"truthtable.csv", "Y", {"A", "B", "C"}, "", {1, 1, 0}, "", "0.75", All, "0.75"};
    // Extended reports: PRI figures, the thresholds typed, model ambiguity of
    // tied charts, simplifying assumptions and easy counterfactuals, the
    // contradictory ones once both outcomes are minimised, exclusions.
    const QStringList lipset{"DEV", "URB", "LIT", "IND", "STB"};
    // Only the tenth member, extended, is set past the policy. PRI stays empty and the later
    // members keep their defaults.
    QTest::newRow("Lipset, extended")
        << Choices{"lipset_fuzzy.csv", "SURV", lipset, "case", {1, 1, 1, 1, 1}, "", "", First, "",
                   true};
    // The empty braces are the exclude list, false is exclude_csa and the last true asks for both
    // outcomes.
    QTest::newRow("Lipset, extended, PRI, both outcomes")
        << Choices{"lipset_fuzzy.csv", "SURV", lipset, "", {}, "", "", First, "0.7", true, {},
                   false, true};
    QTest::newRow("Lipset, extended, excluding contradictory assumptions, both outcomes")
        << Choices{"lipset_fuzzy.csv", "SURV", lipset, "", {1, 1, 1, 1, 1}, "", "", First, "",
                   true, {}, true, true};
    // The rows are given as 0/1 strings in the order DEV, URB, LIT, IND, STB and must match rows
    // the truth table shows.
    QTest::newRow("Lipset, rows excluded")
        << Choices{"lipset_fuzzy.csv", "SURV", lipset, "", {}, "", "", First, "", true,
                   {"10001", "11011"}};
    // Negated outcome with rows excluded and both outcomes: the second run minimises SURV with the
    // same two rows excluded.
    QTest::newRow("Lipset, rows excluded, report not extended")
        << Choices{"lipset_fuzzy.csv", "~SURV", lipset, "", {}, "", "", First, "", false,
                   {"01011", "01111"}, true};
    QTest::newRow("cyclic, extended, picked by hand")
        << Choices{"cyclic.csv", "Y", {"A", "B", "C"}, "name", {1, 1, 1}, "", "", First, "", true};
    // The window's All Minimal Solutions button is used on a cyclic chart in an extended report,
    // and the command line answers with --chart minimal.
    QTest::newRow("cyclic, extended, all minimal solutions")
        << Choices{"cyclic.csv", "Y", {"A", "B", "C"}, "", {}, "", "", MinimalButton, "", true};
    // A case left out for a missing value, with case ids: the negated
    // outcome's cases keep their own labels.
    QTest::newRow("case left out, both outcomes")
        << Choices{"missing_labels.csv", "Y", {"A", "B"}, "id", {}, "", "", First, "", false, {},
                   false, true};
    // Every outcome membership is 0.5: no row has a PRI, so none is coded 1.
    QTest::newRow("no PRI anywhere")
        << Choices{"truthtable_crisp.csv", "Half", {"A", "B", "C"}, "", {}, "", "0.5", First, "0"};
}

// Each row is compared three ways against one desktop pane: the analyze command line, a written
// study script and the script the desktop itself saved.
void TestCommandLine::same_report_as_the_desktop() {
    QFETCH(Choices, choices);
    // The desktop's session saves its study script, the charts answered by
    // hand as the choices say.
    QTemporaryDir dir;
    // Passing this path makes desktop_report save the session's script through File > Save Script
    // once both runs are done.
    const QString recorded = dir.filePath("recorded.lumbo");
    const QString desktop = desktop_report(choices, 0, recorded);
    // The desktop report must reach the intermediate solution. A run cut short would otherwise be
    // compared as if it were complete.
    QVERIFY(desktop.contains("--- INTERMEDIATE SOLUTION"));
    const Run run = lumbo(command_line(choices));
    // Cases left out of the table are reported on standard error, never in
    // the report itself.
    for (const QString& line : run.err.split('\n', Qt::SkipEmptyParts))
        QVERIFY2(line.startsWith("lumbo analyze: warning: "), qPrintable(line));
    // Warnings alone still leave exit status 0, and the report on standard output must equal the
    // pane.
    QCOMPARE(run.status, 0);
    QCOMPARE_TEXT(run.out, desktop);

    // The same study as a script, run by a fresh process into a file.
    const QString script = dir.filePath("study.lumbo");
    // The script is written into the temporary folder, and its output file goes there too, so
    // nothing outlives the row.
    QVERIFY(write_text(script, study_script(choices)));
    QCOMPARE_TEXT(run_script(script, dir.filePath("out.txt")), desktop);

    // The script the desktop recorded, run the same way.
    QCOMPARE_TEXT(run_script(recorded, dir.filePath("recorded.txt")), desktop);
}

// A refused script line: its message names the script and the line, the exit
// status is 1, and no output file appears.
void TestCommandLine::run_refusals_data() {
    // Each row gives the full script text and the message expected for it. The line number in the
    // message counts every line, comments and blank lines included.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("message");
    // The fixture path is quoted because script arguments are split at spaces unless quoted.
    const QString crisp = "open \"" + fixture("crisp.csv") + "\"\n";
    const QString table = crisp + "truth table Y conditions A B C\n";
    QTest::newRow("unknown variable")
        << crisp + "# a comment\n\ntruth table Y conditions A GDP\n"
        << "study.lumbo:4: there is no variable named GDP";
    // An unquoted name works for a plain file name. The refusal quotes the name as it was given.
    QTest::newRow("no such data file")
        << "open missing.csv\n" << "study.lumbo:1: cannot read \"missing.csv\": no such file.";
    QTest::newRow("unsupported data file")
        << "open notes.xls\n"
        << "study.lumbo:1: cannot read \"notes.xls\": the file type is not supported. Data "
           "files must end in .csv, .dat, .txt, .sav, .zsav, .por or .dta.";
    // The second open starts a quote that the line never closes, and the message points at that
    // line.
    QTest::newRow("quote not closed") << crisp + "open \"a b.csv\n"
                                      << "study.lumbo:2: a quote is not closed.";
    QTest::newRow("unknown command") << "analyse everything\n"
                                     << "study.lumbo:1: there is no command \"analyse\".";
    // "select cases" shows that a command is looked up by its first word only: any line starting
    // with select is refused with the same message.
    QTest::newRow("command of no such form")
        << crisp + "select cases\n" << "study.lumbo:2: there is no command \"select\".";
    QTest::newRow("truth table without data") << "truth table Y conditions A\n"
                                              << "study.lumbo:1: there are no data for truth "
                                                 "table; open a data file first.";
    // "name" is a text variable of crisp.csv, so as an outcome it is refused on the truth table
    // line.
    QTest::newRow("outcome not numeric") << crisp + "truth table name conditions A\n"
                                         << "study.lumbo:2: the variable name is not numeric.";
    QTest::newRow("condition twice") << crisp + "truth table Y conditions A B A\n"
                                     << "study.lumbo:2: A is chosen twice (as outcome or "
                                        "condition).";
    // The report of the lines before goes into the output as it is written;
    // the file must still not appear.
    QTest::newRow("refused after a report")
        << table + "delete and code\nstandard analyses\ntruth table Y conditions A GDP\n"
        << "study.lumbo:5: there is no variable named GDP";
    QTest::newRow("analyses before coding")
        << table + "standard analyses\n"
        << "study.lumbo:3: the truth table is not coded; run delete and code first.";
    QTest::newRow("coding without a table")
        << crisp + "delete and code\n"
        << "study.lumbo:2: there is no truth table for delete and code; run truth table first.";
    QTest::newRow("threshold not a number")
        << table + "delete and code consistency high\n"
        << "study.lumbo:3: \"high\" is not a number. Please give a number for the consistency "
           "threshold.";
    QTest::newRow("unknown chart answer") << table + "chart best\n"
                                          << "study.lumbo:3: chart takes first, all or minimal, "
                                             "not \"best\".";
    QTest::newRow("expectation of no condition")
        << table + "expect GDP present\n"
        << "study.lumbo:3: GDP is not a condition of the truth table.";
    QTest::newRow("unknown direction")
        << table + "expect A up\n"
        << "study.lumbo:3: expect gives \"up\" for A; the directions are present, absent and "
           "either.";
    const QString coded = table + "delete and code\n";
    const QString cyclic = "open \"" + fixture("cyclic.csv") +
                           "\"\ntruth table Y conditions A B C\ndelete and code\n";
    QTest::newRow("chart primes without primes")
        << table + "chart primes\n"
        << "study.lumbo:3: chart primes takes the positions of the primes ticked, or minimal.";
    QTest::newRow("chart primes not a position")
        << table + "chart primes 1 0\n"
        << "study.lumbo:3: chart primes takes positions in the chart from 1, not \"0\".";
    QTest::newRow("chart primes beyond the chart")
        << cyclic + "chart primes 1 9\nstandard analyses\n"
        << "study.lumbo:5: chart primes names prime 9, but the chart of the complex solution "
           "has 6 primes.";
    QTest::newRow("chart primes leaving a column")
        << cyclic + "chart primes 1\nstandard analyses\n"
        << "study.lumbo:5: the primes of chart primes leave a column of the chart of the complex "
           "solution uncovered.";
    QTest::newRow("extended neither on nor off") << crisp + "extended yes\n"
                                                 << "study.lumbo:2: extended takes on or off.";
    QTest::newRow("standard analyses with more")
        << coded + "standard analyses now\n"
        << "study.lumbo:4: standard analyses takes nothing after it but exclude and the "
           "remainders to exclude.";
    // An exclude with nothing after it gets the same message as any other unexpected word.
    QTest::newRow("exclude nothing")
        << coded + "standard analyses exclude\n"
        << "study.lumbo:4: standard analyses takes nothing after it but exclude and the "
           "remainders to exclude.";
    // "11" has two characters for three conditions and is no product of A, B and C, so it fits
    // neither form that exclude takes.
    QTest::newRow("exclude no configuration")
        << coded + "standard analyses exclude 11 GDP\n"
        << "study.lumbo:4: exclude names \"11\", which is neither a product of the chosen "
           "conditions (A, B, C) nor a string of 3 0, 1 or -.";
    QTest::newRow("exclude a condition both ways")
        << coded + "standard analyses exclude A*~A\n"
        << "study.lumbo:4: exclude names \"A*~A\", which holds A both present and absent.";
    // 110 is the row A*B*~C. It holds cases, so it cannot be excluded even when contradictory
    // assumptions are excluded as well.
    QTest::newRow("exclude a row with cases")
        << coded + "standard analyses exclude contradictory 110\n"
        << "study.lumbo:4: exclude names A*B*~C, a row of the truth table; only remainders can "
           "be excluded.";
    const QString induction = "open \"" + fixture("induction.csv") +
                              "\"\nanalytic induction Y >= 0.5 conditions A present B either\n";
    // These rows share one shape, so they sit in an array of name, script and message and are all
    // added by the loop below.
    const struct {
        const char* name;
        QString script;
        QString message;
    } table_steps[] = {
        {"code without a table", crisp + "code 101 1\n",
         "study.lumbo:2: there is no truth table for code; run truth table first."},
        {"code without its text", table + "code 101\n",
         "study.lumbo:3: code takes a row as a 0/1 string of the conditions and the code typed "
         "for it."},
        {"code of no row", table + "code 10 1\n",
         "study.lumbo:3: code names a row by a 0/1 string of the 3 conditions, not \"10\"."},
        {"code of a deleted row", coded + "code 111 1\n",
         "study.lumbo:4: the truth table has no row 111 left."},
        {"code emptied", coded + "code 110 \"\"\nstandard analyses\n",
         "study.lumbo:5: the truth table is not coded; run delete and code first."},
        {"cell without a table", crisp + "cell 101 number 2\n",
         "study.lumbo:2: there is no truth table for cell; run truth table first."},
        {"cell without its text", table + "cell 101 number\n",
         "study.lumbo:3: cell takes a row as a 0/1 string of the conditions, the cell (a "
         "condition, number, raw or pri) and the text typed into it."},
        {"cell of no column", table + "cell 101 GDP 2\n",
         "study.lumbo:3: cell names no cell \"GDP\"; the cells are the conditions, number, raw "
         "and pri."},
        {"cell of no row", table + "cell 1011 A 1\n",
         "study.lumbo:3: cell names a row by a 0/1 string of the 3 conditions, not \"1011\"."},
        {"delete row without a table", crisp + "delete row 000\n",
         "study.lumbo:2: there is no truth table for delete row; run truth table first."},
        {"delete row of nothing", table + "delete row\n",
         "study.lumbo:3: delete row takes the rows to delete as 0/1 strings of the conditions."},
        {"delete row not a row", table + "delete row 000 1x0\n",
         "study.lumbo:3: delete row names a row by a 0/1 string of the 3 conditions, not "
         "\"1x0\"."},
        {"delete row twice", table + "delete row 000 000\n",
         "study.lumbo:3: the truth table has no row 000 left."},
        {"reset without a table", crisp + "reset truth table\n",
         "study.lumbo:2: there is no truth table for reset truth table; run truth table first."},
        {"reset with more", table + "reset truth table now\n",
         "study.lumbo:3: reset truth table takes nothing after it."},
        {"specify without a table", crisp + "specify analysis\n",
         "study.lumbo:2: there is no truth table for specify analysis; run truth table first."},
        {"specify a kind alone", coded + "specify analysis positive\n",
         "study.lumbo:4: specify analysis takes pairs of a kind of row (positive, negative, "
         "dontcare, remainders) and true, false or dontcare."},
        {"specify no kind", coded + "specify analysis contradictions true\n",
         "study.lumbo:4: specify analysis has no kind of row \"contradictions\"; the kinds are "
         "positive, negative, dontcare and remainders."},
        {"specify no role", coded + "specify analysis remainders maybe\n",
         "study.lumbo:4: specify analysis gives \"maybe\" for remainders; the choices are true, "
         "false and dontcare."},
        {"run induction with more", induction + "run induction now\n",
         "study.lumbo:3: run induction takes nothing after it."},
        {"run induction of a row of dashes",
         induction + "cell 11 A -\ncell 11 B -\nrun induction\n",
         "study.lumbo:5: Row with only dashes not allowed."},
        {"specify analysis after induction", induction + "specify analysis\n",
         "study.lumbo:3: the table of analytic induction is run by run induction; specify "
         "analysis needs a truth table line first."},
        {"specify chart primes beyond the chart", cyclic + "chart primes 7\nspecify analysis\n",
         "study.lumbo:5: chart primes names prime 7, but the chart of the truth table solution "
         "has 6 primes."},
    };
    // newRow takes the row name as a C string, which the array's const char* member supplies
    // directly.
    for (const auto& step : table_steps)
        QTest::newRow(step.name) << step.script << step.message;

    // What stopped a script without a word, or ended the program.
    QTest::newRow("NUL byte")
        << crisp + "compute Z = A" + QChar(0) + "\ntruth table Y conditions A B C\n"
        << "study.lumbo:2: the line holds a NUL byte; a script is plain text.";
    QTest::newRow("sheet beyond its size")
        << QString("add cases 1000000\n").repeated(11)
        << "study.lumbo:11: add cases would make the sheet 11000000 cases long; a sheet holds at "
           "most 10000000 cases.";
    // "Math.max(1" has 10 characters, the repeats add 2000000 and the closing bracket 1, which
    // makes the 2000011 the message names.
    const QString wide = "Math.max(1" + QString(",1").repeated(1000000) + ")";
    QTest::newRow("expression of 2 MB")
        << crisp + "compute Z = " + wide + "\n"
        << "study.lumbo:2: The expression is 2000011 characters long; Compute takes expressions "
           "of at most 10000 characters.";
    // "[1" gives 2 characters, the repeats 2000000 and "].length > 0" another 12, which makes the
    // 2000014 of the message.
    const QString list = "[1" + QString(",1").repeated(1000000) + "].length > 0";
    QTest::newRow("condition of 2 MB")
        << crisp + "select if " + list + "\n"
        << "study.lumbo:2: The condition is 2000014 characters long; Select If takes conditions "
           "of at most 10000 characters.";
    // The expression asks for a string of 2^30 characters, and the refusal says the sheet is left
    // unchanged.
    QTest::newRow("expression beyond memory")
        << crisp + "compute Z = \"x\".repeat(Math.pow(2,30)).length\n"
        << "study.lumbo:2: The expression needs more memory than there is, so nothing was "
           "computed.";
    // The same request as a Select If condition leaves the selection as it was rather than cutting
    // the sheet.
    QTest::newRow("condition beyond memory")
        << crisp + "select if \"x\".repeat(Math.pow(2,30)).length > 0\n"
        << "study.lumbo:2: The condition needs more memory than there is, so the selection is "
           "as it was.";
    // The function loops forever, so only the 10-second limit of a Compute stops it. The message
    // explains how that limit is worked out.
    QTest::newRow("expression that never ends")
        << crisp + "compute Z = (function(){while(true){}})()\n"
        << "study.lumbo:2: The expression did not finish within 10 seconds, the time limit of a "
           "Compute (10 seconds, and 1 more for every 10,000 values it computes), so nothing was "
           "computed. It may hold a loop that never ends.";
    // Function builds the endless loop from a string, so the Select If limit is reached by a loop
    // written in a different way.
    QTest::newRow("condition that never ends")
        << crisp + "select if Function(\"for(;;){}\")()\n"
        << "study.lumbo:2: The condition did not finish within 10 seconds, the time limit of a "
           "Select If (10 seconds, and 1 more for every 10,000 cases), so the selection is as it "
           "was. It may hold a loop that never ends.";
}

// Runs once per row of run_refusals_data with the script text and the full message expected on
// standard error.
void TestCommandLine::run_refusals() {
    QFETCH(QString, script);
    QFETCH(QString, message);
    QVERIFY_SCRIPT_REFUSED(script, message);
}

// A script refused after its save lines ran leaves every file as it was:
// one that existed holds its old bytes, one it made is gone.
void TestCommandLine::refused_script_keeps_files_it_saved() {
    QTemporaryDir dir;
    // crisp.csv is copied beside the script so that "open crisp.csv" finds it by its bare name.
    QVERIFY(QFile::copy(fixture("crisp.csv"), dir.filePath("crisp.csv")));
    // old is the content kept.csv must still hold after the refused run, byte for byte.
    const QByteArray old = "name,Q\nk,1\n";
    {
        QFile kept(dir.filePath("kept.csv"));
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write(old);
    }
    // Lines: 1 open, 2 save kept, 3 compute, 4 save kept again, 5 save made, 6 the refused truth
    // table. Both saves of kept.csv and the new made.csv have to be undone.
    QVERIFY(write_text(dir.filePath("study.lumbo"),
                       "open crisp.csv\nsave kept.csv\ncompute Z = A * B\nsave kept.csv\n"
                       "save made.csv\ntruth table Y conditions A GDP\n"));
    const Run run = lumbo({"run", dir.filePath("study.lumbo")});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.err, dir.filePath("study.lumbo") + ":6: there is no variable named GDP\n");
    QCOMPARE(file_bytes(dir.filePath("kept.csv")), old);
    QVERIFY(!QFile::exists(dir.filePath("made.csv")));

    // The same script without the refused line writes both.
    QVERIFY(write_text(dir.filePath("study.lumbo"),
                       "open crisp.csv\nsave kept.csv\ncompute Z = A * B\nsave kept.csv\n"
                       "save made.csv\n"));
    QCOMPARE(lumbo({"run", dir.filePath("study.lumbo")}).status, 0);
    // After compute, kept.csv holds the sheet with Z added. The saved header quotes every variable
    // name.
    QVERIFY(file_bytes(dir.filePath("kept.csv")).startsWith("\"name\",\"A\",\"B\",\"C\",\"Y\",\"Z\"\n"));
    QVERIFY(QFile::exists(dir.filePath("made.csv")));
}

// The file a save line replaced comes back whole after a refused line, of
// whatever size and whoever may read it, and so does its mode; no copy is
// left beside it. The file of 2 GiB is sparse: it takes no room on disk.
void TestCommandLine::refused_script_puts_back_any_file_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("message");
    // Write-only means even the owner cannot read the file back until the permissions are changed.
    const int write_only = QFileDevice::WriteOwner;
    // In Qt's flags this is 0x4000 | 0x2000 | 0x0040, or 0x6040: owner reads and writes, and the
    // group reads.
    const int usual = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    // The size is 2^31 + 10 = 2147483658 bytes, above the largest signed 32-bit value, 2147483647.
    QTest::newRow("2 GiB, refused line")
        << (qint64(1) << 31) + 10 << usual << "truth table Y conditions A GDP"
        << "there is no variable named GDP";
    // A 20-byte file that cannot be read, with a refusal from the script engine instead of the
    // script reader.
    QTest::newRow("write-only, engine out of memory")
        << qint64(20) << write_only << "compute W = \"x\".repeat(Math.pow(2,30)).length"
        << "The expression needs more memory than there is, so nothing was computed.";
}

void TestCommandLine::refused_script_puts_back_any_file() {
    QFETCH(qint64, size);
    QFETCH(int, permissions);
    QFETCH(QString, refused);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(fixture("crisp.csv"), dir.filePath("crisp.csv")));
    const QString kept = dir.filePath("kept.csv");
    const QByteArray end = "last bytes";
    {
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize fills the file with zeros up to size minus the 10 end bytes. For the 20-byte row
        // that is 10 zeros followed by "last bytes".
        QVERIFY(file.resize(size - end.size()));
        QVERIFY(file.seek(size - end.size()));
        QCOMPARE(file.write(end), qint64(end.size()));
    }
    // The row's permissions are set only after the content is written, so the write-only mode
    // never blocks the test's own writing.
    QVERIFY(QFile::setPermissions(kept, QFileDevice::Permissions(permissions)));
    QVERIFY(write_text(dir.filePath("study.lumbo"),
                       "open crisp.csv\nsave kept.csv\ncompute Z = A * B\nsave kept.csv\n" +
                           refused + "\n"));
    // The listing includes hidden files, so any copy or temporary file left beside kept.csv would
    // change it.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    const Run run = lumbo({"run", dir.filePath("study.lumbo")});
    QCOMPARE(run.err, dir.filePath("study.lumbo") + ":5: " + message + "\n");
    QCOMPARE(run.status, 1);
    // The size alone would miss a file cut short and padded back, which is why the last bytes are
    // also read below.
    QCOMPARE(QFileInfo(kept).size(), size);
    // Owner, group and others: the bits of the user running the test
    // depend on who that is.
    const int mode = 0x7077;
    // With the mask the row's value must come back exactly. For the usual row that is 0x6040,
    // while the user bits are left out of the comparison.
    QCOMPARE(int(QFile::permissions(kept)) & mode, permissions);
    // The mode is widened after its check so that the test can read back the write-only file.
    QVERIFY(QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QFile file(kept);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(size - end.size()));
    QCOMPARE(file.readAll(), end);
    file.close();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);

    // Run to its end, the script leaves its save and nothing beside it.
    QVERIFY(write_text(dir.filePath("study.lumbo"), "open crisp.csv\nsave kept.csv\n"));
    QCOMPARE(lumbo({"run", dir.filePath("study.lumbo")}).status, 0);
    QVERIFY(file_bytes(kept).startsWith("\"name\",\"A\",\"B\",\"C\",\"Y\"\n"));
    // kept.csv already existed, so a run that succeeds leaves the same listing of names as before.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
}

// lumbo run refuses a command line it cannot take whole, in one sentence.
void TestCommandLine::run_usage_refusals_data() {
    // These cases concern the arguments after the script name. The script itself is valid.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("output twice") << QStringList{"--output", "a.txt", "--output", "b.txt"}
                                  << "lumbo run: option --output is given twice.\n";
    QTest::newRow("output without its file")
        << QStringList{"--output"} << "lumbo run: Missing value after '--output'.\n";
}

void TestCommandLine::run_usage_refusals() {
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The script only opens data, so any refusal comes from the command line rather than from a
    // script line.
    QVERIFY(write_text(dir.filePath("study.lumbo"), "open \"" + fixture("crisp.csv") + "\"\n"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY there is no X display, so lumbo run has to work without a windowing session.
    env.remove("DISPLAY");
    p.setProcessEnvironment(env);
    // The working directory is the temporary folder, so the relative a.txt and b.txt would appear
    // there if written.
    p.setWorkingDirectory(dir.path());
    p.start(LUMBO_BINARY, QStringList{"run", "study.lumbo"} + args);
    // waitForFinished returns false after 60 seconds, which fails the test rather than hanging it.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(QString::fromUtf8(p.readAllStandardError()), message);
    // Usage errors end with status 2, unlike the status 1 of a refused script line.
    QCOMPARE(p.exitCode(), 2);
    QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()), QString());
    // Neither output file may appear, not even the first --output of the pair.
    QVERIFY(!QFile::exists(dir.filePath("a.txt")));
    QVERIFY(!QFile::exists(dir.filePath("b.txt")));
}

// The cyclic chart has two covers of three primes; every section of the
// report is the desktop's section for that cover. Both pairs of complex and
// parsimonious solution give the same configurations, so the intermediate
// solutions are those of one chart.
void TestCommandLine::minimal_lists_every_cover() {
    // Minimal answers every chart with every minimal cover. The cyclic data give two per chart, so
    // each solution appears twice.
    const Choices c{"cyclic.csv", "Y", {"A", "B", "C"}, "name", {1, 1, 1}, "", "", Minimal};
    const Run run = lumbo(command_line(c));
    QCOMPARE(run.status, 0);
    const QStringList parts = sections(run.out);
    // Lines starting "from " are gathered too. The expected list has none of them, which shows the
    // sections hold no such line.
    QStringList headings;
    for (const QString& part : parts)
        for (const QString& line : part.split('\n'))
            if (line.startsWith("--- ") || line.startsWith("from "))
                headings << line;
    // The headings run solution by solution, each with both covers, so section 2s + k belongs to
    // solution s and cover k.
    QCOMPARE(headings, (QStringList{"--- COMPLEX SOLUTION 1 OF 2 ---",
                                    "--- COMPLEX SOLUTION 2 OF 2 ---",
                                    "--- PARSIMONIOUS SOLUTION 1 OF 2 ---",
                                    "--- PARSIMONIOUS SOLUTION 2 OF 2 ---",
                                    "--- INTERMEDIATE SOLUTION 1 OF 2 ---",
                                    "--- INTERMEDIATE SOLUTION 2 OF 2 ---"}));
    // Section k of each solution, as the desktop writes it when every chart
    // is answered with the k-th minimal cover.
    for (int k = 0; k < 2; ++k) {
        // desktop_report with pick k answers every chart with its k-th minimal cover, giving one
        // section per solution.
        const QStringList desktop = sections(desktop_report(c, k));
        QCOMPARE(desktop.size(), 3);
        const char* names[] = {"COMPLEX", "PARSIMONIOUS", "INTERMEDIATE"};
        for (int s = 0; s < 3; ++s) {
            QString expected = desktop[s];
            // The desktop heading has no count, so "1 OF 2" or "2 OF 2" is put into it before
            // comparing.
            expected.replace(QString("--- %1 SOLUTION ---").arg(names[s]),
                             QString("--- %1 SOLUTION %2 OF 2 ---").arg(names[s]).arg(k + 1));
            // Example: s = 1 (parsimonious) and k = 1 pick parts[3], the "PARSIMONIOUS SOLUTION 2
            // OF 2" section.
            QCOMPARE_TEXT(parts[2 * s + k], expected);
        }
    }
}

// The parsimonious chart of this table has more than 1,000 covers with the
// fewest primes, of which 120 have the fewest literals: the extended report
// counts the minimal solutions, which --chart minimal lists.
void TestCommandLine::model_ambiguity_counts_minimal_solutions() {
    const QStringList base{"analyze", fixture("ambiguity.csv"), "--outcome", "Y",
                           "--conditions", "X0,X1,X2,X3,X4,X5,X6"};
    // The copy of base gets --extended, so base stays free for the --chart minimal run below.
    const Run extended = lumbo(QStringList(base) << "--extended");
    QCOMPARE(extended.status, 0);
    const QStringList lines = extended.out.split('\n');
    // indexOf returns -1 when the heading is missing, and the QVERIFY then stops the test before
    // value() is read.
    const int heading = lines.indexOf("--- PARSIMONIOUS SOLUTION ---");
    QVERIFY(heading >= 0);
    // The ambiguity line comes right under the heading. value() yields an empty text past the end
    // instead of failing.
    QCOMPARE(lines.value(heading + 1), QString("model ambiguity: 120 minimal solutions"));
    // Only one such line appears in the whole report, so no other section is said to be tied.
    QCOMPARE(extended.out.count("model ambiguity:"), 1);

    const Run minimal = lumbo(QStringList(base) << "--chart" << "minimal");
    QCOMPARE(minimal.status, 0);
    // MultilineOption lets ^ and $ match at each line, so each of the 120 headings counts once.
    QCOMPARE(minimal.out.count(QRegularExpression("^--- PARSIMONIOUS SOLUTION \\d+ OF 120 ---$",
                                                  QRegularExpression::MultilineOption)),
             120);
}

// The terms of the first parsimonious solution of a report.
static QStringList parsimonious_terms(const QString& report) {
    // Terms are the first words of the lines between the dashed rule under the heading and the
    // "solution coverage" line.
    QStringList terms;
    const QStringList lines = report.split('\n');
    // A missing heading gives -1. The while loop then does nothing, ++i makes it 0, and i > 0
    // stops the for loop, so the result is empty.
    int i = lines.indexOf("--- PARSIMONIOUS SOLUTION ---");
    while (i >= 0 && i < lines.size() && !lines[i].trimmed().startsWith("----------"))
        ++i;
    for (++i; i > 0 && i < lines.size() && !lines[i].startsWith("solution coverage"); ++i)
        terms << lines[i].section(' ', 0, 0);
    return terms;
}

// The line of a report that begins with `start`, or an empty text.
static QString line_starting(const QString& report, const QString& start) {
    // Only the first matching line is returned, and the empty text means none starts that way.
    for (const QString& line : report.split('\n'))
        if (line.startsWith(start))
            return line;
    return QString();
}

// The Lipset data (fuzzy sets, 18 countries) at consistency 0.8, as
// published: the parsimonious solution of SURV, and with the contradictory
// simplifying assumptions (8 remainders both outcomes' parsimonious
// solutions use) excluded.
void TestCommandLine::lipset_reference_figures_data() {
    // Each row gives extra options, the expected parsimonious terms, and a line that must begin
    // some line of the report, or empty for none.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("line");
    QTest::newRow("parsimonious") << QStringList{} << QStringList{"DEV*~IND", "URB*STB"}
                                  << QString();
    // The contradictory assumptions are counted only once both outcomes have been minimised in the
    // extended report.
    QTest::newRow("contradictory assumptions")
        << QStringList{"--extended", "--both-outcomes"} << QStringList{"DEV*~IND", "URB*STB"}
        << "contradictory simplifying assumptions: 8";
    // Excluding the contradictory remainders makes the two terms longer: STB is added to DEV*~IND
    // and DEV to URB*STB.
    QTest::newRow("excluding them")
        << QStringList{"--exclude-csa"} << QStringList{"DEV*URB*STB", "DEV*~IND*STB"}
        << QString();
    QTest::newRow("excluding them, extended")
        << QStringList{"--exclude-csa", "--extended"}
        << QStringList{"DEV*URB*STB", "DEV*~IND*STB"} << "excluded remainders: 8";
    // The contradictions are those of the standard solutions: excluding them
    // does not make the list of the negation's report empty.
    QTest::newRow("excluding them, both outcomes")
        << QStringList{"--exclude-csa", "--extended", "--both-outcomes"}
        << QStringList{"DEV*URB*STB", "DEV*~IND*STB"} << "contradictory simplifying assumptions: 8";
}

void TestCommandLine::lipset_reference_figures() {
    QFETCH(QStringList, options);
    QFETCH(QStringList, terms);
    QFETCH(QString, line);
    // The options of the row are appended after the fixed ones, with consistency 0.8 for every
    // row.
    const Run run = lumbo(QStringList{"analyze", fixture("lipset_fuzzy.csv"), "--outcome", "SURV",
                                      "--conditions", "DEV,URB,LIT,IND,STB", "--cons", "0.8"}
                          << options);
    // Standard error must be empty: these data leave no case out and cause no warning.
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    QStringList found = parsimonious_terms(run.out);
    // Both lists are sorted, so the order of the terms in the report is not part of the check.
    std::sort(found.begin(), found.end());
    std::sort(terms.begin(), terms.end());
    QCOMPARE(found, terms);
    if (!line.isEmpty())
        QVERIFY2(!line_starting(run.out, line).isEmpty(), qPrintable(run.out));
}

// Every configuration is coded 1 once the remainders join in: the
// parsimonious minimisation ends before a chart, and its section carries
// none of the complex chart's model ambiguity.
void TestCommandLine::sections_of_no_chart_carry_no_ambiguity() {
    // Extended reports are needed here, since only they carry the model ambiguity line.
    const Run run = lumbo({"analyze", fixture("covers_all.csv"), "--outcome", "Y", "--conditions",
                           "A,B,C", "--extended"});
    QCOMPARE(run.status, 0);
    // The complex section does have a tied chart, with two minimal solutions, right under its
    // heading.
    QVERIFY2(run.out.contains("--- COMPLEX SOLUTION ---\nmodel ambiguity: 2 minimal solutions\n"),
             qPrintable(run.out));
    QVERIFY(run.out.contains("The 1 Matrix Contains All Configurations"));
    // The parsimonious section goes straight from its heading to the frequency cutoff line, with
    // no ambiguity line between.
    QVERIFY2(run.out.contains("--- PARSIMONIOUS SOLUTION ---\nfrequency cutoff: 1\n"),
             qPrintable(run.out));
}

// After a case left out for a missing value, the negated outcome's report
// lists its cases under their own labels, as --negate-outcome does.
void TestCommandLine::negated_outcome_keeps_case_labels() {
    const QStringList args{"analyze", fixture("missing_labels.csv"), "--outcome", "Y",
                           "--conditions", "A,B", "--case-id", "id"};
    // Both runs get the same base arguments from a copy of args, one asking for both outcomes and
    // the other for the negation alone.
    const Run both = lumbo(QStringList(args) << "--both-outcomes");
    const Run negated = lumbo(QStringList(args) << "--negate-outcome");
    QCOMPARE(both.status, 0);
    QCOMPARE(negated.status, 0);
    // The labels p4 and p5 must appear in the negation's report as this exact text, including the
    // line break between them.
    QVERIFY2(negated.out.contains("~A: p4 (1,1), \n  p5 (1,1)\n"), qPrintable(negated.out));
    // The first three sections of the both-outcomes report belong to Y. Those from index 3 on must
    // equal the negated run's sections.
    QCOMPARE_TEXT(sections(both.out).mid(3).join(QString()), sections(negated.out).join(QString()));
}

// The outcome's parsimonious chart is tied: the remainders of all its
// minimal solutions count, and its section says so under the cutoffs.
void TestCommandLine::tied_chart_behind_an_exclusion_is_said() {
    const QStringList args{"analyze", fixture("csa_tie.csv"), "--outcome", "Y", "--conditions",
                           "A,B,C,D"};
    // The note names the outcome Y and ends the line, and the check below looks for it right after
    // the consistency cutoff.
    const QString note = "note: the parsimonious solution of Y is not unique; the remainders any "
                         "of its minimal solutions uses count as its simplifying assumptions\n";
    const Run excluding = lumbo(QStringList(args) << "--exclude-csa");
    QCOMPARE(excluding.status, 0);
    const QStringList parts = sections(excluding.out);
    // Three sections: complex, parsimonious and intermediate. Only parts[1], the parsimonious one,
    // may carry the note.
    QCOMPARE(parts.size(), 3);
    QVERIFY2(parts[1].contains("consistency cutoff: 1\n" + note), qPrintable(parts[1]));
    QVERIFY(!parts[0].contains("note:") && !parts[2].contains("note:"));
    // Without --exclude-csa the same data give no note anywhere.
    QVERIFY(!lumbo(args).out.contains("note:"));
}

// The desktop's session has minimised ~SURV and SURV; a script run in it
// that minimises SURV alone knows nothing of them, as lumbo run does not.
void TestCommandLine::run_script_is_a_session_of_its_own() {
    const QStringList lipset{"DEV", "URB", "LIT", "IND", "STB"};
    // The choices use ~SURV and extended reports. Only the file and conditions are read again for
    // the script below.
    const Choices c{"lipset_fuzzy.csv", "~SURV", lipset, "", {}, "", "", First, "", true};
    MainWindow mw;
    mw.findChild<QAction*>("actionExtended_Reports")->setChecked(true);
    open_data(mw, fixture(c.file));
    // ~SURV first, then SURV, in one window, so the desktop session knows contradictions from both
    // outcomes.
    desktop_run(mw, c, "~SURV", 0);
    desktop_run(mw, c, "SURV", 0);
    const QString before = mw.findChild<QPlainTextEdit*>("results")->toPlainText();
    // This line shows the desktop did report contradictions, so their absence from the script's
    // output is significant.
    QVERIFY(before.contains("contradictory simplifying assumptions: "));

    QTemporaryDir dir;
    const QString script = dir.filePath("study.lumbo");
    // The script minimises only SURV, with extended reports on, and never the negated outcome.
    QVERIFY(write_text(script, "open \"" + fixture(c.file) +
                                   "\"\nextended on\ntruth table SURV conditions " +
                                   lipset.join(' ') + "\ndelete and code\nstandard analyses\n"));
    const QString alone = run_script(script, dir.filePath("out.txt"));
    QVERIFY(!alone.isEmpty());
    QVERIFY(!alone.contains("contradictory simplifying assumptions"));
    // Two answers are queued in the order the dialogs come: first the file chooser, then the box
    // about unsaved results.
    modal::answer(modal::choose_file(script));
    modal::answer(modal::press_button(QMessageBox::Discard)); // the results need no saving
    mw.findChild<QAction*>("actionRun_Script")->trigger();
    QVERIFY(modal::wait_done());
    // Only what the script appended to the pane is compared, by cutting off the text that was
    // there before.
    QCOMPARE_TEXT(mw.findChild<QPlainTextEdit*>("results")->toPlainText().mid(before.size()), alone);
}

// lumbo-cli links none of the desktop's libraries and answers as lumbo does.
void TestCommandLine::headless_program() {
    // ldd lists the shared libraries the program loads, so their names can be searched in its
    // output.
    const Run libraries = run_process("ldd", {LUMBO_CLI_BINARY});
    QCOMPARE(libraries.status, 0);
    QVERIFY(libraries.out.contains("libQt5Core"));
    // Widgets, Gui and WebEngine must all be absent, and the failure message names the one found.
    for (const char* library : {"libQt5Widgets", "libQt5Gui", "libQt5WebEngine"})
        QVERIFY2(!libraries.out.contains(library), library);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without DISPLAY the headless program gets no display, as on a server.
    env.remove("DISPLAY");
    const QStringList analyze{"analyze", fixture("lipset_fuzzy.csv"), "--outcome", "SURV",
                              "--conditions", "DEV,URB,LIT,IND,STB", "--case-id", "case",
                              "--extended", "--both-outcomes"};
    const Run desktop = lumbo(analyze);
    const Run headless = run_process(LUMBO_CLI_BINARY, analyze, env);
    QCOMPARE(headless.status, 0);
    // Both programs must print the same report for the same arguments.
    QCOMPARE_TEXT(headless.out, desktop.out);

    QTemporaryDir dir;
    const QString script = dir.filePath("study.lumbo");
    // halves.csv leaves cases out, so the warnings on standard error are compared as well as the
    // report.
    QVERIFY(write_text(script, "open \"" + fixture("halves.csv") +
                                   "\"\ntruth table Y conditions A B\ndelete and code\n"
                                   "standard analyses\n"));
    const Run run = lumbo({"run", script});
    const Run headless_run = run_process(LUMBO_CLI_BINARY, {"run", script}, env);
    QCOMPARE(headless_run.status, 0);
    QCOMPARE(headless_run.err, run.err);
    QCOMPARE_TEXT(headless_run.out, run.out);

    // With no arguments at all the program shows its usage with status 2.
    const Run nothing = run_process(LUMBO_CLI_BINARY, {}, env);
    QCOMPARE(nothing.status, 2);
    QVERIFY(nothing.err.startsWith("lumbo-cli runs lumbo's commands without the desktop"));
}

void TestCommandLine::report_into_a_file() {
    QTemporaryDir dir;
    const QString out = dir.filePath("report.txt");
    const Choices c{"crisp.csv", "Y", {"A", "B", "C"}, "name", {1, 1, 1}, "", "", First};
    const Run to_stdout = lumbo(command_line(c));
    // With --output nothing goes to standard output, and the file holds what the first run
    // printed.
    const Run to_file = lumbo(command_line(c) << "--output" << out);
    QCOMPARE(to_file.status, 0);
    QCOMPARE(to_file.out, QString());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), to_stdout.out);
}

void TestCommandLine::refusals_data() {
    QTest::addColumn<QStringList>("args");
    // Status 1 is for data the program refuses, status 2 for an unusable command line, which is
    // followed by the "see lumbo --help" line.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    const QString crisp = fixture("crisp.csv");
    const QStringList base{"--outcome", "Y", "--conditions", "A,B,C"};
    // The file name is checked by its extension, whether or not such a file exists.
    QTest::newRow("unsupported file type")
        << (QStringList{"analyze", fixture("crisp.xls")} << base) << 1
        << "lumbo analyze: cannot read \"" + fixture("crisp.xls") +
               "\": the file type is not supported. Data files must end in .csv, .dat, .txt, .sav, "
               ".zsav, .por or .dta.\n";
    QTest::newRow("no such file")
        << (QStringList{"analyze", fixture("absent.csv")} << base) << 1
        << "lumbo analyze: cannot read \"" + fixture("absent.csv") + "\": no such file.\n";
    // The refusal lists the file's variables, so the user can see which name was meant.
    QTest::newRow("unknown condition")
        << QStringList{"analyze", crisp, "--outcome", "Y", "--conditions", "A,Q"} << 1
        << "lumbo analyze: unknown variable \"Q\" (condition). The variables are: name, A, B, C, "
           "Y.\n";
    // Solution terms find conditions without regard to letter case.
    QTest::newRow("conditions differing only in letter case")
        << QStringList{"analyze", fixture("lettercase.csv"), "--outcome", "Y", "--conditions",
                       "lit,B,LIT"}
        << 1
        << "lumbo analyze: Conditions lit and LIT differ only in letter case; rename one of "
           "them.\n";
    QTest::newRow("unknown outcome")
        << QStringList{"analyze", crisp, "--outcome", "Z", "--conditions", "A,B"} << 1
        << "lumbo analyze: unknown variable \"Z\" (outcome). The variables are: name, A, B, C, "
           "Y.\n";
    QTest::newRow("outcome not numeric")
        << QStringList{"analyze", crisp, "--outcome", "name", "--conditions", "A,B"} << 1
        << "lumbo analyze: the outcome variable \"name\" is not numeric.\n";
    // Leaving out --outcome is a usage error, so the message is followed by the line pointing to
    // --help.
    QTest::newRow("no outcome") << QStringList{"analyze", crisp, "--conditions", "A,B"} << 2
                                << "lumbo analyze: no outcome given (--outcome NAME).\n"
                                   "lumbo analyze: see lumbo --help.\n";
    QTest::newRow("frequency not a number")
        << (QStringList{"analyze", crisp} << base << "--freq" << "two") << 2
        << "lumbo analyze: \"two\" is not a number. Please give a number for --freq.\n"
           "lumbo analyze: see lumbo --help.\n";
    // The = form is used here too, and a comma as the decimal mark is not taken as a number.
    QTest::newRow("consistency not a number")
        << (QStringList{"analyze", crisp} << base << "--cons=0,8") << 2
        << "lumbo analyze: \"0,8\" is not a number. Please give a number for --cons.\n"
           "lumbo analyze: see lumbo --help.\n";
    QTest::newRow("PRI threshold not a number")
        << (QStringList{"analyze", crisp} << base << "--pri" << "high") << 2
        << "lumbo analyze: \"high\" is not a number. Please give a number for --pri.\n"
           "lumbo analyze: see lumbo --help.\n";
    // Status 2, but without the --help line. Y is the outcome and not among the chosen conditions
    // A, B, C.
    QTest::newRow("expectation of no chosen condition")
        << (QStringList{"analyze", crisp} << base << "--expect" << "A=present,Y=absent") << 2
        << "lumbo analyze: --expect names \"Y\", which is not a chosen condition (A, B, C).\n";
    QTest::newRow("unknown direction")
        << (QStringList{"analyze", crisp} << base << "--expect" << "B=up") << 2
        << "lumbo analyze: --expect gives \"up\" for B; the directions are present, absent and "
           "either.\n";
    QTest::newRow("prime cap of 0")
        << (QStringList{"analyze", crisp} << base << "--max-primes" << "0") << 2
        << "lumbo analyze: --max-primes takes a whole number of at least 1, not \"0\".\n"
           "lumbo analyze: see lumbo --help.\n";
    // "1e6" is a number but not written as a whole number, so it is refused like 0.
    QTest::newRow("prime cap not a count")
        << (QStringList{"analyze", crisp} << base << "--max-primes=1e6") << 2
        << "lumbo analyze: --max-primes takes a whole number of at least 1, not \"1e6\".\n"
           "lumbo analyze: see lumbo --help.\n";
    // Only the option's name appears in the refusal, without the "=red" after it.
    QTest::newRow("unknown option")
        << (QStringList{"analyze", crisp} << base << "--colour=red") << 2
        << "lumbo analyze: unknown option --colour.\n"
           "lumbo analyze: see lumbo --help.\n";
    QTest::newRow("unknown short option")
        << (QStringList{"analyze", crisp, "-q"} << base) << 2
        << "lumbo analyze: unknown option -q.\n"
           "lumbo analyze: see lumbo --help.\n";
    QTest::newRow("flag with a value")
        << (QStringList{"analyze", crisp, "--negate-outcome=yes"} << base) << 2
        << "lumbo analyze: option --negate-outcome takes no value.\n"
           "lumbo analyze: see lumbo --help.\n";
    // "--outcome=Y" and the "--outcome Y" in base are the same option given twice, whatever form
    // each takes.
    QTest::newRow("option given twice, once with =")
        << (QStringList{"analyze", crisp, "--outcome=Y"} << base) << 2
        << "lumbo analyze: option --outcome is given twice.\n"
           "lumbo analyze: see lumbo --help.\n";
    // The same file twice still counts as two data files, and both names are quoted.
    QTest::newRow("two data files")
        << (QStringList{"analyze", crisp, crisp} << base) << 2
        << "lumbo analyze: more than one data file given (\"" + crisp + "\", \"" + crisp +
               "\").\nlumbo analyze: see lumbo --help.\n";
    QTest::newRow("no data file") << (QStringList{"analyze"} << base) << 2
                                  << "lumbo analyze: no data file given.\n"
                                     "lumbo analyze: see lumbo --help.\n";
    // "--conditions=" with an empty value counts as no conditions given.
    QTest::newRow("no conditions, empty with =")
        << QStringList{"analyze", crisp, "--outcome", "Y", "--conditions="} << 2
        << "lumbo analyze: no conditions given (--conditions A,B,C).\n"
           "lumbo analyze: see lumbo --help.\n";
    // Memberships outside 0 to 1 (raw.csv: gdp 13 to 82, debt -0.5 to 1.5).
    QTest::newRow("raw condition")
        << QStringList{"analyze", fixture("raw.csv"), "--outcome", "y", "--conditions", "gdp,eu"}
        << 1
        << "lumbo analyze: gdp holds values from 13 to 82; calibrate it first (Variables > "
           "Compute, calibrate)\n";
    // Both refusals come in one message, outcome first, and only the first line carries the "lumbo
    // analyze: " prefix.
    QTest::newRow("raw outcome and condition")
        << QStringList{"analyze", fixture("raw.csv"), "--outcome", "debt", "--conditions",
                       "eu,gdp"}
        << 1
        << "lumbo analyze: debt holds values from -0.5 to 1.5; calibrate it first (Variables > "
           "Compute, calibrate)\ngdp holds values from 13 to 82; calibrate it first (Variables "
           "> Compute, calibrate)\n";
    QTest::newRow("unknown chart policy")
        << (QStringList{"analyze", crisp} << base << "--chart" << "best") << 2
        << "lumbo analyze: --chart takes first, all or minimal, not \"best\".\n"
           "lumbo analyze: see lumbo --help.\n";
}

void TestCommandLine::refusals() {
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString out = dir.filePath("report.txt");
    // args is the row's copy from QFETCH, so appending --output changes only this run.
    const Run run = lumbo(args << "--output" << out);
    QCOMPARE(run.err, message);
    QCOMPARE(run.status, status);
    QCOMPARE(run.out, QString());
    // A refused run must not create the output file at all, not even an empty one.
    QVERIFY(!QFile::exists(out));
}

void TestCommandLine::left_out_cases_are_warned_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("warnings");
    // halves.csv: k5 lacks A, k2 lacks C; k1 is at 0.5 in A and B, k2 in A,
    // k3 in B.
    const QString halves = fixture("halves.csv");
    // k5 is left out for its missing A. Of the other four, k1 and k2 are at 0.5 in A and k1 and k3
    // in B, which makes 3 cases with A 2 and B 2.
    QTest::newRow("missing and at 0.5")
        << QStringList{"analyze", halves, "--outcome", "Y", "--conditions", "A,B"}
        << "lumbo analyze: warning: 1 of 5 cases left out for missing values (A 1)\n"
           "lumbo analyze: warning: 3 cases at exactly 0.5 in a condition belong to no row "
           "(A 2, B 2)\n";
    // k5 lacks A and k2 lacks C, so 2 of 5 are left out. That leaves only k1 at 0.5 in A, and no
    // one at 0.5 in C.
    QTest::newRow("missing in two variables, one case at 0.5")
        << QStringList{"analyze", halves, "--outcome", "Y", "--conditions", "A,C"}
        << "lumbo analyze: warning: 2 of 5 cases left out for missing values (A 1, C 1)\n"
           "lumbo analyze: warning: 1 case at exactly 0.5 in A belongs to no row\n";
    // Only k2 lacks C and no case is at 0.5 in C, so the second warning is not written.
    QTest::newRow("only missing")
        << QStringList{"analyze", halves, "--outcome", "Y", "--conditions", "C"}
        << "lumbo analyze: warning: 1 of 5 cases left out for missing values (C 1)\n";
    // crisp.csv has no gaps and no 0.5, so standard error must stay empty.
    QTest::newRow("nothing left out")
        << QStringList{"analyze", fixture("crisp.csv"), "--outcome", "Y", "--conditions", "A,B,C"}
        << QString();
}

void TestCommandLine::left_out_cases_are_warned() {
    QFETCH(QStringList, args);
    QFETCH(QString, warnings);
    const Run run = lumbo(args);
    // The whole of standard error is compared, so the warnings must come in this order and without
    // any other line.
    QCOMPARE(run.err, warnings);
    // The analysis goes on: the report is written and the status is 0.
    QCOMPARE(run.status, 0);
    QVERIFY(run.out.contains("--- COMPLEX SOLUTION ---"));

    // The same study as a script warns of the same cases, naming the truth
    // table's line, and writes the same report.
    const QString script = "open \"" + args[1] + "\"\ntruth table " + args[3] + " conditions " +
                           args[5].split(',').join(' ') + "\ndelete and code\nstandard analyses\n";
    const ScriptRun study = run_script_in_folder(script);
    // Every "lumbo analyze: " prefix becomes "study.lumbo:2: ", the truth table's line in the
    // script.
    QCOMPARE(study.run.err, QString(warnings).replace("lumbo analyze: ", "study.lumbo:2: "));
    QCOMPARE(study.run.status, 0);
    QVERIFY(study.wrote_output);
}

// With a frequency threshold of at least 1 the table is built from the rows
// cases occupy and takes up to 30 conditions; below 1 every configuration
// takes part and the window's cap of 16 holds. A study script does the same:
// its truth table line takes up to 30 conditions, and delete and code then
// refuses a threshold below 1.
void TestCommandLine::too_many_conditions_data() {
    QTest::addColumn<int>("conditions");
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("script_refusal");
    QTest::newRow("17 at frequency 0.5")
        << 17 << "0.5" << "A truth table can have at most 16 causal conditions; 17 were chosen."
        << "study.lumbo:3: a frequency threshold below 1 keeps rows without cases, which a truth "
           "table of more than 16 conditions does not list; use frequency 1 or more.";
    QTest::newRow("31 at frequency 1")
        << 31 << "1" << "A truth table can have at most 30 causal conditions; 31 were chosen."
        << "study.lumbo:2: A truth table can have at most 30 causal conditions; 31 were chosen.";
    // Exactly 30 passes both, and the empty texts send the test down the accepted path.
    QTest::newRow("30 at frequency 1") << 30 << "1" << QString() << QString();
}

void TestCommandLine::too_many_conditions() {
    QFETCH(int, conditions);
    QFETCH(QString, freq);
    QFETCH(QString, refusal);
    QFETCH(QString, script_refusal);
    QTemporaryDir dir;
    const QString data = dir.filePath("wide.csv");
    // The two cases differ in every one of the conditions, and the names come back joined by
    // commas for --conditions.
    const QString names = write_two_cases(data, conditions);
    const QString out = dir.filePath("report.txt");
    const Run run = lumbo({"analyze", data, "--outcome", "Y", "--conditions", names, "--freq",
                           freq, "--output", out});
    // The script opens wide.csv by its bare name, which works because of the working directory set
    // below.
    QVERIFY(write_text(dir.filePath("study.lumbo"),
                       "open wide.csv\ntruth table Y conditions " + QString(names).replace(',', ' ') +
                           "\ndelete and code frequency " + freq + "\nstandard analyses\n"));
    QProcess script;
    script.setWorkingDirectory(dir.path());
    // script.txt is relative and lands in the temporary folder beside the data.
    script.start(LUMBO_BINARY, {"run", "study.lumbo", "--output", "script.txt"});
    QVERIFY(script.waitForFinished(60000));
    if (refusal.isEmpty()) {
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(report.readAll());
        // The one case coded 1 is told apart from the one coded 0 by any
        // single condition: thirty one-literal primes, the complex solution
        // the case's own configuration.
        QVERIFY(text.contains("--- PARSIMONIOUS SOLUTION ---"));
        // The case coded 1 reads 0, 1, 0, 1 and so on, so its configuration starts ~X0*X1*~X2*X3.
        QVERIFY(text.contains("~X0*X1*~X2*X3"));
        QCOMPARE(script.exitCode(), 0);
        // The script's report must equal the command line's report byte for byte.
        QCOMPARE(QString::fromUtf8(file_bytes(dir.filePath("script.txt"))), text);
        return;
    }
    // The script's refusal is checked first, then the command line's, and neither may leave an
    // output file.
    QCOMPARE(QString::fromUtf8(script.readAllStandardError()), script_refusal + "\n");
    QCOMPARE(script.exitCode(), 1);
    QVERIFY(!QFile::exists(dir.filePath("script.txt")));
    QCOMPARE(run.err, "lumbo analyze: " + refusal + "\n");
    QCOMPARE(run.status, 1);
    QVERIFY(!QFile::exists(out));
}

// The 30-condition table of two cases has thirty one-literal primes in its
// parsimonious solution: a cap below that stops the run with no report.
void TestCommandLine::prime_cap_data() {
    QTest::addColumn<QString>("cap");
    QTest::addColumn<QString>("refusal");
    // A cap equal to the number of primes, 30, is allowed, and the report is written.
    QTest::newRow("at the count") << "30" << QString();
    QTest::newRow("below the count")
        << "29"
        << "lumbo analyze: too many prime implicants: a minimisation stopped at 29 "
           "(--max-primes). Please use fewer conditions.\n";
}

void TestCommandLine::prime_cap() {
    QFETCH(QString, cap);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString data = dir.filePath("wide.csv");
    // Thirty conditions give the thirty one-literal primes that the caps here are measured
    // against.
    const QString names = write_two_cases(data, 30);
    // A report of an earlier run stays whole when this one stops half-way.
    const QString out = dir.filePath("report.txt");
    // The earlier report is in the output file before the run starts.
    QVERIFY(write_text(out, "an earlier report\n"));
    const Run run = lumbo({"analyze", data, "--outcome", "Y", "--conditions", names,
                           "--max-primes", cap, "--output", out});
    QCOMPARE(run.err, refusal);
    // Status 1 on a refusal, 0 when the cap is enough.
    QCOMPARE(run.status, refusal.isEmpty() ? 0 : 1);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // On success the file holds a new report, and on refusal the earlier report is left untouched.
    if (refusal.isEmpty())
        QVERIFY(text.contains("TRUTH TABLE ANALYSIS"));
    else
        QCOMPARE(text, QString("an earlier report\n"));
}

void TestCommandLine::help() {
    const Run run = lumbo({"--help"});
    QCOMPARE(run.status, 0);
    // The help text goes to standard output with status 0, starting with the usage line.
    QVERIFY(run.out.startsWith("Usage:\n"));
    // Each listed name only has to appear somewhere in the help, and the failure message names the
    // missing one.
    for (const char* option : {"analyze", "--outcome", "--negate-outcome", "--conditions",
                               "--case-id", "--freq", "--cons", "--expect", "--chart", "--output"})
        QVERIFY2(run.out.contains(option), option);
}

// The version the build was configured with, as other programs print theirs.
void TestCommandLine::version() {
    const Run run = lumbo({"--version"});
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The macro is a string literal, joined at compile time with "lumbo " and the newline.
    QCOMPARE(run.out, QString("lumbo " LUMBO_PROJECT_VERSION "\n"));
    // The printed version must be three dot-separated numbers, whatever the build sets.
    QVERIFY(QRegularExpression("^lumbo \\d+\\.\\d+\\.\\d+\n$").match(run.out).hasMatch());
}

// Every value option reads --option=value as --option value, wherever it
// stands among the data file and the other options.
void TestCommandLine::option_forms_data() {
    QTest::addColumn<QStringList>("args");
    const QString crisp = fixture("crisp.csv");
    // "--expect=A=present,B=either" is split at its first = only, so the value keeps its own equal
    // signs.
    QTest::newRow("all with =")
        << QStringList{"analyze",          crisp,          "--outcome=Y",
                       "--conditions=A,B,C", "--case-id=name", "--freq=1",
                       "--cons=0.8",       "--expect=A=present,B=either", "--chart=all",
                       "--max-primes=100"};
    // Options mix both forms, and the data file comes last, after every option.
    QTest::newRow("data file last, mixed")
        << QStringList{"analyze",      "--outcome",  "Y",           "--conditions=A,B,C",
                       "--case-id",    "name",       "--freq=1",    "--cons",
                       "0.8",          "--expect",   "A=present,B=either",
                       "--chart=all",  "--max-primes", "100",       crisp};
}

void TestCommandLine::option_forms() {
    QFETCH(QStringList, args);
    // The spaced form is the reference that every row's output is compared with.
    const Run spaced = lumbo({"analyze", fixture("crisp.csv"), "--outcome", "Y", "--conditions",
                              "A,B,C", "--case-id", "name", "--freq", "1", "--cons", "0.8",
                              "--expect", "A=present,B=either", "--chart", "all",
                              "--max-primes", "100"});
    QCOMPARE(spaced.status, 0);
    QVERIFY(spaced.out.contains("--- INTERMEDIATE SOLUTION ---"));
    const Run run = lumbo(args);
    QCOMPARE(run.err, QString());
    QCOMPARE(run.status, 0);
    // The outputs must be identical, so the form of an option changes nothing in the report.
    QCOMPARE(run.out, spaced.out);
}

// "lumbo FILE" starts the desktop with the file open; the toolkit has taken
// its own options out of the arguments by then.
void TestCommandLine::desktop_file_argument_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("file");
    // Only the program's name: there is no file, so the result is empty.
    QTest::newRow("none") << QStringList{"lumbo"} << QString();
    QTest::newRow("a file") << QStringList{"lumbo", "study.sav"} << "study.sav";
    // The unknown option is skipped, and the next argument is taken as the file.
    QTest::newRow("a file after an unknown option")
        << QStringList{"lumbo", "--fullscreen", "/data/crisp.csv"} << "/data/crisp.csv";
    // After "--" a name starting with a dash is a file and not an option.
    QTest::newRow("a name like an option, after --")
        << QStringList{"lumbo", "--", "-cases.csv"} << "-cases.csv";
}

void TestCommandLine::desktop_file_argument() {
    QFETCH(QStringList, args);
    QFETCH(QString, file);
    // The :: picks the free function of that name rather than this test slot, which has the same
    // name.
    QCOMPARE(::desktop_file_argument(args), file);
}

LUMBO_TEST_MAIN(TestCommandLine)
#include "tst_cli.moc"
