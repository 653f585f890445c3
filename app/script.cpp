#include "app/script.h"

#include "data/datafile.h"
#include "data/sheet.h"
#include "data/variablechecks.h"
#include "engine/chartcover.h"
#include "engine/qca.h"
#include "output/writer.h"
#include "truthtable/batchtable.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

QString ScriptLine::rest_after(int word) const {
    if (word <= 0)
        return text.trimmed();
    if (word > static_cast<int>(ends.size()))
        return QString();
    return text.mid(ends[static_cast<std::size_t>(word - 1)]).trimmed();
}

namespace {

// Splits one line; false when a quote does not close.
bool split_line(const QString& text, ScriptLine& line) {
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        if (text[i] == QLatin1Char('#'))
            break;
        QString word;
        bool quoted = false;
        if (text[i] == QLatin1Char('"')) {
            quoted = true;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == QLatin1Char('"')) {
                    if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                        word += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                word += text[i++];
            }
            if (!closed)
                return false;
        } else {
            while (i < n && !text[i].isSpace())
                word += text[i++];
        }
        line.words << word;
        line.quoted.push_back(quoted);
        line.ends.push_back(i);
    }
    return true;
}

struct ScriptError {
    QString message;
};

// The state a script builds up as it runs: the sheet, the data file's name
// and the truth table with its coding and the answers for the minimisation.
class Runner {
public:
    Runner(const QString& script, QString& output) : script(script), sink(&output) {}
    void run(const ScriptLine& line);

private:
    void open(const ScriptLine& line);
    void truth_table(const ScriptLine& line);
    void delete_and_code(const ScriptLine& line);
    void chart(const ScriptLine& line);
    void expect(const ScriptLine& line);
    void standard_analyses();
    void need_table(const QString& command) const;
    void check_variable(const QString& name, bool numeric) const;
    double number(const ScriptLine& line, int word, const QString& what) const;

    QString script;
    StringSink sink;
    MemorySheet sheet;
    QString data_file;
    bool have_data = false;
    TruthTable table;
    bool have_table = false;
    std::unique_ptr<StringData> case_ids;
    bool coded_ready = false;
    CodedTruthTable coded;
    ChartPolicy policy = ChartPolicy::first;
    std::map<std::string, int> expected;
};

// True when the word at `index` is the keyword, written without quotes.
bool is_keyword(const ScriptLine& line, int index, const char* keyword) {
    return index < line.words.size() && !line.quoted[static_cast<std::size_t>(index)] &&
           line.words[index] == QLatin1String(keyword);
}

bool is(const ScriptLine& line, std::initializer_list<const char*> words) {
    int i = 0;
    for (const char* w : words) {
        if (i >= line.words.size() || line.quoted[static_cast<std::size_t>(i)] ||
            line.words[i] != QLatin1String(w))
            return false;
        ++i;
    }
    return true;
}

void Runner::run(const ScriptLine& line) {
    const QString command = line.words[0];
    if (is(line, {"open"}))
        open(line);
    else if (is(line, {"truth", "table"}))
        truth_table(line);
    else if (is(line, {"delete", "and", "code"}))
        delete_and_code(line);
    else if (is(line, {"chart"}))
        chart(line);
    else if (is(line, {"expect"}))
        expect(line);
    else if (is(line, {"standard", "analyses"})) {
        if (line.words.size() != 2)
            throw ScriptError{"standard analyses takes nothing after it."};
        standard_analyses();
    } else {
        static const QStringList later{"save",     "new",       "compute", "recode",
                                       "select",   "cancel",    "add",     "delete",
                                       "rename",   "set",       "necessary", "subset",
                                       "coincidence", "descriptives", "analytic",
                                       "specify"};
        if (later.contains(command))
            throw ScriptError{"\"" + command +
                              "\" is a command of the desktop's scripts that lumbo run "
                              "cannot run yet."};
        throw ScriptError{"there is no command \"" + command + "\"."};
    }
}

