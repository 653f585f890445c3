#pragma once

// Variables > Recode without its dialog: what a cell becomes under a list of
// rules, and the command over a sheet that the desktop and a study script
// share.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class ResultsSink;
class Rule;
class Sheet;

// The text a cell gets from the rules: the last matching rule decides ("99"
// for a rule to missing). False when no rule matches.
//
// An empty, "-" or non-numeric cell is a missing value: only the Missing and
// Otherwise rules match it, so that recoding never turns missing data into a
// value by accident (reading it as 0 would let "0 -> 1" or "lowest through 3"
// fill it in).
bool recode_cell(const std::vector<Rule*>& rules, const QString& cell, QString& result);

// Recode as one command: into a new variable (`new_name`, from the one
// variable of `sources`) or, with an empty `new_name`, each of `sources` in
// place.
class RecodeCommand {
public:
    RecodeCommand(const Sheet& sheet, const std::vector<Rule*>& rules, const QStringList& sources,
                  const QString& new_name);

    // Works out every new value before anything is written; false when
    // `step` (done, total) stopped the work.
    bool compute(const std::function<bool(unsigned long long, unsigned long long)>& step = nullptr);
    // Appends the report (the rules) and writes the values: a new variable
    // gets only the cells a rule matched.
    void write(Sheet& sheet, ResultsSink& sink) const;

private:
    struct Written {
        int row;
        QString text;
    };
    const Sheet& sheet;
    const std::vector<Rule*>& rules;
    QStringList sources;
    QString new_name;
    std::vector<std::vector<Written>> columns;
};

// The rules of a script's recode line, written as the script writes them:
// "OLD -> NEW", "LOW thru HIGH -> NEW", "lowest thru HIGH -> NEW",
// "LOW thru highest -> NEW", "missing -> NEW", "else -> NEW", NEW being a
// value or "missing"; rules separated by ";". `words` and `quoted` are the
// line's words from the first rule on. Throws nothing: returns the refusal,
// or an empty text with `rules` filled (the caller owns them).
QString read_recode_rules(const QStringList& words, const std::vector<bool>& quoted,
                          std::vector<std::unique_ptr<Rule>>& rules);
// The rules as a script line writes them.
QString recode_rules_text(const std::vector<Rule*>& rules);
