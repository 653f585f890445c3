#include "app/cli.h"

#include "app/checks.h"
#include "app/mainwindow.h"
#include "data/datafile.h"
#include "engine/chartcover.h"
#include "engine/qca.h"
#include "output/writer.h"
#include "truthtable/batchtable.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>
#include <QTableWidget>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const char* const usage_text =
    "Usage:\n"
    "  lumbo                 start the desktop application\n"
    "  lumbo analyze DATA --outcome NAME --conditions A,B,C [options]\n"
    "  lumbo --help          show this help\n"
    "  lumbo --version       show the version\n"
    "\n"
    "Commands:\n"
    "  analyze   Reads DATA (.csv, .dat or .txt, as File > Open reads it), builds\n"
    "            the truth table as Analyze > Truth Table Algorithm does, deletes\n"
    "            and codes its rows, runs Standard Analyses and writes the report\n"
    "            the results pane would show (UTF-8).\n"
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
    "  --max-primes N          stop, and write no report, when a minimisation finds\n"
    "                          more than N prime implicants (default 2000000,\n"
    "                          about 1 GiB of memory)\n"
    "  --output FILE           write the report to FILE instead of standard output\n"
    "\n"
    "Exit status: 0 when the report was written whole, 1 when the data or the\n"
    "analysis was refused, 2 when the command line is wrong. Nothing is written\n"
    "to FILE unless the whole report is.\n";

void print_error(const QString& message) {
    const QByteArray text = ("lumbo analyze: " + message + "\n").toUtf8();
    std::fwrite(text.constData(), 1, static_cast<std::size_t>(text.size()), stderr);
    std::fflush(stderr);
}

struct UsageError {
    QString message;
};
struct DataError {
    QString message;
};

struct Options {
    QString data;
    QString outcome;
    bool negate_outcome = false;
    QStringList conditions;
    QString case_id;
    double frequency = 1;
    double consistency = 0.8;
    QString expect;
    ChartPolicy chart = ChartPolicy::first;
    QString output;
    std::uint64_t max_primes = MINFUN_PRIME_CAP;
};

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
    const qulonglong v = text.trimmed().toULongLong(&ok);
    if (!ok || v == 0)
        throw UsageError{option + " takes a whole number of at least 1, not \"" + text + "\"."};
    return v;
}

// The options of analyze, each once; every one but --negate-outcome takes a
// value, given as --option value or --option=value.
const QStringList value_options{"outcome", "conditions", "case-id", "freq",      "cons",
                                "expect",  "chart",      "output",  "max-primes"};

void add_options(QCommandLineParser& parser) {
    parser.addPositionalArgument("DATA", "the data file");
    parser.addOption(QCommandLineOption("negate-outcome"));
    for (const QString& name : value_options)
        parser.addOption(QCommandLineOption(name, QString(), "value"));
}

// Turns the parser's complaint into this command's own sentence, for the
// first argument in order that it could not take.
UsageError parser_error(const QCommandLineParser& parser, const QStringList& args) {
    const QStringList unknown = parser.unknownOptionNames();
    for (const QString& arg : args) {
        if (arg == "--")
            break;
        if (!arg.startsWith('-') || arg == "-")
            continue;
        const QString option = arg.section('=', 0, 0);
        if (option == "--negate-outcome" && arg.contains('='))
            return UsageError{"option --negate-outcome takes no value."};
        QString name = option;
        while (name.startsWith('-'))
            name.remove(0, 1);
        if (unknown.contains(name))
            return UsageError{"unknown option " + option + "."};
    }
    if (!unknown.isEmpty())
        return UsageError{"unknown option -" + unknown.first() + "."};
    // The parser takes whatever follows an option as its value, so only the
    // last argument can lack one.
    return UsageError{"option " + args.last() + " needs a value."};
}

