/*
 * Runs the program without a window. is_command_line decides from the first argument whether main
 * takes this path, and run_command_line sends it to --version, the usage text, run or analyze. For
 * analyze, parse turns the arguments into Options and throws UsageError for exit status 2.
 * run_analysis then reads the data, checks the variables, and builds, codes and minimises the
 * truth table for each outcome, throwing DataError for exit status 1. Both analyze and run produce
 * their text through write_report, which writes the report whole or not at all.
 */
#include "app/cli.h"

#include "app/script.h"
#include "data/variablechecks.h"
#include "data/datafile.h"
#include "data/sheet.h"
#include "engine/chartcover.h"
#include "engine/qca.h"
#include "output/writer.h"
#include "truthtable/batchtable.h"
#include "truthtable/contradictions.h"
#include "truthtable/printtable.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace {

// The one %1 placeholder is filled by print_usage with script_language_path().
const char* const usage_text =
    "Usage:\n"
    "  lumbo                 start the desktop application\n"
    "  lumbo FILE            start it and open the data file FILE\n"
    "  lumbo analyze DATA --outcome NAME --conditions A,B,C [options]\n"
    "  lumbo run SCRIPT [--output FILE]\n"
    "  lumbo --help          show this help\n"
    "  lumbo --version       show the version\n"
    "\n"
    "Commands:\n"
    "  analyze   Reads DATA (.csv, .dat, .txt, SPSS .sav, .zsav, .por or Stata\n"
    "            .dta, as File > Open reads it), builds the truth table as\n"
    "            Analyze > Truth Table Algorithm does, deletes and codes its rows,\n"
    "            runs Standard Analyses and writes the report the results pane\n"
    "            would show (UTF-8).\n"
    "  run       Runs a study script without a display and writes the text the\n"
    "            results pane would hold (UTF-8). A refused line is named as\n"
    "            SCRIPT:LINE: message, and nothing is written. The script\n"
    "            language is described in %1.\n"
    "\n"
    "Options of analyze:\n"
    "  --outcome NAME          the outcome variable (required)\n"
    "  --negate-outcome        analyse the negated outcome (~NAME)\n"
    "  --conditions A,B,C      the causal conditions, in order (required); at\n"
    "                          most 30, or 16 when --freq is below 1\n"
    "  --case-id NAME          the variable naming the cases; adds the case lists\n"
    "  --freq N                delete rows with fewer than N cases (default 1)\n"
    "  --cons X                code rows with raw consistency >= X as 1, the\n"
    "                          others as 0 (default 0.8)\n"
    "  --pri X                 code a row as 1 only when its PRI consistency is\n"
    "                          also >= X; a row without a PRI counts as below\n"
    "                          (default: no PRI threshold)\n"
    "  --expect A=present,B=absent,C=either\n"
    "                          expectations for the intermediate solution;\n"
    "                          conditions not named: either\n"
    "  --chart first|all|minimal\n"
    "                          how tied primes of a prime implicant chart complete\n"
    "                          a solution: first takes the primes in chart order\n"
    "                          while they cover a column not yet covered (the\n"
    "                          default); all takes every tied prime; minimal\n"
    "                          reports every cover with the fewest primes, then\n"
    "                          the fewest literals, each as a numbered solution\n"
    "  --extended              add to the report: the thresholds, the PRI of each\n"
    "                          term and solution, model ambiguity of tied charts,\n"
    "                          the simplifying assumptions and easy\n"
    "                          counterfactuals (as Analyze > Extended Reports)\n"
    "  --both-outcomes         analyse the outcome, then its negation; with\n"
    "                          --extended the second report lists the remainders\n"
    "                          both parsimonious solutions use\n"
    "  --exclude CONFIG[,CONFIG...]\n"
    "                          treat these remainders as coded 0 for the\n"
    "                          parsimonious and intermediate solutions; a\n"
    "                          configuration is a product of the conditions\n"
    "                          (A*~B*C) or a 0/1/- string in condition order\n"
    "                          (10-: A present, B absent, C either)\n"
    "  --exclude-csa           also exclude the contradictory simplifying\n"
    "                          assumptions: the remainders the parsimonious\n"
    "                          solutions of both the outcome and its negation use\n"
    "  --print-truth-table     write the coded truth table before each report, as\n"
    "                          the truth table window's Send to output does\n"
    "  --max-primes N          stop, and write no report, when a minimisation finds\n"
    "                          more than N prime implicants (default 2000000,\n"
    "                          about 1 GiB of memory)\n"
    "  --output FILE           write the report to FILE instead of standard output\n"
    "\n"
    "Exit status: 0 when the report was written whole, 1 when the data or the\n"
    "analysis was refused, 2 when the command line is wrong. Nothing is written\n"
    "to FILE unless the whole report is.\n";

