#pragma once

// Checks that every dialog taking variable names or typed numbers shares, so
// that each refuses bad input with the same words.

#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class MainWindow;
class QWidget;

// True when two or more columns of the sheet carry this name (a "~" in front
// is ignored). An analysis reading such a name would silently read the first
// of them, so the dialogs refuse it.
bool is_name_shared(const MainWindow& main_window, const QString& name);

// Shows one "Invalid Variable" box for the first name among `names` that two
// columns share and returns false; true when every name is unambiguous.
bool check_names_unshared(QWidget* parent, const MainWindow& main_window, const QStringList& names);

// Solution terms are matched to conditions by name without regard to ASCII
// letter case, so two chosen conditions whose names differ only in it (lit
// and LIT; a "~" in front is ignored) would be confused. The refusal of the
// first such pair, in the order chosen, or an empty text when there is none.
QString letter_case_clash(const QStringList& conditions);
// Shows that refusal in an "Invalid Variable" box and returns false; true when
// every pair of conditions differs in more than letter case.
bool check_conditions_differ_in_more_than_case(QWidget* parent, const QStringList& conditions);

// Reads a number typed into a threshold or cutoff field. On text that is not a
// finite number it shows an "Invalid Number" box naming the field and returns
// false, leaving `value` untouched.
bool read_number_field(QWidget* parent, const QString& text, const QString& field, double& value);

// Set memberships lie between 0 and 1. The sentence for every variable among
// `names` (a "~" in front is ignored, each variable named once) holding a
// value outside that range, one line each with its lowest and highest value,
// missing values aside; empty when every one is a set. `column` reads a
// variable's values, 99 for a missing one.
QString not_a_set_message(const QStringList& names,
                          const std::function<std::vector<float>(const std::string&)>& column);

// Shows the "Not a Set" box for the variables among `names` that are not
// sets and returns false; true when all are.
bool check_sets(QWidget* parent, const MainWindow& main_window, const QStringList& names);