Options parse(const QStringList& args) {
    QCommandLineParser parser;
    add_options(parser);
    if (!parser.parse(QStringList{"analyze"} << args))
        throw parser_error(parser, args);
    QStringList seen;
    for (const QString& name : parser.optionNames()) {
        if (seen.contains(name))
            throw UsageError{"option " + dashes(name) + " is given twice."};
        seen << name;
    }
    Options o;
    o.negate_outcome = parser.isSet("negate-outcome");
    o.outcome = parser.value("outcome");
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
        else if (name == "max-primes")
            o.max_primes = read_count(value, "--max-primes");
        else if (name == "chart")
            o.chart = read_chart(value);
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        throw UsageError{"more than one data file given (\"" + positional[0] + "\", \"" +
                         positional[1] + "\")."};
    if (positional.isEmpty())
        throw UsageError{"no data file given."};
    o.data = positional[0];
    o.expect = parser.value("expect");
    o.output = parser.value("output");
    if (o.outcome.isEmpty())
        throw UsageError{"no outcome given (--outcome NAME)."};
    if (!parser.isSet("conditions") || o.conditions.isEmpty() ||
        (o.conditions.size() == 1 && o.conditions[0].isEmpty()))
        throw UsageError{"no conditions given (--conditions A,B,C)."};
    if (o.output.isEmpty() && parser.isSet("output"))
        throw UsageError{"--output needs a file name."};
    return o;
}