// Where the script language is described: beside the installed program
// (PREFIX/share/doc/lumbo), else in the sources it was built from.
QString script_language_path() {
    // On Linux /proc/self/exe names the running program, so the documentation is looked for
    // relative to the directory the program sits in.
    const QFileInfo program(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath());
    const QFileInfo installed(program.absolutePath() + "/../share/doc/lumbo/script.md");
    if (installed.isFile())
        return installed.canonicalFilePath();
    // LUMBO_SOURCE_DIR must be a string literal, since it is joined to another literal inside
    // QStringLiteral. This path is returned whether or not the file exists there.
    return QStringLiteral(LUMBO_SOURCE_DIR "/docs/script.md");
}

void print_usage() {
    std::fputs(QString::fromUtf8(usage_text).arg(script_language_path()).toUtf8().constData(),
               stdout);
}

void print_error(const QString& message) {
    // Warnings from the analysis and critical messages from Qt come through here too, so every
    // line on standard error carries the analyze prefix.
    const QByteArray text = ("lumbo analyze: " + message + "\n").toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}

// run_command_line turns a UsageError into exit status 2 and a DataError into status 1. Which type
// is thrown therefore decides the exit status, not the place the error is found.
struct UsageError {
    QString message;
};
struct DataError {
    QString message;
};

// The defaults match the usage text: frequency 1, consistency 0.8, no PRI threshold, the first
// chart policy and the prime cap MINFUN_PRIME_CAP. Empty strings mean "not given".
struct Options {
    QString data;
    QString outcome;
    bool negate_outcome = false;
    bool extended = false;
    bool print_truth_table = false;
    bool both_outcomes = false;
    bool exclude_csa = false;
    QString exclude;
    QStringList conditions;
    QString case_id;
    double frequency = 1;
    double consistency = 0.8;
    std::optional<double> pri;
    QString expect;
    ChartPolicy chart = ChartPolicy::first;
    QString output;
    std::uint64_t max_primes = MINFUN_PRIME_CAP;
};

// Uses the same test as read_number_field in the dialogs, but the refusal is thrown as a usage
// error that names the option.
double read_number(const QString& text, const QString& option) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw UsageError{"\"" + text + "\" is not a number. Please give a number for " + option +
                         "."};
    return v;
}

ChartPolicy read_chart(const QString& value) {
    if (value == "first")
        return ChartPolicy::first;
    if (value == "all")
        return ChartPolicy::all;
    if (value == "minimal")
        return ChartPolicy::minimal;
    throw UsageError{"--chart takes first, all or minimal, not \"" + value + "\"."};
}

QString dashes(const QString& name) { return "--" + name; }

std::uint64_t read_count(const QString& text, const QString& option) {
    bool ok = false;
    // Both "0" and text that does not convert are refused. For example "abc" fails the conversion
    // and "0" fails the zero test.
    const qulonglong v = text.trimmed().toULongLong(&ok);
    if (!ok || v == 0)
        throw UsageError{option + " takes a whole number of at least 1, not \"" + text + "\"."};
    return v;
}

// The options of analyze, each once; every one but the switches takes a
// value, given as --option value or --option=value.
const QStringList value_options{"outcome", "conditions", "case-id",    "freq", "cons",
                                "expect",  "chart",      "output",     "max-primes",
                                "pri",     "exclude"};
const QStringList switch_options{"negate-outcome", "extended", "both-outcomes", "exclude-csa",
                                 "print-truth-table"};

// Switches are added without a value name, so the parser refuses a value for them. Every value
// option takes one, so --cons 0.9 and --cons=0.9 read alike.
void add_options(QCommandLineParser& parser) {
    parser.addPositionalArgument("DATA", "the data file");
    for (const QString& name : switch_options)
        parser.addOption(QCommandLineOption(name));
    for (const QString& name : value_options)
        parser.addOption(QCommandLineOption(name, QString(), "value"));
}