void Runner::open(const ScriptLine& line) {
    if (line.words.size() != 2)
        throw ScriptError{"open takes one file name (in quotes when it holds blanks)."};
    QString path = line.words[1];
    if (QFileInfo(path).isRelative())
        path = QFileInfo(script).absoluteDir().filePath(path);
    path = QFileInfo(path).absoluteFilePath();
    if (DataFile::delimiter_for(path) == 0)
        throw ScriptError{"cannot read \"" + line.words[1] +
                          "\": the file type is not supported. Data files must end in .csv, "
                          ".dat or .txt."};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw ScriptError{"cannot read \"" + line.words[1] + "\": " +
                          (QFileInfo::exists(path) ? QString("could not open file.")
                                                   : QString("no such file."))};
    DataFile reader(&file, &sheet);
    if (!reader.read(path))
        throw ScriptError{"cannot read \"" + line.words[1] + "\": " + reader.error};
    data_file = path;
    have_data = true;
    have_table = false;
    coded_ready = false;
}

void Runner::check_variable(const QString& name, bool numeric) const {
    int count = 0;
    for (int c = 0; c < sheet.column_count(); ++c)
        if (sheet.column_name(c) == name)
            ++count;
    if (count == 0)
        throw ScriptError{"there is no variable named " + name};
    if (count > 1)
        throw ScriptError{"more than one column is named " + name + "; rename one of them first."};
    if (numeric && !sheet_column_numeric(sheet, sheet_column_index(sheet, name)))
        throw ScriptError{"the variable " + name + " is not numeric."};
}

// truth table OUTCOME [negated] conditions A B C ... [case NAME]
void Runner::truth_table(const ScriptLine& line) {
    if (!have_data)
        throw ScriptError{"there are no data; open a data file first."};
    int i = 2;
    if (i >= line.words.size())
        throw ScriptError{"truth table needs an outcome and its conditions."};
    const QString outcome = line.words[i++];
    bool negated = false;
    if (i < line.words.size() && is_keyword(line, i, "negated")) {
        negated = true;
        ++i;
    }
    if (i >= line.words.size() || !is_keyword(line, i, "conditions"))
        throw ScriptError{"truth table needs \"conditions\" and their names after the outcome."};
    ++i;
    QStringList conditions;
    while (i < line.words.size() && !is_keyword(line, i, "case"))
        conditions << line.words[i++];
    QString case_id;
    if (i < line.words.size()) {
        if (i + 2 != line.words.size())
            throw ScriptError{"case takes one variable name, at the end of the line."};
        case_id = line.words[i + 1];
    }
    if (conditions.isEmpty())
        throw ScriptError{"truth table needs at least one condition."};
    check_variable(outcome, true);
    QStringList chosen{outcome};
    for (const QString& c : conditions) {
        if (chosen.contains(c))
            throw ScriptError{c + " is chosen twice (as outcome or condition)."};
        check_variable(c, true);
        chosen << c;
    }
    const QString clash = letter_case_clash(conditions);
    if (!clash.isEmpty())
        throw ScriptError{clash};
    if (!case_id.isEmpty())
        check_variable(case_id, false);
    if (conditions.size() > TruthTable::max_conditions)
        throw ScriptError{QString("A truth table can have at most %1 causal conditions; "
                                  "%2 were chosen.")
                              .arg(TruthTable::max_conditions)
                              .arg(conditions.size())};
    const QString not_sets = not_a_set_message(
        chosen, [this](const std::string& name) { return sheet_column(sheet, name); });
    if (!not_sets.isEmpty())
        throw ScriptError{not_sets};

    case_ids.reset(case_id.isEmpty() ? nullptr : sheet_case_labels(sheet, case_id));
    std::vector<std::string> names;
    for (const QString& c : conditions)
        names.push_back(c.toStdString());
    build_truth_table(table, names, ((negated ? "~" : "") + outcome).toStdString(),
                      case_ids.get(),
                      [this](const std::string& name) { return sheet_column(sheet, name); });
    have_table = true;
    coded_ready = false;
    policy = ChartPolicy::first;
    expected.clear();
}

void Runner::need_table(const QString& command) const {
    if (!have_table)
        throw ScriptError{"there is no truth table for " + command + "; run truth table first."};
}

double Runner::number(const ScriptLine& line, int word, const QString& what) const {
    if (word >= line.words.size())
        throw ScriptError{what + " needs a number."};
    bool ok = false;
    const double v = line.words[word].toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ScriptError{"\"" + line.words[word] + "\" is not a number. Please give a number for " +
                          what + "."};
    return v;
}

