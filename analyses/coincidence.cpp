// Set coincidence.
#include "analyses/coincidence.h"

#include "analyses/subsuperterms.h"
#include "data/sheet.h"
#include "engine/solution.h"
#include "output/writer.h"
#include "truthtable/truthtable.h"

QStringList coincidence_lines(const std::vector<std::string>& names,
                              const std::vector<std::vector<float>>& values) {
    // A table of its own, so that the analysis model of the main window
    // stays as the last truth table run left it.
    TruthTable tt;
    for (std::size_t i = 0; i < names.size(); ++i) {
        tt.add_column(names[i], values[i]);
        tt.set_column(names[i], values[i]);
    }
    Solution groups;
    sub_super_terms(tt, groups);

    QStringList lines;
    for (const Term& group : groups.terms) {
        if (group.literals.size() < 2)
            continue;
        // Each set by its position, not its name: a variable chosen both as
        // it is and negated stays two sets, each negated at most once.
        tt.condition_names.clear();
        tt.conditions.clear();
        std::vector<bool> negated;
        for (std::size_t j = 0; j < group.values.size(); ++j) {
            if (group.values[j] != 1)
                continue;
            tt.condition_names.push_back(names[j]);
            tt.conditions.push_back(tt.columns[j]);
            negated.push_back(!names[j].empty() && names[j][0] == '~');
        }
        const float value = tt.set_coincidence(negated);
        QStringList members;
        for (const std::string& name : group.literals)
            members << QString::fromStdString(name);
        lines << "coincidence(" + members.join(',') + ") = " +
                     QString::number(static_cast<double>(value), 'g', 6);
    }
    return lines;
}

QString too_many_sets_message(int count) {
    if (count <= sub_super_max_conditions)
        return QString();
    return QString("Set coincidence can take at most %1 sets; %2 were chosen.")
        .arg(sub_super_max_conditions)
        .arg(count);
}

void set_coincidence(const Sheet& sheet, const QString& data_file, const QStringList& sets,
                     ResultsSink& sink) {
    sink.append("File: " + data_file + "\n");
    std::vector<std::string> names;
    std::vector<std::vector<float>> values;
    for (const QString& set : sets) {
        names.push_back(set.toStdString());
        values.push_back(
            sheet_column(sheet, (set.startsWith(QLatin1Char('~')) ? set.mid(1) : set).toStdString()));
    }
    // One insertion for all lines: one per line takes minutes for many sets.
    QString text;
    for (const QString& line : coincidence_lines(names, values))
        text += line + "\n";
    sink.append(text);
}