// Turns the parser's complaint into this command's own sentence, for the
// first argument in order that it could not take.
UsageError parser_error(const QCommandLineParser& parser, const QStringList& args) {
    // unknownOptionNames holds names without their leading dashes, so each argument is stripped of
    // them before it is compared.
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString& arg : args) {
        // Arguments after "--" are positional and cannot be what the parser refused.
        if (arg == "--")
            break;
        if (!arg.startsWith('-') || arg == "-")
            continue;
        // section keeps the part before any "=", so --extended=yes is looked up as --extended.
        const QString option = arg.section('=', 0, 0);
        // A switch given a value is reported as such before the loop checks for an unknown name.
        if (switch_options.contains(option.mid(2)) && arg.contains('='))
            return UsageError{"option " + option + " takes no value."};
        QString name = option;
        while (name.startsWith('-'))
            name.remove(0, 1);
        if (unknown.contains(name))
            return UsageError{"unknown option " + option + "."};
    }
    // A grouped short option such as -abc is reported by the parser as a, b and c. The stripped
    // "abc" matches none of them, so the first unknown name is reported here with one dash.
    if (!unknown.isEmpty())
        return UsageError{"unknown option -" + unknown.first() + "."};
    // The parser takes whatever follows an option as its value, so only the
    // last argument can lack one.
    return UsageError{"option " + args.last() + " needs a value."};
}

Options parse(const QStringList& args) {
    QCommandLineParser parser;
    add_options(parser);
    // QCommandLineParser takes the first element as the program name, so "analyze" is put in front
    // of the real arguments.
    if (!parser.parse(QStringList{"analyze"} << args))
        throw parser_error(parser, args);
    QStringList seen;
    // optionNames lists an option once for each time it was given, so a repeated option shows up
    // as a second entry.
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name))
            throw UsageError{"option " + dashes(name) + " is given twice."};
        seen << name;
    }
    Options o;
    o.negate_outcome = parser.isSet("negate-outcome");
    o.extended = parser.isSet("extended");
    o.print_truth_table = parser.isSet("print-truth-table");
    o.both_outcomes = parser.isSet("both-outcomes");
    o.exclude_csa = parser.isSet("exclude-csa");
    o.exclude = parser.value("exclude");
    o.outcome = parser.value("outcome");
    // split keeps empty parts. "A,,B" therefore yields an empty condition name, which is checked
    // against the sheet like any other name.
    if (parser.isSet("conditions"))
        o.conditions = parser.value("conditions").split(',');
    o.case_id = parser.value("case-id");
    // Values are checked in the order the options were given, so that the
    // first wrong one is the one reported.
    for (const QString& name : parser.optionNames()) {
        const QString value = parser.value(name);
        if (name == "freq")
            o.frequency = read_number(value, "--freq");
        else if (name == "cons")
            o.consistency = read_number(value, "--cons");
        else if (name == "pri")
            o.pri = read_number(value, "--pri");
        else if (name == "max-primes")
            o.max_primes = read_count(value, "--max-primes");
        else if (name == "chart")
            o.chart = read_chart(value);
    }
    // Data file checks run after the option values are read, so a bad number is reported before a
    // missing file.
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        throw UsageError{"more than one data file given (\"" + positional[0] + "\", \"" +
                         positional[1] + "\")."};
    if (positional.isEmpty())
        throw UsageError{"no data file given."};
    o.data = positional[0];
    o.expect = parser.value("expect");
    o.output = parser.value("output");
    // An empty outcome is refused whether --outcome was left out or given as --outcome=.
    if (o.outcome.isEmpty())
        throw UsageError{"no outcome given (--outcome NAME)."};
    // --conditions= splits into one empty string; the third test catches that case.
    if (!parser.isSet("conditions") || o.conditions.isEmpty() ||
        (o.conditions.size() == 1 && o.conditions[0].isEmpty()))
        throw UsageError{"no conditions given (--conditions A,B,C)."};
    // --output given with no text is refused here, whereas no --output at all means standard
    // output.
    if (o.output.isEmpty() && parser.isSet("output"))
        throw UsageError{"--output needs a file name."};
    return o;
}

