// The truth table commands of a study script: the table, its coding, the
// answers for the minimisation and the analyses.

#include "app/script.h"
#include "truthtable/printtable.h"
#include "data/sheet.h"
#include "data/variablechecks.h"
#include "engine/crpitbl.h"
#include "engine/qca.h"
#include "output/writer.h"
#include "truthtable/contradictions.h"
#include "truthtable/stringdata.h"

#include <algorithm>
#include <functional>

namespace {

// truth table OUTCOME [negated] conditions A B C ... [case NAME]
void truth_table(ScriptContext& c, const ScriptLine& line) {
    c.need_data("truth table");
    // Words 0 and 1 are the command words, so the outcome is word 2.
    int i = 2;
    if (i >= line.words.size())
        throw ScriptError{"truth table needs an outcome and its conditions."};
    const QString outcome = line.words[i++];
    bool negated = false;
    // negated is recognised only directly after the outcome; anywhere later it would be read as a
    // condition name.
    if (i < line.words.size() && is_keyword(line, i, "negated")) {
        negated = true;
        ++i;
    }
    if (i >= line.words.size() || !is_keyword(line, i, "conditions"))
        throw ScriptError{"truth table needs \"conditions\" and their names after the outcome."};
    ++i;
    QStringList conditions;
    // Every word before the keyword case is a condition name.
    while (i < line.words.size() && !is_keyword(line, i, "case"))
        conditions << line.words[i++];
    QString case_id;
    if (i < line.words.size()) {
        // case must be the next-to-last word, followed by exactly one variable name.
        if (i + 2 != line.words.size())
            throw ScriptError{"case takes one variable name, at the end of the line."};
        case_id = line.words[i + 1];
    }
    if (conditions.isEmpty())
        throw ScriptError{"truth table needs at least one condition."};
    c.check_variable(outcome, true);
    // The outcome is listed first, so a condition equal to it is caught as chosen twice.
    QStringList chosen{outcome};
    for (const QString& name : conditions) {
        if (chosen.contains(name))
            throw ScriptError{name + " is chosen twice (as outcome or condition)."};
        c.check_variable(name, true);
        chosen << name;
    }
    const QString clash = letter_case_clash(conditions);
    if (!clash.isEmpty())
        throw ScriptError{clash};
    if (!case_id.isEmpty())
        c.check_variable(case_id, false);
    // Beyond the window's limit the table lists only the rows that cases
    // occupy, as lumbo analyze does, and a bound on the prime implicants
    // limits the work instead.
    if (conditions.size() > max_observed_conditions)
        throw ScriptError{QString("A truth table can have at most %1 causal conditions; "
                                  "%2 were chosen.")
                              .arg(max_observed_conditions)
                              .arg(conditions.size())};
    // Between TruthTable::max_conditions and max_observed_conditions the table is built from
    // observed rows only; the flag is kept for delete and code.
    const bool observed_only = conditions.size() > TruthTable::max_conditions;
    const QString not_sets = not_a_set_message(
        chosen, [&c](const std::string& name) { return sheet_column(c.sheet, name); });
    if (!not_sets.isEmpty())
        throw ScriptError{not_sets};

    // Reset even when no case variable is given, so the labels of an earlier table do not carry
    // over.
    c.case_ids.reset(case_id.isEmpty() ? nullptr : sheet_case_labels(c.sheet, case_id));
    std::vector<std::string> names;
    for (const QString& name : conditions)
        names.push_back(name.toStdString());
    // A negated outcome is passed as the outcome name with a leading ~.
    build_truth_table(c.table, names, ((negated ? "~" : "") + outcome).toStdString(),
                      c.case_ids.get(),
                      [&c](const std::string& name) { return sheet_column(c.sheet, name); }, {},
                      observed_only);
    // Cases that take no part in any row are named, as lumbo analyze does.
    for (const std::string& lost : {c.table.missing_text(), c.table.half_membership_text()})
        if (!lost.empty())
            c.warn("warning: " + QString::fromStdString(lost));
    // A new table drops the thresholds, chart policy, queued chart answers and expectations of the
    // previous one.
    c.have_table = true;
    c.induction = false;
    c.observed_only = observed_only;
    c.rows = table_rows(c.table);
    c.thresholds.reset();
    c.policy = ChartPolicy::first;
    c.chart_answers.clear();
    c.expected.clear();
}

// delete and code [frequency N] [consistency X] [pri X]
void delete_and_code_command(ScriptContext& c, const ScriptLine& line) {
    c.need_table("delete and code");
    CodingThresholds thresholds;
    // Options are read in pairs from word 3, after the three command words; they may come in any
    // order, and a repeated option keeps its last value.
    for (int i = 3; i < line.words.size(); i += 2) {
        if (is_keyword(line, i, "frequency"))
            thresholds.frequency = script_number(line, i + 1, "the frequency threshold");
        else if (is_keyword(line, i, "consistency"))
            thresholds.consistency = script_number(line, i + 1, "the consistency threshold");
        else if (is_keyword(line, i, "pri"))
            thresholds.pri = script_number(line, i + 1, "the PRI consistency threshold");
        else
            throw ScriptError{"delete and code takes frequency N, consistency X and pri X, not \"" +
                              line.words[i] + "\"."};
    }
    // An observed-only table lists no rows without cases, so a frequency below 1 could not keep
    // them and is refused.
    if (c.observed_only && thresholds.frequency < 1)
        throw ScriptError{QString("a frequency threshold below 1 keeps rows without cases, which "
                                  "a truth table of more than %1 conditions does not list; use "
                                  "frequency 1 or more.")
                              .arg(TruthTable::max_conditions)};
    // Stored before the induction branch, so standard analyses later codes the negated outcome
    // with these thresholds in either case.
    c.thresholds = thresholds;
    if (c.induction) {
        // The table of analytic induction is run as it stands: its window's
        // Delete takes out the rows below the frequency and codes none.
        delete_rare_rows(c.rows, thresholds.frequency);
        return;
    }
    delete_and_code(c.rows, thresholds);
}

// code ROW TEXT: the text typed into a row's outcome cell.
void code(ScriptContext& c, const ScriptLine& line) {
    c.need_table("code");
    if (line.words.size() != 3)
        throw ScriptError{"code takes a row as a 0/1 string of the conditions and the code "
                          "typed for it."};
    try {
        // The row name is checked against the number of conditions before it is looked up; a
        // TableRowError from either step becomes a ScriptError with the same message.
        check_row_name(line.words[1], static_cast<int>(c.table.condition_names.size()), "code");
        set_cell(c.rows[find_row(c.rows, line.words[1])], TableCell::outcome, 0, line.words[2]);
    } catch (const TableRowError& e) {
        throw ScriptError{e.message};
    }
}

// cell ROW CONDITION|number|raw|pri TEXT: a text typed into another cell of
// a row that the minimisation reads.
void cell(ScriptContext& c, const ScriptLine& line) {
    c.need_table("cell");
    if (line.words.size() != 4)
        throw ScriptError{"cell takes a row as a 0/1 string of the conditions, the cell (a "
                          "condition, number, raw or pri) and the text typed into it."};
    // Any word other than number, raw or pri is looked up as a condition name; condition is set
    // only for a condition cell.
    TableCell which = TableCell::condition;
    int condition = 0;
    if (is_keyword(line, 2, "number")) {
        which = TableCell::number;
    } else if (is_keyword(line, 2, "raw")) {
        which = TableCell::raw;
    } else if (is_keyword(line, 2, "pri")) {
        which = TableCell::pri;
    } else {
        const auto& names = c.table.condition_names;
        const auto found = std::find(names.begin(), names.end(), line.words[2].toStdString());
        if (found == names.end())
            throw ScriptError{"cell names no cell \"" + line.words[2] +
                              "\"; the cells are the conditions, number, raw and pri."};
        // The position in condition order picks the cell's column within the row.
        condition = static_cast<int>(found - names.begin());
    }
    try {
        check_row_name(line.words[1], static_cast<int>(c.table.condition_names.size()), "cell");
        set_cell(c.rows[find_row(c.rows, line.words[1])], which, condition, line.words[3]);
    } catch (const TableRowError& e) {
        throw ScriptError{e.message};
    }
}

// delete row ROW...: rows deleted by hand.
void delete_row(ScriptContext& c, const ScriptLine& line) {
    c.need_table("delete row");
    if (line.words.size() < 3)
        throw ScriptError{"delete row takes the rows to delete as 0/1 strings of the conditions."};
    try {
        // Every word after delete row names a row; delete_rows does the checking.
        delete_rows(c.rows, line.words.mid(2), static_cast<int>(c.table.condition_names.size()),
                    "delete row");
    } catch (const TableRowError& e) {
        throw ScriptError{e.message};
    }
}

// reset truth table: every row back, none coded, as the window's Reset.
void reset(ScriptContext& c, const ScriptLine& line) {
    // The word count is checked before the table is needed, so extra words are reported even when
    // there is no table.
    if (line.words.size() != 3)
        throw ScriptError{"reset truth table takes nothing after it."};
    c.need_table("reset truth table");
    // An induction table goes back to the rows it was built with; a truth table's rows are rebuilt
    // from the table.
    c.rows = c.induction ? c.induction_rows : table_rows(c.table);
    c.thresholds.reset();
}

// chart first | all | minimal
// chart primes N... | chart primes minimal
void chart(ScriptContext& c, const ScriptLine& line) {
    // Each chart primes answer is queued, one for each tied chart of the later analyses in order;
    // plain chart sets the policy used once the queue is empty.
    if (is_keyword(line, 1, "primes")) {
        ScriptContext::ChartAnswer answer;
        if (line.words.size() == 3 && is_keyword(line, 2, "minimal")) {
            answer.minimal = true;
        } else {
            if (line.words.size() < 3)
                throw ScriptError{"chart primes takes the positions of the primes ticked, or "
                                  "minimal."};
            for (int i = 2; i < line.words.size(); ++i) {
                bool ok = false;
                const int position = line.words[i].toInt(&ok);
                if (!ok || position < 1)
                    throw ScriptError{"chart primes takes positions in the chart from 1, not \"" +
                                      line.words[i] + "\"."};
                // Positions are 1-based in the script and stored 0-based: chart primes 1 3 stores
                // 0 and 2. No upper bound is checked here, because the chart's size is known only
                // when the answer is used.
                answer.primes.push_back(position - 1);
            }
        }
        c.chart_answers.push_back(answer);
        return;
    }
    if (line.words.size() != 2)
        throw ScriptError{"chart takes one answer: first, all or minimal."};
    const QString& answer = line.words[1];
    if (answer == "first")
        c.policy = ChartPolicy::first;
    else if (answer == "all")
        c.policy = ChartPolicy::all;
    else if (answer == "minimal")
        c.policy = ChartPolicy::minimal;
    else
        throw ScriptError{"chart takes first, all or minimal, not \"" + answer + "\"."};
}

// The answers of a script's analysis: each tied chart takes the next answer
// given by chart primes, or else the policy.
class ScriptChoices : public PolicyChoices {
public:
    // PolicyChoices gets the policy and expectations as they stand when the analysis starts.
    explicit ScriptChoices(ScriptContext& c) : PolicyChoices(c.policy, c.expected), c(c) {}

