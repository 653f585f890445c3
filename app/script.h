#pragma once

// Study scripts: a plain UTF-8 text, one command a line, that repeats the
// steps of a study and writes what the results pane would hold. The language
// is described in docs/script.md.

#include <QString>
#include <QStringList>
#include <vector>

// One line of a script split into words: blanks separate words, a word in
// double quotes may hold blanks ("" inside stands for one quote), and a "#"
// outside quotes starts a comment that runs to the end of the line.
struct ScriptLine {
    int number = 0; // 1-based line number in the script
    QStringList words;
    std::vector<bool> quoted; // per word: written in quotes (never a keyword)
    std::vector<int> ends;    // per word: the offset in `text` just after it
    QString rest_after(int word) const; // the raw text after that many words
    QString text;                       // the whole line as written
};

// Splits a script into its lines that hold a command. False on a line whose
// quotes do not close, with `error` naming the line.
bool split_script(const QString& text, std::vector<ScriptLine>& lines, QString& error,
                  int& error_line);

// Runs a script without a display: data are read into a sheet in memory and
// every report is appended to `output`. `file` names the script in messages
// and anchors relative file names. False when a line is refused: `error` is
// then "file:line: message" and `output` must not be used.
bool run_script(const QString& file, const QString& text, QString& output, QString& error);