// The expectations by condition name: 1 present, 0 absent, -1 either.
std::map<std::string, int> parse_expectations(const QString& text, const QStringList& conditions) {
    // Each entry is checked in three steps: its name first, then its direction, then whether it
    // repeats. "A=present,B" sets A to 1 and then fails on B's empty direction.
    // "A=present,A=absent" fails as named twice.
    std::map<std::string, int> result;
    if (text.isEmpty())
        return result;
    for (const QString& entry : text.split(',')) {
        const int eq = entry.indexOf('=');
        const QString name = eq < 0 ? entry : entry.left(eq);
        const QString direction = eq < 0 ? QString() : entry.mid(eq + 1);
        if (!conditions.contains(name))
            throw UsageError{"--expect names \"" + name + "\", which is not a chosen condition (" +
                             conditions.join(", ") + ")."};
        int value;
        if (direction == "present")
            value = 1;
        else if (direction == "absent")
            value = 0;
        else if (direction == "either")
            value = -1;
        else
            throw UsageError{"--expect gives \"" + direction + "\" for " + name +
                             "; the directions are present, absent and either."};
        if (result.count(name.toStdString()))
            throw UsageError{"--expect names " + name + " twice."};
        result[name.toStdString()] = value;
    }
    return result;
}

// The data file read into a sheet by the reader of File > Open.
void read_data(const QString& path, Sheet& sheet) {
    // The type check comes first, so a file of an unsupported type is refused even when it does
    // not exist.
    if (!DataFile::supported(path))
        throw DataError{"cannot read \"" + path +
                        "\": the file type is not supported. Data files must end in .csv, .dat, "
                        ".txt, .sav, .zsav, .por or .dta."};
    QFile file(path);
    // A directory exists but is not a file, so it is reported as "could not open file." rather
    // than "no such file."
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw DataError{"cannot read \"" + path + "\": " +
                        (QFileInfo::exists(path) ? QString("could not open file.")
                                                 : QString("no such file."))};
    DataFile reader(&file, &sheet);
    if (!reader.read(path))
        throw DataError{"cannot read \"" + path + "\": " + reader.error};
    // Lines skipped after an empty line only raise a warning; the analysis goes on with the rows
    // that were read.
    if (reader.lines_not_read > 0) {
        // As File > Open warns: the data end at the first empty line.
        const QString rest = reader.lines_not_read == 1
                                 ? QString("1 line after it was not read.")
                                 : QString("%1 lines after it were not read.")
                                       .arg(reader.lines_not_read);
        print_error(QString("warning: reading stopped at the empty line %1. ")
                        .arg(reader.stop_line) +
                    rest);
    }
}

// Refuses a name that no column or more than one column carries, and, when
// asked, a column that is not numeric.
void check_variable(const Sheet& sheet, const QString& name, const QString& role,
                    bool numeric) {
    QStringList names;
    for (const std::string& n : sheet_names(sheet))
        names << QString::fromStdString(n);
    // Names are compared exactly, letter case included, so an outcome named "a" does not match a
    // column named "A".
    const int count = names.count(name);
    if (count == 0)
        throw DataError{"unknown variable \"" + name + "\" (" + role +
                        "). The variables are: " + names.join(", ") + "."};
    if (count > 1)
        throw DataError{"more than one column is named \"" + name + "\" (" + role +
                        "); rename one of them first."};
    // indexOf gives the first match, which is the only match once count is 1.
    if (numeric && !sheet_column_numeric(sheet, names.indexOf(name)))
        throw DataError{"the " + role + " variable \"" + name + "\" is not numeric."};
}