// The expectations by condition name: 1 present, 0 absent, -1 either.
std::map<std::string, int> parse_expectations(const QString& text, const QStringList& conditions) {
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
void read_data(const QString& path, QTableWidget& sheet) {
    if (DataFile::delimiter_for(path) == 0)
        throw DataError{"cannot read \"" + path +
                        "\": the file type is not supported. Data files must end in .csv, .dat "
                        "or .txt."};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw DataError{"cannot read \"" + path + "\": " +
                        (QFileInfo::exists(path) ? QString("could not open file.")
                                                 : QString("no such file."))};
    DataFile reader(&file, &sheet);
    reader.read(path);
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

QStringList sheet_names(const QTableWidget& sheet) {
    QStringList names;
    for (int c = 0; c < sheet.columnCount(); ++c) {
        const QTableWidgetItem* h = sheet.horizontalHeaderItem(c);
        names << (h ? h->text() : QString());
    }
    return names;
}

// Refuses a name that no column or more than one column carries, and, when
// asked, a column that is not numeric.
void check_variable(const QTableWidget& sheet, const QString& name, const QString& role,
                    bool numeric) {
    const QStringList names = sheet_names(sheet);
    const int count = names.count(name);
    if (count == 0)
        throw DataError{"unknown variable \"" + name + "\" (" + role +
                        "). The variables are: " + names.join(", ") + "."};
    if (count > 1)
        throw DataError{"more than one column is named \"" + name + "\" (" + role +
                        "); rename one of them first."};
    if (numeric && !sheet_column_numeric(&sheet, names.indexOf(name)))
        throw DataError{"the " + role + " variable \"" + name + "\" is not numeric."};
}

// Conditions a command-line run accepts when the table holds only the rows
// that cases occupy; the prime implicant cap bounds the work beyond that.
constexpr int max_observed_conditions = 30;

QString run_analysis(const Options& o) {
    QTableWidget sheet;
    const QString path = QFileInfo(o.data).absoluteFilePath();
    read_data(path, sheet);

    check_variable(sheet, o.outcome, "outcome", true);
    QStringList chosen{o.outcome};
    for (const QString& c : o.conditions) {
        if (chosen.contains(c))
            throw DataError{"\"" + c + "\" is chosen twice (as outcome or condition)."};
        check_variable(sheet, c, "condition", true);
        chosen << c;
    }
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
    if (o.conditions.size() > cap)
        throw DataError{QString("A truth table can have at most %1 causal conditions; "
                                "%2 were chosen.")
                            .arg(cap)
                            .arg(o.conditions.size())};
    // As in the desktop: memberships outside 0 to 1 would give figures that
    // mean nothing.
    const QString not_sets = not_a_set_message(
        chosen, [&sheet](const std::string& name) { return sheet_column(&sheet, name); });
    if (!not_sets.isEmpty())
        throw DataError{not_sets};
    const std::map<std::string, int> expected = parse_expectations(o.expect, o.conditions);

    std::unique_ptr<StringData> case_ids;
    if (!o.case_id.isEmpty())
        case_ids.reset(sheet_case_labels(&sheet, o.case_id));
    std::vector<std::string> conditions;
    for (const QString& c : o.conditions)
        conditions.push_back(c.toStdString());
    const std::string outcome = ((o.negate_outcome ? "~" : "") + o.outcome).toStdString();
    TruthTable tt;
    build_truth_table(tt, conditions, outcome, case_ids.get(),
                      [&sheet](const std::string& name) { return sheet_column(&sheet, name); },
                      {}, observed_only);
    // Cases that take no part in any row are named, so that a study never
    // loses them without a word; the analysis goes on.
    for (const std::string& lost : {tt.missing_text(), tt.half_membership_text()})
        if (!lost.empty())
            print_error("warning: " + QString::fromStdString(lost));

    const CodedTruthTable coded = code_truth_table(tt, path, o.frequency, o.consistency);
    PolicyChoices choices(o.chart, expected);
    QString report;
    StringSink sink(&report);
    Writer writer(&sink);
    QCA qca(choices, writer, coded.table, tt, case_ids.get(), coded.consistency_cutoff,
            coded.frequency_cutoff);
    qca.prime_cap = o.max_primes;
    qca.minimize_standard(case_ids != nullptr);
    if (qca.too_many_primes)
        throw DataError{QString("too many prime implicants: a minimisation stopped at %1 "
                                "(--max-primes). Please use fewer conditions.")
                            .arg(o.max_primes)};
    if (!choices.refusal.empty())
        throw DataError{"refused: " + QString::fromStdString(choices.refusal) + "."};
    return report;
}

void write_report(const QString& report, const QString& output) {
    const QByteArray bytes = report.toUtf8();
    if (output.isEmpty()) {
        const std::size_t written =
            std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
        if (written != static_cast<std::size_t>(bytes.size()) || std::fflush(stdout) != 0)
            throw DataError{"could not write the report to standard output."};
        return;
    }
    // Written beside the file and moved over it at the end, so that FILE is
    // either the whole report or untouched.
    QSaveFile file(output);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw DataError{"could not write the report to \"" + output + "\": " + file.errorString() +
                        "."};
}

} // namespace

const char* lumbo_version() { return LUMBO_VERSION; }

bool is_command_line(int argc, char* argv[]) {
    if (argc < 2)
        return false;
    const QString first = QString::fromLocal8Bit(argv[1]);
    return first == "analyze" || first == "--help" || first == "-h" || first == "help" ||
           first == "--version";
}

int run_command_line(int argc, char* argv[]) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args[0] == "--version") {
        std::printf("lumbo %s\n", lumbo_version());
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (args[0] != "analyze") {
        std::fputs(usage_text, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    args.removeFirst();
    if (args.contains("--help") || args.contains("-h")) {
        std::fputs(usage_text, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

    Options options;
    try {
        options = parse(args);
    } catch (const UsageError& e) {
        print_error(e.message);
        print_error("see lumbo --help.");
        return 2;
    }

    // The reader fills a table widget, so a widget application is needed;
    // the offscreen platform needs no display. Qt sees no command-line
    // arguments of ours.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries this command's own messages: the toolkit's
    // notes about the platform (no runtime directory, no fonts) are dropped.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            print_error(text);
    });
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication app(qt_argc, qt_argv);
    QCoreApplication::setOrganizationName("qca");
    QCoreApplication::setApplicationName("lumbo");

    try {
        const QString report = run_analysis(options);
        write_report(report, options.output);
    } catch (const UsageError& e) {
        print_error(e.message);
        return 2;
    } catch (const DataError& e) {
        print_error(e.message);
        return 1;
    }
    return 0;
}
