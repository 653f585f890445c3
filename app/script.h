#pragma once

// Study scripts: a plain UTF-8 text, one command a line, that repeats the
// steps of a study and writes what the results pane would hold. The language
// is described in docs/script.md.
//
// Each subsystem runs its own commands: a command is a function over the
// script's context (the sheet, the results sink and what earlier lines set
// up) and one line, registered under its leading keywords. The desktop records
// each command it runs as such a line (MainWindow::record), so the recorded
// script and the runner speak the same words.

#include "engine/chartcover.h"
#include "truthtable/batchtable.h"
#include "truthtable/contradictions.h"
#include "truthtable/stringdata.h"
#include "truthtable/truthtable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ResultsSink;
class Sheet;

// One line of a script split into words: blanks separate words, a word in
// double quotes may hold blanks ("" inside stands for one quote), and a "#"
// outside quotes starts a comment that runs to the end of the line.
struct ScriptLine {
    int number = 0; // 1-based line number in the script
    QStringList words;
    std::vector<bool> quoted; // per word: written in quotes (never a keyword)
    std::vector<int> ends;    // per word: the offset in `text` just after it
    QString rest_after(int word) const; // the raw text after that many words
    // An expression that fills the rest of the line after that many words:
    // the text as written up to the comment, or, when it is a single quoted
    // word, that word (script_expression() writes it so when the plain text
    // would not read back).
    QString expression_after(int word) const;
    QString text;                       // the whole line as written
};

// The text of a script file's bytes, every byte of them: a NUL byte stays in
// the text (split_script() refuses its line) rather than ending it.
QString script_file_text(const QByteArray& bytes);

// Splits a script into its lines that hold a command. False on a line whose
// quotes do not close, with `error` naming the line.
bool split_script(const QString& text, std::vector<ScriptLine>& lines, QString& error,
                  int& error_line);

// A refused line: the runner names the script and the line in front of it.
struct ScriptError {
    QString message;
};

// True when the word at `index` is the keyword, written without quotes.
bool is_keyword(const ScriptLine& line, int index, const char* keyword);
// True when the line begins with these keywords.
bool starts_with(const ScriptLine& line, std::initializer_list<const char*> words);
// The word at `index` read as a finite number; refuses anything else, naming
// `what` ("the consistency threshold").
double script_number(const ScriptLine& line, int index, const QString& what);

// A word as a script writes it: as it is when it reads back as the same single
// word that no command could take for a keyword, else in double quotes with
// any quote doubled.
QString script_word(const QString& word);
// Words joined by blanks, each through script_word().
QString script_words(const QStringList& words);
// An expression as a script writes it at the end of a line: as it is when
// expression_after() reads it back unchanged, else as one quoted word.
QString script_expression(const QString& expression);
// A script holds one command a line: an expression typed over several lines
// is run and recorded with each line break as a blank.
QString single_line(const QString& text);
// A number as a script writes it: the shortest text that reads back as the
// same double.
QString script_number_text(double value);

// What a script's lines act on and what earlier lines leave for later ones.
struct ScriptContext {
    ScriptContext(const QString& script, Sheet& sheet, ResultsSink& sink)
        : script(script), sheet(sheet), sink(sink) {}

    QString script; // the script's file: messages name it, relative names start at it
    Sheet& sheet;
    ResultsSink& sink;

    // The data file last opened or saved; empty before any.
    QString data_file;
    bool have_data = false;
    // Whether a line opened a data file, and whether lines since the last
    // open or save changed the sheet.
    bool opened = false;
    bool sheet_changed = false;
    // Analyze > Extended Reports.
    bool extended = false;

    // The truth table and the answers for its minimisation.
    TruthTable table;
    bool have_table = false;
    // A table of more conditions than the window lists holds only the rows
    // that cases occupy.
    bool observed_only = false;
    std::unique_ptr<StringData> case_ids;
    // The table's rows as the truth table window would hold them: what
    // delete and code, code and delete row leave.
    std::vector<TableRow> rows;
    // After analytic induction the table is the one its window shows in
    // analysis mode: these rows first (Reset puts them back), deleted but
    // never coded, and run by run induction rather than the truth table
    // analyses.
    bool induction = false;
    std::vector<TableRow> induction_rows;
    // The thresholds of the last delete and code on this table; none until
    // one ran (a truth table line and reset forget them).
    std::optional<CodingThresholds> thresholds;
    ChartPolicy policy = ChartPolicy::first;
    // Answers for the next tied charts, in turn, before the policy: the
    // primes ticked (positions in chart order), or every minimal cover.
    struct ChartAnswer {
        bool minimal = false;
        std::vector<int> primes;
    };
    std::deque<ChartAnswer> chart_answers;
    std::map<std::string, int> expected;
    // The parsimonious solutions of the script's standard analyses.
    ParsimoniousMemory parsimonious_memory;

    // The files save lines wrote, each with the name under which the file
    // it replaced is kept until the script ends (or none when there was no
    // file), so that a refused line later on can put them back: a refused
    // script leaves no file changed. The old file is kept as it is on disk,
    // never read into memory, so that a file of any size, or one the user
    // may write but not read, comes back whole.
    struct SavedFile {
        QString path;
        QString kept; // empty when the save made a new file
    };
    std::vector<SavedFile> saved_files;
    ~ScriptContext();
    // Before a save line first writes `path`: keeps the file there, if any,
    // until the script ends. An empty text once done, else why the old file
    // cannot be kept (the line is then refused before it writes anything).
    QString keep_before_saving(const QString& path);

    // What the lines that ran warn of (cases a truth table leaves out, a
    // calibration whose membership falls), each with its line, for the front
    // end to show once the script has run.
    struct Warning {
        int line = 0;
        QString text;
    };
    std::vector<Warning> warnings;
    int line_number = 0; // the line running
    void warn(const QString& text) { warnings.push_back({line_number, text}); }
    // The warnings as "script:line: text", one each.
    QStringList warning_lines() const;
    // Puts every file save lines wrote back as it was, last first.
    void restore_saved_files();
    // The script ran to its end: the files kept for putting back go.
    void forget_saved_files();

    // A file name of the script, absolute (relative ones start at the
    // script's folder).
    QString path(const QString& name) const;
    // Refuses a name no column or several columns carry, or (when `numeric`)
    // a column that is not numeric.
    void check_variable(const QString& name, bool numeric) const;
    void need_data(const QString& command) const;
    void need_table(const QString& command) const;
};

using ScriptCommand = std::function<void(ScriptContext&, const ScriptLine&)>;

// The commands of a script under their leading keywords ("truth table").
class ScriptCommands {
public:
    void add(const QStringList& keywords, ScriptCommand command);
    // The command whose keywords the line begins with (the longest such), or
    // null when none does.
    const ScriptCommand* find(const ScriptLine& line) const;

private:
    std::vector<std::pair<QStringList, ScriptCommand>> commands;
};

// Each subsystem adds its commands (defined in its folder).
void add_data_script_commands(ScriptCommands& commands);       // open
void add_truth_table_script_commands(ScriptCommands& commands);
void add_transform_script_commands(ScriptCommands& commands);
void add_analysis_script_commands(ScriptCommands& commands);

// Runs a script's lines on a sheet, appending every report to `sink`. False
// when a line is refused: `error` is then "file:line: message", the lines
// before it have run, and the files their save lines wrote are put back.
// The context's `script` names the script in messages and anchors relative
// file names.
bool run_script(ScriptContext& context, const QString& text, QString& error);