    bool complete_solution(const PrimeChart& chart,
                           std::vector<std::vector<int>>& covers) override {
        // With no queued answer, the chart falls back to the policy.
        if (c.chart_answers.empty())
            return PolicyChoices::complete_solution(chart, covers);
        // The answer is taken off the queue even when it turns out below to be unusable.
        const ScriptContext::ChartAnswer answer = c.chart_answers.front();
        c.chart_answers.pop_front();
        // minimal ignores any prime list and asks for every minimal cover; a refused search leaves
        // its text in refusal, which refuse_failed_run reports.
        if (answer.minimal)
            return every_minimal_cover(chart, CoverLimits(), covers, refusal);
        const QString which = QString::fromStdString(chart.solution);
        const int count = static_cast<int>(chart.primes().size());
        // A column counts as covered once any named prime covers it: primes 0 and 2 covering
        // columns {0, 1} and {2} cover a three-column chart.
        std::vector<bool> covered(chart.columns().size(), false);
        for (int prime : answer.primes) {
            if (prime >= count) {
                error = QString("chart primes names prime %1, but the chart of the %2 solution "
                                "has %3 primes.")
                            .arg(prime + 1)
                            .arg(which)
                            .arg(count);
                return false;
            }
            for (std::size_t col = 0; col < covered.size(); ++col)
                covered[col] = covered[col] || chart.covers(static_cast<std::size_t>(prime), col);
        }
        // Any column still false refuses the answer; a set that covers every column is taken as
        // given, with no check that it is minimal.
        if (std::find(covered.begin(), covered.end(), false) != covered.end()) {
            error = "the primes of chart primes leave a column of the chart of the " + which +
                    " solution uncovered.";
            return false;
        }
        // The primes are pushed as typed, in the script's order and with any repeats.
        covers.push_back(answer.primes);
        return true;
    }