// Runs the analysis, appending its report to `sink` as the analysis writes
// it, so that a report of many cases need not be held whole in memory.
void run_analysis(const Options& o, ResultsSink& sink) {
    MemorySheet sheet;
    const QString path = QFileInfo(o.data).absoluteFilePath();
    read_data(path, sheet);

    check_variable(sheet, o.outcome, "outcome", true);
    // The outcome is put in first, so a condition equal to it is refused as chosen twice. chosen
    // ends up naming the outcome and every condition, the columns that must be sets; the case id
    // is not among them.
    QStringList chosen{o.outcome};
    for (const QString& c : o.conditions) {
        if (chosen.contains(c))
            throw DataError{"\"" + c + "\" is chosen twice (as outcome or condition)."};
        check_variable(sheet, c, "condition", true);
        chosen << c;
    }
    // This runs after the exact-name checks. Conditions such as "A" and "a" pass those checks as
    // distinct names and are refused only here.
    const QString clash = letter_case_clash(o.conditions);
    if (!clash.isEmpty())
        throw DataError{clash};
    if (!o.case_id.isEmpty())
        check_variable(sheet, o.case_id, "case id", false);
    // With a frequency threshold of at least 1 only the rows cases occupy take
    // part, so the table is built from them and many more conditions fit;
    // below 1 every configuration is listed, as in the window.
    const bool observed_only = o.frequency >= 1;
    const int cap = observed_only ? max_observed_conditions : TruthTable::max_conditions;
    // For example, 20 conditions with --freq 1 are checked against max_observed_conditions, while
    // with --freq 0.5 they are checked against TruthTable::max_conditions.
    if (o.conditions.size() > cap)
        throw DataError{QString("A truth table can have at most %1 causal conditions; "
                                "%2 were chosen.")
                            .arg(cap)
                            .arg(o.conditions.size())};
    // As in the desktop: memberships outside 0 to 1 would give figures that
    // mean nothing.
    const QString not_sets = not_a_set_message(
        chosen, [&sheet](const std::string& name) { return sheet_column(sheet, name); });
    if (!not_sets.isEmpty())
        throw DataError{not_sets};
    // Although --expect and --exclude are parsed only after the data have been read and checked, a
    // fault in either is still a UsageError and exits with status 2.
    const std::map<std::string, int> expected = parse_expectations(o.expect, o.conditions);
    std::vector<Cube> exclusions;
    try {
        if (!o.exclude.isEmpty())
            exclusions = parse_exclusions(o.exclude.split(','), o.conditions, "--exclude");
    } catch (const ExclusionError& e) {
        // A configuration that cannot be read is a fault of the command line. The same error type,
        // when raised by analysis_exclusions below, is instead a DataError.
        throw UsageError{e.message};
    }

    std::vector<std::string> conditions;
    for (const QString& c : o.conditions)
        conditions.push_back(c.toStdString());
    CodingThresholds thresholds;
    thresholds.frequency = o.frequency;
    thresholds.consistency = o.consistency;
    thresholds.pri = o.pri;

    // With --both-outcomes the negation follows, as a user would run it next
    // in the same session.
    ParsimoniousMemory memory;
    // The loop runs once, or twice with --both-outcomes. For example, --negate-outcome with
    // --both-outcomes analyses ~NAME first and then NAME, and both passes share `memory`.
    for (bool negated : o.both_outcomes ? std::vector<bool>{o.negate_outcome, !o.negate_outcome}
                                        : std::vector<bool>{o.negate_outcome}) {
        const std::string outcome = ((negated ? "~" : "") + o.outcome).toStdString();
        // Building the table takes the cases it leaves out from the labels
        // too, so each outcome starts from the sheet's whole list.
        std::unique_ptr<StringData> case_ids;
        if (!o.case_id.isEmpty())
            case_ids.reset(sheet_case_labels(sheet, o.case_id));
        TruthTable tt;
        build_truth_table(
            tt, conditions, outcome, case_ids.get(),
            [&sheet](const std::string& name) { return sheet_column(sheet, name); }, {},
            observed_only);
        // Cases that take no part in any row are named, so that a study never
        // loses them without a word; the analysis goes on.
        for (const std::string& lost : {tt.missing_text(), tt.half_membership_text()})
            if (!lost.empty())
                print_error("warning: " + QString::fromStdString(lost));

        // The analysis uses coded.table. The printed table is coded again from table_rows by
        // delete_and_code, which gives the same rows the truth table window sends to output.
        const CodedTruthTable coded = code_truth_table(tt, path, thresholds);
        if (o.print_truth_table) {
            std::vector<TableRow> rows = table_rows(tt);
            delete_and_code(rows, thresholds);
            // case_ids being present is what adds the case column to the printed table.
            sink.append(truth_table_text(rows, tt, case_ids != nullptr));
        }
        const int k = static_cast<int>(conditions.size());
        const Configurations held = coded_configurations(coded.table.rows, k);
        AnalysisExclusions excluded;
        try {
            excluded = analysis_exclusions(tt, coded.table, exclusions, held, o.exclude_csa,
                                           thresholds, "--exclude");
        } catch (const ExclusionError& e) {
            throw DataError{e.message};
        }
        PolicyChoices choices(o.chart, expected);
        Writer writer(&sink);
        QCA qca(choices, writer, coded.table, tt, case_ids.get(), coded.consistency_cutoff,
                coded.frequency_cutoff);
        qca.prime_cap = o.max_primes;
        qca.check_prime_cap_first = true;
        qca.extended = o.extended;
        qca.memory = &memory;
        qca.threshold_lines = threshold_lines(thresholds);
        qca.excluded = excluded.excluded;
        qca.exclusion_notes = excluded.notes;
        // The report goes into sink as it is written. If a check below then throws, write_report
        // discards everything the sink received, so no partial report is ever written.
        qca.minimize_standard(case_ids != nullptr);
        if (qca.too_many_primes)
            throw DataError{QString("too many prime implicants: a minimisation stopped at %1 "
                                    "(--max-primes). Please use fewer conditions.")
                                .arg(o.max_primes)};
        // A refusal recorded by the chart policy, for example one from the minimal policy, ends
        // the command with status 1 even though the minimisation finished.
        if (!choices.refusal.empty())
            throw DataError{"refused: " + QString::fromStdString(choices.refusal) + "."};
    }
}

