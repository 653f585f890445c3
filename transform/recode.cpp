// Variables > Recode without its dialog: the command the desktop and a study
// script share, and the rules as a script writes them.
#include "transform/recode.h"

#include "app/script.h"
#include "data/celltext.h"
#include "data/sheet.h"
#include "output/writer.h"
#include "transform/prelude.h"
#include "transform/rule.h"

// The loop never breaks, so the last hit writes result. With "1 thru 5 -> 1" then "3 -> 2", a cell
// of 3 becomes "2". The number is narrowed to float to compare with the rules' float bounds. A
// numeric cell of 99, the code a rule to missing writes, also hits a Missing rule. When nothing
// hits, result is left unchanged.
bool recode_cell(const std::vector<Rule*>& rules, const QString& cell, QString& result) {
    double value = 0;
    const bool missing = cell.isEmpty() || cell == QLatin1String("-") || !cell_number(cell, value);
    bool matched = false;
    for (const Rule* rule : rules) {
        const bool hit = missing ? dynamic_cast<const Missing*>(rule) || dynamic_cast<const Otherwise*>(rule)
                                 : rule->matches(static_cast<float>(value));
        if (!hit)
            continue;
        matched = true;
        result = rule->to_missing() ? QString("99") : rule->new_value();
    }
    return matched;
}

// Only references to sheet and rules are kept, so both must outlive the command.
RecodeCommand::RecodeCommand(const Sheet& sheet, const std::vector<Rule*>& rules,
                             const QStringList& sources, const QString& new_name)
    : sheet(sheet), rules(rules), sources(sources), new_name(new_name) {}

// step is asked before each cell, with total = sources times rows, so a false stops the work
// before anything is written.
bool RecodeCommand::compute(
    const std::function<bool(unsigned long long, unsigned long long)>& step) {
    const bool code_new = !new_name.isEmpty();
    const int rows = sheet.row_count();
    const unsigned long long total = static_cast<unsigned long long>(sources.size()) * rows;
    unsigned long long done = 0;
    // Cleared so a repeated call starts over. On a completed run there is one list per source, in
    // order, which write indexes by position.
    columns.clear();
    for (const QString& name : sources) {
        const int column = sheet_column_index(sheet, name);
        std::vector<Written> written;
        // In place, a source missing from the sheet is skipped. For a new variable its cells read
        // as empty, so only missing and else rules fill them.
        for (int r = 0; r < rows && (column >= 0 || code_new); ++r, ++done) {
            if (step && !step(done, total))
                return false;
            QString text;
            if (recode_cell(rules, column < 0 ? QString() : sheet.cell(r, column), text))
                written.push_back({r, text});
        }
        columns.push_back(std::move(written));
    }
    return true;
}

// The new variable is added, not looked up, and gets only the matched rows. The rows are those of
// the sheet compute read.
void RecodeCommand::write(Sheet& to, ResultsSink& sink) const {
    QString echo = "recode:\n";
    for (const Rule* rule : rules)
        echo += rule->text() + "\n";
    sink.append(echo + "\n");
    for (int i = 0; i < sources.size(); ++i) {
        int column = sheet_column_index(to, sources[i]);
        if (!new_name.isEmpty()) {
            to.add_column(new_name);
            column = to.column_count() - 1;
        }
        if (column < 0)
            continue;
        // A new value is a cell as the sheet shows it: "1.50" as 1.5.
        for (const Written& w : columns[static_cast<std::size_t>(i)])
            to.set_cell(w.row, column, shown_cell_text(w.text));
    }
}

namespace {

// True only for an unquoted word equal to k, case included, at a valid index, so a quoted "->" is
// a value.
bool keyword_at(const QStringList& words, const std::vector<bool>& quoted, int i, const char* k) {
    return i >= 0 && i < words.size() && !quoted[static_cast<std::size_t>(i)] &&
           words[i] == QLatin1String(k);
}

// A value of a rule as the script writes it: quoted also when it holds the
// rule separator or reads as the arrow.
QString rule_word(const QString& text) {
    // A text that script_word leaves unquoted but that holds ";" or is "->" is wrapped in quotes
    // with its quotes doubled. That way a;b reads back as one value instead of closing the rule.
    const QString word = script_word(text);
    if (word.startsWith(QLatin1Char('"')) || (!text.contains(QLatin1Char(';')) && text != "->"))
        return word;
    QString quoted = text;
    quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
    return "\"" + quoted + "\"";
}

} // namespace