    // Why an answer could not be used; empty when every one could.
    QString error;

private:
    ScriptContext& c;
};

// The table the rows left give the minimisation, as the window hands over its grid.
CodedTruthTable coded_table(const ScriptContext& c) {
    return coded_rows(c.rows, c.table.condition_names, c.table.outcome_name, c.data_file);
}

// Refuses the line when a chart answer could not be used or the
// minimisation stopped.
void refuse_failed_run(const ScriptChoices& choices, const QCA& qca) {
    // A bad chart answer is reported before a stopped run or a refusal.
    if (!choices.error.isEmpty())
        throw ScriptError{choices.error};
    if (qca.too_many_primes)
        throw ScriptError{"too many prime implicants; please use fewer conditions."};
    if (!choices.refusal.empty())
        throw ScriptError{"refused: " + QString::fromStdString(choices.refusal) + "."};
}

// Runs an analysis of the coded table with the script's answers and settings
// and refuses the line when an answer could not be used or the run failed.
void run_analysis(ScriptContext& c, const CodedTruthTable& coded,
                  const std::function<void(QCA&)>& minimize) {
    // A new ScriptChoices for each analysis, so error starts empty.
    ScriptChoices choices(c);
    Writer writer(&c.sink);
    QCA qca(choices, writer, coded.table, c.table, c.case_ids.get(), coded.consistency_cutoff,
            coded.frequency_cutoff);
    qca.extended = c.extended;
    // The session's memory lets this run find the remainders it shares with an earlier run of the
    // negated outcome.
    qca.memory = &c.parsimonious_memory;
    // Threshold lines are set only when delete and code set thresholds; a table coded by hand
    // reports none.
    if (c.thresholds)
        qca.threshold_lines = threshold_lines(*c.thresholds);
    // The caller's function sets its own fields on qca and chooses the minimisation.
    minimize(qca);
    refuse_failed_run(choices, qca);
}

// Refuses the analyses of a truth table on the table of analytic induction,
// whose window offers Run instead.
void need_truth_table(const ScriptContext& c, const QString& command) {
    if (c.induction)
        throw ScriptError{"the table of analytic induction is run by run induction; " + command +
                          " needs a truth table line first."};
}

// print truth table: the window's Send to output, the rows as they stand.
void print_truth_table(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 3)
        throw ScriptError{"print truth table takes nothing after it."};
    c.need_table("print truth table");
    need_truth_table(c, "print truth table");
    // Case labels are printed only when the table was built with a case variable.
    c.sink.append(truth_table_text(c.rows, c.table, c.case_ids != nullptr));
}

