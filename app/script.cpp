/*
 * Splits script text into lines of words, finds each line's command by the longest run of leading
 * keywords that matches, and runs the lines in order against one ScriptContext. The writing
 * helpers produce words and expressions that the splitter reads back unchanged. Before a save line
 * writes, keep_before_saving gives the old file a second name. A refused line makes run_script
 * call restore_saved_files, a finished run calls forget_saved_files, and the destructor restores
 * whatever is still listed.
 */
#include "app/script.h"

#include "data/sheet.h"
#include "output/writer.h"
#include "truthtable/stringdata.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <exception>
#include <new>
#include <unistd.h>

// Zero or fewer words gives the whole trimmed line, and more words than the line holds gives
// empty; otherwise everything after that word, comment included, so for "set x 3 # a",
// rest_after(1) is "x 3 # a".
QString ScriptLine::rest_after(int word) const {
    if (word <= 0)
        return text.trimmed();
    if (word > static_cast<int>(ends.size()))
        return QString();
    return text.mid(ends[static_cast<std::size_t>(word - 1)]).trimmed();
}

// Runs from the end of the preceding word to the end of the last word, so a trailing comment is
// dropped; a lone quoted last word comes back unquoted, so for x "a b", expression_after(1) is a
// b.
QString ScriptLine::expression_after(int word) const {
    const int count = static_cast<int>(ends.size());
    if (word < 0 || word >= count)
        return QString();
    if (word + 1 == count && quoted[static_cast<std::size_t>(word)])
        return words[word];
    const int start = word == 0 ? 0 : ends[static_cast<std::size_t>(word - 1)];
    return text.mid(start, ends.back() - start).trimmed();
}

namespace {

// Splits one line; false when a quote does not close.
bool split_line(const QString& text, ScriptLine& line) {
    // For a quoted word the recorded end lies past its closing quote, so rest_after and
    // expression_after never cut into it.
    int i = 0;
    const int n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
            continue;
        }
        // Only at a word's start does # begin a comment; in an unquoted word such as a#b it is
        // part of the word.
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
                    // A doubled quote adds one quote and keeps the word open.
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

} // namespace

// A quoted word never matches, so a column named like a keyword can still be written, quoted.
bool is_keyword(const ScriptLine& line, int index, const char* keyword) {
    return index >= 0 && index < line.words.size() && !line.quoted[static_cast<std::size_t>(index)] &&
           line.words[index] == QLatin1String(keyword);
}

bool starts_with(const ScriptLine& line, std::initializer_list<const char*> words) {
    int i = 0;
    for (const char* w : words)
        if (!is_keyword(line, i++, w))
            return false;
    return true;
}

// Words that are not numbers and values that are not finite are refused with the same message.
double script_number(const ScriptLine& line, int index, const QString& what) {
    if (index >= line.words.size())
        throw ScriptError{what + " needs a number."};
    bool ok = false;
    const double v = line.words[index].toDouble(&ok);
    if (!ok || !std::isfinite(v))
        throw ScriptError{"\"" + line.words[index] + "\" is not a number. Please give a number for " +
                          what + "."};
    return v;
}

namespace {

// Every keyword of the language: a name spelt like one is quoted when written,
// so that no command reads it as the keyword.
const QStringList& keywords() {
    // Consulted when writing words, never when splitting them.
    static const QStringList words{
        "open",       "save",        "new",          "from",       "expression", "compute",
        "recode",     "into",        "select",       "if",         "cancel",     "selection",
        "add",        "variable",    "delete",       "rename",     "set",        "cases",
        "necessary",  "subset",      "superset",     "coincidence", "descriptives", "analytic",
        "induction",  "truth",       "table",        "negated",    "conditions", "case",
        "and",        "code",        "frequency",    "consistency", "pri",       "chart",
        "first",      "all",         "minimal",      "primes",     "expect",     "present",
        "absent",     "either",      "standard",     "analyses",   "specify",    "analysis",
        "row",        "extended",    "on",           "off",        "sort",       "send",
        "thru",       "lowest",      "highest",      "missing",    "else",       "copy",
        "exclude",    "contradictory", "reset",     "positive",   "negative",   "dontcare",
        "remainders", "true",        "false",        "cell",       "number",     "raw",
        "column",     "run"};
    return words;
}

} // namespace

// Quoting is needed when the word is empty, is a keyword, opens with a quote, or holds a blank or
// #; a"b stays bare, since split_line treats only a quote at a word's start as opening one.
QString script_word(const QString& word) {
    bool plain = !word.isEmpty() && !keywords().contains(word) && !word.startsWith('"');
    for (const QChar c : word)
        if (c.isSpace() || c == QLatin1Char('#'))
            plain = false;
    if (plain)
        return word;
    QString quoted = word;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return "\"" + quoted + "\"";
}