// The words are split into rules first: "1 thru 5 -> 1; else -> 0" gives two rules. A lone ";"
// leaves an empty word that is dropped. A quoted word is kept even when empty and never closes a
// rule. Only a trailing empty rule is removed, so ";;" leaves an empty rule that is refused below.
QString read_recode_rules(const QStringList& words, const std::vector<bool>& quoted,
                          std::vector<std::unique_ptr<Rule>>& rules) {
    // The rules' words, a ";" (alone or ending a word) closing each.
    std::vector<std::pair<QStringList, std::vector<bool>>> parts(1);
    for (int i = 0; i < words.size(); ++i) {
        QString word = words[i];
        const bool q = quoted[static_cast<std::size_t>(i)];
        bool closes = false;
        if (!q && word.endsWith(QLatin1Char(';'))) {
            word.chop(1);
            closes = true;
        }
        if (!word.isEmpty() || q) {
            parts.back().first << word;
            parts.back().second.push_back(q);
        }
        if (closes)
            parts.emplace_back();
    }
    if (parts.back().first.isEmpty())
        parts.pop_back();
    if (parts.empty())
        return "recode needs at least one rule, as in 1 thru 5 -> 1.";
    // Rules read before a refused one are left in rules.
    for (const auto& [w, q] : parts) {
        const QString written = w.join(' ');
        const int n = w.size();
        if (n < 3 || !keyword_at(w, q, n - 2, "->"))
            return "\"" + written + "\" is no recode rule; a rule reads OLD -> NEW.";
        const bool to_missing = keyword_at(w, q, n - 1, "missing");
        const QString to = to_missing ? QString() : w[n - 1];
        if (!to_missing && to.isEmpty())
            return "\"" + written + "\" gives no new value; please give a value or missing.";
        std::unique_ptr<Rule> rule;
        // The shapes are told apart by word count and unquoted keywords. Three words are missing,
        // else or one value; five words are a thru range. Highest as the low end, lowest as the
        // high end, or both together fall through to the refusal.
        if (n == 3 && keyword_at(w, q, 0, "missing"))
            rule = std::make_unique<Missing>(to_missing, to);
        else if (n == 3 && keyword_at(w, q, 0, "else"))
            rule = std::make_unique<Otherwise>(to_missing, to);
        else if (n == 3 && !w[0].isEmpty())
            rule = std::make_unique<Value>(w[0], to_missing, to);
        else if (n == 5 && keyword_at(w, q, 1, "thru") && !keyword_at(w, q, 0, "highest") &&
                 !keyword_at(w, q, 2, "lowest") &&
                 !(keyword_at(w, q, 0, "lowest") && keyword_at(w, q, 2, "highest")) &&
                 !w[0].isEmpty() && !w[2].isEmpty()) {
            if (keyword_at(w, q, 0, "lowest"))
                rule = std::make_unique<LowestHigh>(w[2], to_missing, to);
            else if (keyword_at(w, q, 2, "highest"))
                rule = std::make_unique<LowHighest>(w[0], to_missing, to);
            else
                rule = std::make_unique<LowHigh>(w[0], w[2], to_missing, to);
        }
        if (!rule)
            return "\"" + written +
                   "\" is no recode rule; the old values are a value, LOW thru HIGH, lowest thru "
                   "HIGH, LOW thru highest, missing or else.";
        rules.push_back(std::move(rule));
    }
    return QString();
}

// Writes the script's words (thru, else) where text() writes the dialog's (through, otherwise), so
// the line reads back through read_recode_rules. A type not matched here is written as else.
QString recode_rules_text(const std::vector<Rule*>& rules) {
    QStringList written;
    for (const Rule* rule : rules) {
        QString old;
        if (const auto* v = dynamic_cast<const Value*>(rule))
            old = rule_word(v->old());
        else if (dynamic_cast<const Missing*>(rule))
            old = "missing";
        else if (const auto* r = dynamic_cast<const LowHigh*>(rule))
            old = rule_word(r->low_end()) + " thru " + rule_word(r->high_end());
        else if (const auto* r = dynamic_cast<const LowestHigh*>(rule))
            old = "lowest thru " + rule_word(r->high_end());
        else if (const auto* r = dynamic_cast<const LowHighest*>(rule))
            old = rule_word(r->low_end()) + " thru highest";
        else
            old = "else";
        written << old + " -> " + (rule->to_missing() ? QString("missing") : rule_word(rule->new_value()));
    }
    return written.join("; ");
}
