#pragma once

#include <QString>

struct DataText;

// Data files of the statistics packages, read through the readstat library:
// SPSS system files (.sav, compressed .zsav), SPSS portable files (.por) and
// Stata files (.dta). They are only read; the sheet is saved as
// comma-separated text.
namespace statfile {

// True when the file name's extension is one of the formats above, compared
// without regard to case.
bool is_stat_file(const QString& file_name);

// True when Save must ask for a name: the sheet has no file yet, or its file
// is one that is only read.
inline bool needs_new_name(const QString& file_name) {
    return file_name.isEmpty() || is_stat_file(file_name);
}

// The file's variables and cases as the sheet takes them: numbers as their
// shortest exact text, strings with the blanks at either end removed, every
// missing value (system-missing, user-missing, Stata's .a to .z) an empty
// cell. Value labels are not applied; `value_labels` lists them, one line per
// labelled variable. `error` says why a file could not be read.
DataText read(const QString& path);

} // namespace statfile