void write_to_stdout(const QString& report) {
    const QByteArray bytes = report.toUtf8();
    const std::size_t written =
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    // A short write or a failed flush, such as one into a closed pipe, becomes exit status 1.
    if (written != static_cast<std::size_t>(bytes.size()) || std::fflush(stdout) != 0)
        throw DataError{"could not write the report to standard output."};
}

// Runs `produce` with a sink for the report. Into FILE the text goes as it is
// written, beside the file, and is moved over it only when the run ends well,
// so that FILE is either the whole report or untouched; a run that throws
// leaves it as it was. Standard output gets the text only at the end, so that
// a failed run writes nothing there either.
void write_report(const QString& output, const std::function<void(ResultsSink&)>& produce) {
    // With no FILE, the whole report is held in a string until produce returns. If produce throws,
    // write_to_stdout is never reached.
    if (output.isEmpty()) {
        QString report;
        StringSink sink(&report);
        produce(sink);
        write_to_stdout(report);
        return;
    }
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly))
        throw DataError{"could not write the report to \"" + output + "\": " + file.errorString() +
                        "."};
    DeviceSink sink(&file);
    produce(sink);
    // commit is not attempted when the sink failed. A QSaveFile destroyed without a commit, here
    // or when produce throws, discards its temporary file and leaves FILE as it was.
    if (!sink.ok() || !file.commit())
        throw DataError{"could not write the report to \"" + output + "\": " + file.errorString() +
                        "."};
}

// lumbo run SCRIPT [--output FILE]
int run_study(const QStringList& args) {
    QCommandLineParser parser;
    parser.addPositionalArgument("script", "the study script");
    const QCommandLineOption output_option("output", "write to FILE", "FILE");
    parser.addOption(output_option);
    // fail returns the status it is given, so each caller can return fail(...) in one step.
    auto fail = [](const QString& message, int status) {
        const QByteArray text = ("lumbo run: " + message + "\n").toUtf8();
        std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
        std::fflush(stderr);
        return status;
    };
    // The first element is taken as the program name, which is why "lumbo run" is put in front.
    if (!parser.parse(QStringList{"lumbo run"} + args)) {
        // The parser's own sentence ends in a period already.
        QString message = parser.errorText();
        if (!message.endsWith('.'))
            message += '.';
        return fail(message, 2);
    }
    // A second --output would silently win over the first, as analyze
    // refuses it.
    if (parser.values(output_option).size() > 1)
        return fail("option --output is given twice.", 2);
    if (parser.positionalArguments().size() != 1)
        return fail("give one script (lumbo run SCRIPT [--output FILE]).", 2);
    // Only one file name is left at this point, since any other count of positional arguments was
    // refused above.
    const QString script = parser.positionalArguments()[0];
    const QString output = parser.value(output_option);
    if (parser.isSet(output_option) && output.isEmpty())
        return fail("--output needs a file name.", 2);

    QFile file(script);
    if (!QFileInfo(script).isFile() || !file.open(QIODevice::ReadOnly))
        return fail("cannot read \"" + script + "\": " +
                        (QFileInfo::exists(script) ? "could not open file." : "no such file."),
                    1);
    const QString text = script_file_text(file.readAll());
    QString error;
    bool refused = false;
    QStringList warnings;
    try {
        // The lambda throws on a refused line, so that write_report writes nothing. `refused`
        // records that `error` already holds the SCRIPT:LINE message.
        write_report(output, [&](ResultsSink& sink) {
            MemorySheet sheet;
            ScriptContext context(script, sheet, sink);
            if (!run_script(context, text, error)) {
                refused = true;
                throw DataError{error};
            }
            warnings = context.warning_lines();
        });
    } catch (const DataError& e) {
        // A refusal is printed as it is, with no "lumbo run:" prefix, so that the script file and
        // line come first.
        if (refused) {
            const QByteArray bytes = (error + "\n").toUtf8();
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
            std::fflush(stderr);
            return 1;
        }
        // Other failures, such as the report file not being writable, get the "lumbo run:" prefix.
        return fail(e.message, 1);
    }
    // What the lines warned of, once the run has ended well: a refused run
    // reports its refusal alone.
    if (!warnings.isEmpty()) {
        const QByteArray bytes = (warnings.join('\n') + "\n").toUtf8();
        std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stderr);
        std::fflush(stderr);
    }
    return 0;
}

} // namespace

