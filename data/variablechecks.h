#pragma once

// Checks of the variables an analysis is asked to read, shared by the dialogs
// and the command line so that both refuse with the same words.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class Sheet;

// Solution terms are matched to conditions by name without regard to ASCII
// letter case, so two chosen conditions whose names differ only in it (lit
// and LIT; a "~" in front is ignored) would be confused. The refusal of the
// first such pair, in the order chosen, or an empty text when there is none.
QString letter_case_clash(const QStringList& conditions);

// Set memberships lie between 0 and 1. The sentence for every variable among
// `names` (a "~" in front is ignored, each variable named once) holding a
// value outside that range, one line each with its lowest and highest value,
// missing values aside; empty when every one is a set. `column` reads a
// variable's values, 99 for a missing one.
QString not_a_set_message(const QStringList& names,
                          const std::function<std::vector<float>(const std::string&)>& column);

// A name two or more columns carry (a "~" in front is ignored) would be read
// from the first of them only. The refusal of the first such name among
// `names` ("More than one column is named ..."), or an empty text.
QString shared_name_message(const Sheet& sheet, const QStringList& names);