// run induction: the truth table window's Run on the table of analytic
// induction as its rows stand, every row minimised, the remainders the
// constraints.
void run_induction(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 2)
        throw ScriptError{"run induction takes nothing after it."};
    if (!c.have_table || !c.induction)
        throw ScriptError{"there is no table of analytic induction for run induction; run "
                          "analytic induction first."};
    // Every row is checked before coding, so one bad row stops the run before anything is written.
    for (const TableRow& row : c.rows)
        if (only_dashes(row))
            throw ScriptError{"Row with only dashes not allowed."};
    const CodedTruthTable coded = coded_table(c);
    ScriptChoices choices(c);
    Writer writer(&c.sink);
    // Passes a consistency cutoff of 0, where run_analysis passes the coded table's cutoff.
    QCA qca(choices, writer, coded.table, c.table, c.case_ids.get(), 0, coded.frequency_cutoff);
    minimize_induction(qca, c.case_ids != nullptr);
    refuse_failed_run(choices, qca);
}

// expect NAME present|absent|either ...
void expect(ScriptContext& c, const ScriptLine& line) {
    c.need_table("expect");
    // After expect the words come in name and direction pairs, so the count must be odd and at
    // least 3.
    if (line.words.size() < 3 || line.words.size() % 2 == 0)
        throw ScriptError{"expect takes pairs of a condition and present, absent or either."};
    for (int i = 1; i < line.words.size(); i += 2) {
        const std::string name = line.words[i].toStdString();
        const auto& names = c.table.condition_names;
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw ScriptError{line.words[i] + " is not a condition of the truth table."};
        const QString& direction = line.words[i + 1];
        // Stored as 1, 0 and -1 for present, absent and either; a name given twice keeps its last
        // direction, and expectations last until the next truth table line.
        if (direction == "present")
            c.expected[name] = 1;
        else if (direction == "absent")
            c.expected[name] = 0;
        else if (direction == "either")
            c.expected[name] = -1;
        else
            throw ScriptError{"expect gives \"" + direction + "\" for " + line.words[i] +
                              "; the directions are present, absent and either."};
    }
}