QString script_words(const QStringList& words) {
    QStringList written;
    for (const QString& w : words)
        written << script_word(w);
    return written.join(QLatin1Char(' '));
}

QString script_expression(const QString& expression) {
    std::vector<ScriptLine> lines;
    QString error;
    int error_line = 0;
    // Round-trips through a dummy line "x " + expression: a leading or trailing blank, a #
    // comment, an unclosed quote or a lone quoted word makes expression_after(1) differ, and the
    // whole expression is then quoted.
    if (!expression.contains(QLatin1Char('\n')) &&
        split_script("x " + expression, lines, error, error_line) && lines.size() == 1 &&
        lines[0].expression_after(1) == expression)
        return expression;
    QString quoted = expression;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return "\"" + quoted + "\"";
}

QString single_line(const QString& text) {
    // A "//" comment ran to the end of its line; once the lines are joined it
    // would swallow the lines after it, so it becomes a /* */ comment. Only
    // a "//" outside the expression's quotes starts a comment.
    QStringList lines = text.split(QRegularExpression("\\r\\n|[\\n\\r\\x{2028}\\x{2029}]"));
    // The last line is skipped because its // comment already runs to the end of the joined text.
    for (int l = 0; l + 1 < lines.size(); ++l) {
        QString& line = lines[l];
        QChar quote;
        // The scan stops one short of the end since // takes two characters; inside quotes a
        // backslash skips the next character, so an escaped quote does not end the string.
        for (int i = 0; i + 1 < line.size(); ++i) {
            const QChar c = line[i];
            if (!quote.isNull()) {
                if (c == QLatin1Char('\\'))
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('/') && line[i + 1] == QLatin1Char('/')) {
                QString comment = line.mid(i + 2);
                comment.replace("*/", "* /");
                line = line.left(i) + "/*" + comment + " */";
                break;
            }
        }
    }
    return lines.join(QLatin1Char(' '));
}