const char* lumbo_version() { return LUMBO_VERSION; }

// The first element of `arguments` is taken as the program name. value(0) gives an empty string
// when no file is named.
QString desktop_file_argument(const QStringList& arguments) {
    QCommandLineParser parser;
    parser.addPositionalArgument("FILE", "the data file to open");
    // Options the desktop does not know are left alone, as before.
    parser.parse(arguments);
    return parser.positionalArguments().value(0);
}

// These first words are the only ones that select the command line. "lumbo FILE", and no argument
// at all, start the desktop instead.
bool is_command_line(int argc, char* argv[]) {
    if (argc < 2)
        return false;
    const QString first = QString::fromLocal8Bit(argv[1]);
    return first == "analyze" || first == "run" || first == "--help" || first == "-h" || first == "help" ||
           first == "--version";
}

int run_command_line(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // --version is answered before any Qt application object exists. Its status is 1 only when
    // standard output cannot be flushed.
    if (args[0] == "--version") {
        std::printf("lumbo %s\n", lumbo_version());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // "run --help" and "run -h" skip this branch and reach the usage text below, because "run" is
    // not "analyze".
    if (args[0] == "run" && !args.contains("--help") && !args.contains("-h")) {
        args.removeFirst();
        // Every Qt message is dropped while a script runs; only the script's own refusal, warnings
        // and write errors reach standard error.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // Qt is given only the program name, so none of the script's arguments can be read as Qt
        // options.
        int qt_argc = 1;
        char* qt_argv[] = {argv[0], nullptr};
        QCoreApplication app(qt_argc, qt_argv);
        QCoreApplication::setOrganizationName("qca");
        QCoreApplication::setApplicationName("lumbo");
        return run_study(args);
    }
    // "help", "-h" and "--help" all end here, printing the usage text with status 0.
    if (args[0] != "analyze") {
        print_usage();
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    args.removeFirst();
    if (args.contains("--help") || args.contains("-h")) {
        print_usage();
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    Options options;
    try {
        // The arguments are parsed before any application object is created, so a usage error
        // returns before Qt is set up.
        options = parse(args);
    } catch (const UsageError& e) {
        print_error(e.message);
        print_error("see lumbo --help.");
        return 2;
    }

    // The data are read into a sheet in memory: no display and no window
    // system are needed. Qt sees no command-line arguments of ours.
    // Standard error carries this command's own messages: the toolkit's
    // notes are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Only critical and fatal messages are passed on, with the analyze prefix; warnings and
        // debug output are dropped.
        if (type == QtCriticalMsg || type == QtFatalMsg)
            print_error(text);
    });
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QCoreApplication app(qt_argc, qt_argv);
    QCoreApplication::setOrganizationName("qca");
    QCoreApplication::setApplicationName("lumbo");

    try {
        // Both usage and data errors can come from inside the run, since --expect and --exclude
        // are read there. The catch clauses below map them to exit statuses 2 and 1.
        write_report(options.output, [&options](ResultsSink& sink) { run_analysis(options, sink); });
    } catch (const UsageError& e) {
        print_error(e.message);
        return 2;
    } catch (const DataError& e) {
        print_error(e.message);
        return 1;
    }
    return 0;
}