// standard analyses [exclude [contradictory] CONFIG...]
void standard_analyses(ScriptContext& c, const ScriptLine& line) {
    bool contradictory = false;
    QStringList entries;
    if (line.words.size() > 2) {
        // exclude must follow the command words directly and be followed by at least one word.
        if (!is_keyword(line, 2, "exclude") || line.words.size() == 3)
            throw ScriptError{"standard analyses takes nothing after it but exclude and the "
                              "remainders to exclude."};
        for (int i = 3; i < line.words.size(); ++i) {
            // contradictory may stand anywhere among the entries; every other word is an exclusion
            // entry.
            if (is_keyword(line, i, "contradictory"))
                contradictory = true;
            else
                entries << line.words[i];
        }
    }
    // The line is parsed before the table is needed, so syntax errors are reported first.
    c.need_table("standard analyses");
    need_truth_table(c, "standard analyses");
    // One row without an outcome code refuses the whole analysis.
    for (const TableRow& row : c.rows)
        if (row.outcome.isEmpty())
            throw ScriptError{"the truth table is not coded; run delete and code first."};
    const CodedTruthTable coded = coded_table(c);
    const std::vector<std::string>& names = coded.table.condition_names;
    QStringList conditions;
    for (const std::string& name : names)
        conditions << QString::fromStdString(name);
    AnalysisExclusions excluded;
    try {
        const std::vector<Cube> cubes = parse_exclusions(entries, conditions, "exclude");
        // The configurations the coded rows hold, so that analysis_exclusions can refuse an
        // exclusion naming only rows of the table.
        const Configurations held =
            coded_configurations(coded.table.rows, static_cast<int>(names.size()));
        // The negated outcome is coded with the thresholds of delete and
        // code, the defaults when the table was coded by hand.
        excluded = analysis_exclusions(c.table, coded.table, cubes, held, contradictory,
                                       c.thresholds.value_or(CodingThresholds()), "exclude");
    } catch (const ExclusionError& e) {
        throw ScriptError{e.message};
    }
    // excluded is captured by reference and copied into the QCA that run_analysis builds, before
    // minimize_standard runs.
    run_analysis(c, coded, [&](QCA& qca) {
        qca.excluded = excluded.excluded;
        qca.exclusion_notes = excluded.notes;
        qca.minimize_standard(c.case_ids != nullptr);
    });
}

