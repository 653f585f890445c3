#pragma once

#include <QString>
#include <QStringList>

// The command line: "lumbo analyze ...", "lumbo --help" and "lumbo --version". Without
// arguments lumbo starts the desktop application.

// True when the arguments ask for a command-line run rather than the desktop.
bool is_command_line(int argc, char* argv[]);

// Runs the command and returns the process's exit status: 0 when the report
// was written whole, 1 when the data or the analysis refused, 2 when the
// command line itself is wrong. Messages go to standard error.
int run_command_line(int argc, char* argv[]);

// The data file "lumbo FILE" names for the desktop application (the toolkit's
// own options already taken out of the arguments); empty when none is given.
QString desktop_file_argument(const QStringList& arguments);

// The program's version, "major.minor.patch", as the build was configured.
const char* lumbo_version();