// delete and code frequency N consistency X
void Runner::delete_and_code(const ScriptLine& line) {
    need_table("delete and code");
    CodingThresholds thresholds;
    for (int i = 3; i < line.words.size(); i += 2) {
        if (is_keyword(line, i, "frequency"))
            thresholds.frequency = number(line, i + 1, "the frequency threshold");
        else if (is_keyword(line, i, "consistency"))
            thresholds.consistency = number(line, i + 1, "the consistency threshold");
        else if (is_keyword(line, i, "pri"))
            thresholds.pri = number(line, i + 1, "the PRI consistency threshold");
        else
            throw ScriptError{"delete and code takes frequency N, consistency X and pri X, not \"" +
                              line.words[i] + "\"."};
    }
    coded = code_truth_table(table, data_file, thresholds);
    coded_ready = true;
}

// chart first | all | minimal
void Runner::chart(const ScriptLine& line) {
    if (line.words.size() != 2)
        throw ScriptError{"chart takes one answer: first, all or minimal."};
    const QString& answer = line.words[1];
    if (answer == "first")
        policy = ChartPolicy::first;
    else if (answer == "all")
        policy = ChartPolicy::all;
    else if (answer == "minimal")
        policy = ChartPolicy::minimal;
    else
        throw ScriptError{"chart takes first, all or minimal, not \"" + answer + "\"."};
}

// expect NAME present|absent|either ...
void Runner::expect(const ScriptLine& line) {
    need_table("expect");
    if (line.words.size() < 3 || line.words.size() % 2 == 0)
        throw ScriptError{"expect takes pairs of a condition and present, absent or either."};
    for (int i = 1; i < line.words.size(); i += 2) {
        const std::string name = line.words[i].toStdString();
        const auto& names = table.condition_names;
        if (std::find(names.begin(), names.end(), name) == names.end())
            throw ScriptError{line.words[i] + " is not a condition of the truth table."};
        const QString& direction = line.words[i + 1];
        if (direction == "present")
            expected[name] = 1;
        else if (direction == "absent")
            expected[name] = 0;
        else if (direction == "either")
            expected[name] = -1;
        else
            throw ScriptError{"expect gives \"" + direction + "\" for " + line.words[i] +
                              "; the directions are present, absent and either."};
    }
}

void Runner::standard_analyses() {
    need_table("standard analyses");
    if (!coded_ready)
        throw ScriptError{"the truth table is not coded; run delete and code first."};
    PolicyChoices choices(policy, expected);
    Writer writer(&sink);
    QCA qca(choices, writer, coded.table, table, case_ids.get(), coded.consistency_cutoff,
            coded.frequency_cutoff);
    qca.minimize_standard(case_ids != nullptr);
    if (qca.too_many_primes)
        throw ScriptError{"too many prime implicants; please use fewer conditions."};
    if (!choices.refusal.empty())
        throw ScriptError{"refused: " + QString::fromStdString(choices.refusal) + "."};
}

} // namespace

bool split_script(const QString& text, std::vector<ScriptLine>& lines, QString& error,
                  int& error_line) {
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (int i = 0; i < raw.size(); ++i) {
        ScriptLine line;
        line.number = i + 1;
        line.text = raw[i];
        if (line.text.endsWith(QLatin1Char('\r')))
            line.text.chop(1);
        if (!split_line(line.text, line)) {
            error = "a quote is not closed.";
            error_line = line.number;
            return false;
        }
        if (!line.words.isEmpty())
            lines.push_back(line);
    }
    return true;
}

bool run_script(const QString& file, const QString& text, QString& output, QString& error) {
    const QString& name = file;
    std::vector<ScriptLine> lines;
    int error_line = 0;
    if (!split_script(text, lines, error, error_line)) {
        error = QString("%1:%2: %3").arg(name).arg(error_line).arg(error);
        return false;
    }
    Runner runner(file, output);
    for (const ScriptLine& line : lines) {
        try {
            runner.run(line);
        } catch (const ScriptError& e) {
            error = QString("%1:%2: %3").arg(name).arg(line.number).arg(e.message);
            return false;
        }
    }
    return true;
}