// specify analysis [positive|negative|dontcare|remainders true|false|dontcare]...
void specify_analysis(ScriptContext& c, const ScriptLine& line) {
    SpecifiedAnalysis analysis;
    // Two command words plus pairs make an even word count.
    if (line.words.size() % 2 != 0)
        throw ScriptError{"specify analysis takes pairs of a kind of row (positive, negative, "
                          "dontcare, remainders) and true, false or dontcare."};
    for (int i = 2; i < line.words.size(); i += 2) {
        // Each pair sets one kind of row's role; kinds that are not named keep the defaults of
        // SpecifiedAnalysis.
        RowRole* kind = is_keyword(line, i, "positive")     ? &analysis.positive
                        : is_keyword(line, i, "negative")   ? &analysis.negative
                        : is_keyword(line, i, "dontcare")   ? &analysis.dont_care
                        : is_keyword(line, i, "remainders") ? &analysis.remainders
                                                            : nullptr;
        if (!kind)
            throw ScriptError{"specify analysis has no kind of row \"" + line.words[i] +
                              "\"; the kinds are positive, negative, dontcare and remainders."};
        // true marks the kind's rows to be minimised, false makes them constraints, and dontcare
        // leaves them free.
        if (is_keyword(line, i + 1, "true"))
            *kind = RowRole::minimise;
        else if (is_keyword(line, i + 1, "false"))
            *kind = RowRole::constrain;
        else if (is_keyword(line, i + 1, "dontcare"))
            *kind = RowRole::dont_care;
        else
            throw ScriptError{"specify analysis gives \"" + line.words[i + 1] + "\" for " +
                              line.words[i] + "; the choices are true, false and dontcare."};
    }
    // As with standard analyses, the pairs are checked before the table is needed.
    c.need_table("specify analysis");
    need_truth_table(c, "specify analysis");
    run_analysis(c, coded_table(c),
                 [&](QCA& qca) { minimize_specified(qca, analysis, c.case_ids != nullptr); });
}

// extended on | off
void extended(ScriptContext& c, const ScriptLine& line) {
    if (line.words.size() != 2 || !(is_keyword(line, 1, "on") || is_keyword(line, 1, "off")))
        throw ScriptError{"extended takes on or off."};
    // The setting lasts for the session and is copied into each later analysis by run_analysis.
    c.extended = is_keyword(line, 1, "on");
}

} // namespace

// Each command is registered by its leading words, which its handler skips when reading arguments:
// truth table reads from word 2, delete and code from word 3.
void add_truth_table_script_commands(ScriptCommands& commands) {
    commands.add({"truth", "table"}, truth_table);
    commands.add({"delete", "and", "code"}, delete_and_code_command);
    commands.add({"code"}, code);
    commands.add({"cell"}, cell);
    commands.add({"delete", "row"}, delete_row);
    commands.add({"reset", "truth", "table"}, reset);
    commands.add({"specify", "analysis"}, specify_analysis);
    commands.add({"run", "induction"}, run_induction);
    commands.add({"chart"}, chart);
    commands.add({"expect"}, expect);
    commands.add({"standard", "analyses"}, standard_analyses);
    commands.add({"extended"}, extended);
    commands.add({"print", "truth", "table"}, print_truth_table);
}
