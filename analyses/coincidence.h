#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class ResultsSink;
class Sheet;

// Set coincidence of every group of at least two of the chosen sets, longest
// group text first: one "coincidence(A,~B) = 0.25" line per group (without
// its line end). `names` are the chosen sets, "~" in front of a negated one;
// `values` holds each one's variable values as they are (99 for missing), in
// the same order. Each group runs over the cases that none of its variables
// misses.
QStringList coincidence_lines(const std::vector<std::string>& names,
                              const std::vector<std::vector<float>>& values);

// Analyze > Set Coincidence as the desktop and a study script run it: the
// data file's line, then a line per group of the sets (variables of the
// sheet, "~" in front of a negated one) over the selected cases.
void set_coincidence(const Sheet& sheet, const QString& data_file, const QStringList& sets,
                     ResultsSink& sink);

// The refusal of more sets than the enumeration handles, empty when there
// are not too many.
QString too_many_sets_message(int count);