QString script_number_text(double value) {
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

ScriptContext::~ScriptContext() {
    // A script that stopped without its end being reached changed nothing.
    restore_saved_files();
}

QString ScriptContext::keep_before_saving(const QString& path) {
    const QFileInfo info(path);
    // The save writes through a link to the file it points at.
    const QString target = info.isSymLink() ? info.symLinkTarget() : path;
    // A file that does not exist yet is listed with no kept name, so restoring removes what the
    // save creates.
    if (!QFileInfo::exists(target)) {
        saved_files.push_back({target, QString()});
        return QString();
    }
    // The old file gets a second name beside it: nothing is read or copied,
    // and replacing the first name leaves the file under the second whole.
    // Where the file system has no such names, a copy is made; a file that
    // cannot be copied is not written over.
    const QString folder = QFileInfo(target).absolutePath();
    const QString base = "." + QFileInfo(target).fileName() + ".kept";
    QString kept;
    // Tries .name.kept, then .name.kept1 through .name.kept999, skipping names in use, dangling
    // links included; a link that fails with EEXIST moves on to the next name, and any other
    // failure falls back to copying under this name.
    for (int i = 0; kept.isEmpty() && i < 1000; ++i) {
        const QString candidate =
            QDir(folder).filePath(i == 0 ? base : base + QString::number(i));
        if (QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink())
            continue;
        const QByteArray from = QFile::encodeName(target);
        const QByteArray to = QFile::encodeName(candidate);
        if (::link(from.constData(), to.constData()) == 0) {
            kept = candidate;
            break;
        }
        if (errno == EEXIST)
            continue;
        QFile copy(target);
        if (!copy.copy(candidate))
            return "the file there could not be kept for putting back should a later line be "
                   "refused (" + copy.errorString() + "), so it was not written over.";
        kept = candidate;
    }
    if (kept.isEmpty())
        return "the file there could not be kept for putting back should a later line be "
               "refused, so it was not written over.";
    saved_files.push_back({target, kept});
    return QString();
}

// Newest first, so a path listed more than once ends as its earliest entry left it.
void ScriptContext::restore_saved_files() {
    for (auto f = saved_files.rbegin(); f != saved_files.rend(); ++f) {
        if (f->kept.isEmpty()) {
            QFile::remove(f->path);
            continue;
        }
        // The kept file takes its old name back in one step.
        const QByteArray from = QFile::encodeName(f->kept);
        const QByteArray to = QFile::encodeName(f->path);
        ::rename(from.constData(), to.constData());
    }
    saved_files.clear();
}

// The files the saves wrote stay as written; dropping the kept names frees the old contents.
void ScriptContext::forget_saved_files() {
    for (const SavedFile& f : saved_files)
        if (!f.kept.isEmpty())
            QFile::remove(f.kept);
    saved_files.clear();
}

// Relative names resolve against the script's folder, not the working directory: data.csv in a
// script at /s/run.txt gives /s/data.csv.
QString ScriptContext::path(const QString& name) const {
    QString p = name;
    if (QFileInfo(p).isRelative())
        p = QFileInfo(script).absoluteDir().filePath(p);
    return QFileInfo(p).absoluteFilePath();
}

// Every column carrying the name is counted, so a duplicate name is refused before the numeric
// check looks a column up by it.
void ScriptContext::check_variable(const QString& name, bool numeric) const {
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

void ScriptContext::need_data(const QString& command) const {
    if (!have_data)
        throw ScriptError{"there are no data for " + command + "; open a data file first."};
}

void ScriptContext::need_table(const QString& command) const {
    if (!have_table)
        throw ScriptError{"there is no truth table for " + command + "; run truth table first."};
}

void ScriptCommands::add(const QStringList& keywords, ScriptCommand command) {
    commands.emplace_back(keywords, std::move(command));
}

const ScriptCommand* ScriptCommands::find(const ScriptLine& line) const {
    const ScriptCommand* found = nullptr;
    int longest = 0;
    for (const auto& [words, command] : commands) {
        // A match must have strictly more words than the best so far, so among matches of equal
        // length the first added wins, and an empty keyword list never matches; "truth table"
        // beats a shorter "truth" registered before or after it.
        bool match = words.size() > longest;
        for (int i = 0; match && i < words.size(); ++i)
            match = is_keyword(line, i, words[i].toLatin1().constData());
        if (match) {
            found = &command;
            longest = words.size();
        }
    }
    return found;
}

namespace {

const ScriptCommands& all_commands() {
    // Built on first use and then shared; the registration order below decides ties in find().
    static const ScriptCommands commands = [] {
        ScriptCommands c;
        add_data_script_commands(c);
        add_truth_table_script_commands(c);
        add_transform_script_commands(c);
        add_analysis_script_commands(c);
        return c;
    }();
    return commands;
}

void run_line(ScriptContext& context, const ScriptLine& line) {
    if (const ScriptCommand* command = all_commands().find(line)) {
        (*command)(context, line);
        return;
    }
    // words[0] exists, since split_script keeps only lines holding words.
    const QString command = line.words[0];
    throw ScriptError{"there is no command \"" + command + "\"."};
}

} // namespace

QString script_file_text(const QByteArray& bytes) {
    // The overload taking the array alone would stop at the first NUL.
    return QString::fromUtf8(bytes.constData(), bytes.size());
}

bool split_script(const QString& text, std::vector<ScriptLine>& lines, QString& error,
                  int& error_line) {
    // Splitting on \n and chopping a final \r reads both LF and CRLF files; a \r elsewhere is a
    // blank to split_line.
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (int i = 0; i < raw.size(); ++i) {
        ScriptLine line;
        // Line numbers count every line of the text, blank and comment lines included, so messages
        // point at the file's own lines; wordless lines are dropped only after numbering.
        line.number = i + 1;
        line.text = raw[i];
        if (line.text.endsWith(QLatin1Char('\r')))
            line.text.chop(1);
        // A NUL is no text: a file holding one is damaged or no script, and
        // what follows it must not be left out without a word.
        if (line.text.contains(QChar(0))) {
            error = "the line holds a NUL byte; a script is plain text.";
            error_line = line.number;
            return false;
        }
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

bool run_script(ScriptContext& context, const QString& text, QString& error) {
    std::vector<ScriptLine> lines;
    int error_line = 0;
    // A split error refuses the script before any line runs, so no file needs putting back.
    if (!split_script(text, lines, error, error_line)) {
        error = QString("%1:%2: %3").arg(context.script).arg(error_line).arg(error);
        return false;
    }
    for (const ScriptLine& line : lines) {
        // Set first so that warn() tags what this line warns of with its number.
        context.line_number = line.number;
        // Whatever stops a line, the files saved before it are put back.
        QString message;
        try {
            run_line(context, line);
            continue;
        } catch (const ScriptError& e) {
            message = e.message;
        } catch (const std::bad_alloc&) {
            message = "there is not enough memory for this line.";
        } catch (const std::exception& e) {
            // Exceptions of other types are not caught here; they leave the destructor to put the
            // saved files back.
            message = "the line failed: " + QString::fromLocal8Bit(e.what()) + ".";
        }
        error = QString("%1:%2: %3").arg(context.script).arg(line.number).arg(message);
        context.restore_saved_files();
        return false;
    }
    context.forget_saved_files();
    return true;
}

QStringList ScriptContext::warning_lines() const {
    QStringList lines;
    for (const Warning& w : warnings)
        lines << QString("%1:%2: %3").arg(script).arg(w.line).arg(w.text);
    return lines;
}
