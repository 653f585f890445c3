#pragma once

// Checks that every dialog taking variable names or typed numbers shares, so
// that each refuses bad input with the same words.

#include "data/variablechecks.h"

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

// Shows that refusal in an "Invalid Variable" box and returns false; true when
// every pair of conditions differs in more than letter case.
bool check_conditions_differ_in_more_than_case(QWidget* parent, const QStringList& conditions);

// Reads a number typed into a threshold or cutoff field. On text that is not a
// finite number it shows an "Invalid Number" box naming the field and returns
// false, leaving `value` untouched.
bool read_number_field(QWidget* parent, const QString& text, const QString& field, double& value);

// Shows the "Not a Set" box for the variables among `names` that are not
// sets and returns false; true when all are.
bool check_sets(QWidget* parent, const MainWindow& main_window, const QStringList& names);
