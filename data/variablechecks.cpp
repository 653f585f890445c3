/*
 * Gives the refusals an analysis makes before it reads its variables, as a sentence or an empty
 * text when nothing is wrong. Names are compared after removing one leading "~". The set check
 * reads values through a function the caller passes in, and the shared-name check counts columns
 * of the sheet.
 */
#include "data/variablechecks.h"

#include "data/sheet.h"

#include <cmath>

namespace {

QString without_tilde(const QString& name) {
    // Only one leading "~" is removed, so "~~a" becomes "~a".
    return name.startsWith(QLatin1Char('~')) ? name.mid(1) : name;
}

// Equal up to the case of ASCII letters, the rule the truth table's name
// lookup follows; any other character must match exactly.
bool same_but_for_case(const QString& a, const QString& b) {
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        const ushort x = a.at(i).unicode();
        const ushort y = b.at(i).unicode();
        // Only A–Z are lowered, by adding 32 ('L', 76, becomes 'l', 108); letters outside ASCII
        // such as 'É' and 'é' stay different.
        const auto lower = [](ushort c) { return c >= 'A' && c <= 'Z' ? ushort(c + 32) : c; };
        if (lower(x) != lower(y))
            return false;
    }
    return true;
}

} // namespace

QString letter_case_clash(const QStringList& conditions) {
    for (int i = 0; i < conditions.size(); ++i) {
        const QString a = without_tilde(conditions[i]);
        for (int j = i + 1; j < conditions.size(); ++j) {
            const QString b = without_tilde(conditions[j]);
            // Equal names, such as a condition chosen both as "a" and "~a", are not a clash; "lit"
            // and "~LIT" are.
            if (a != b && same_but_for_case(a, b))
                return "Conditions " + a + " and " + b +
                       " differ only in letter case; rename one of them.";
        }
    }
    return QString();
}

QString not_a_set_message(const QStringList& names,
                          const std::function<std::vector<float>(const std::string&)>& column) {
    QStringList lines;
    QStringList seen;
    for (QString name : names) {
        if (name.startsWith(QLatin1Char('~')))
            name.remove(0, 1);
        // After the "~" is removed, "a" and "~a" are one variable and are reported once. Values
        // are read without the "~", so they are not negated.
        if (seen.contains(name))
            continue;
        seen << name;
        bool any = false;
        float lowest = 0, highest = 0;
        for (const float v : column(name.toStdString())) {
            // Any value of exactly 99 is left out of the range.
            if (v == 99.0f)
                continue; // missing
            if (!any || v < lowest)
                lowest = v;
            if (!any || v > highest)
                highest = v;
            any = true;
        }
        // A variable with no values other than 99, or with no values at all, is not reported.
        if (!any || (lowest >= 0.0f && highest <= 1.0f))
            continue;
        // For values 0, 0.5 and 7 the line reads "x holds values from 0 to 7; …".
        lines << name + " holds values from " + QString::number(double(lowest), 'g', 6) + " to " +
                     QString::number(double(highest), 'g', 6) +
                     "; calibrate it first (Variables > Compute, calibrate)";
    }
    return lines.join('\n');
}

QString shared_name_message(const Sheet& sheet, const QStringList& names) {
    for (const QString& name : names) {
        const QString plain = without_tilde(name);
        int count = 0;
        // Counting stops at two, which is enough to refuse; names must match exactly, case
        // included.
        for (int c = 0; c < sheet.column_count() && count < 2; ++c)
            if (sheet.column_name(c) == plain)
                ++count;
        if (count > 1)
            return "More than one column is named \"" + plain +
                   "\". Rename one of them (double-click its header) before choosing it.";
    }
    return QString();
}
