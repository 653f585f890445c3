#pragma once

#include <QString>
#include <string>
#include <vector>

class QFile;
class QTableWidget;

// Reads a delimited text file into the data sheet. The delimiter follows from
// the file name's extension; see delimiter_for().
class DataFile {
public:
    DataFile(QFile* file, QTableWidget* sheet) : file(file), sheet(sheet) {}

    // Reads the file for the given name; does nothing for an unsupported extension.
    void read(const QString& file_name);
    void read_ascii(char delimiter);

    // The delimiter for a file name: ',' for .csv, '\t' for .dat, ' ' for .txt,
    // 0 for every other extension (the file is not read).
    static char delimiter_for(const QString& file_name);

    // Splits one line into fields: quotes toggle quoting and are dropped, a
    // backslash takes the next character literally, a trailing empty field is
    // not kept.
    static std::vector<QString> split_fields(const QString& line, QChar delimiter);

    // After read: the 1-based number of the empty line that ended the data
    // (0 when the data ran to the end of the file) and how many non-empty lines
    // followed it unread.
    int stop_line = 0;
    int lines_not_read = 0;

private:
    QFile* file;
    QTableWidget* sheet;
};

// Empty when the name may be used for a new variable, else the reason why not.
QString valid_var(const char* name, const std::vector<std::string>& existing);

// Splits a byte string at every delimiter; an empty line gives one empty field
// and a trailing delimiter a trailing empty field. With ';' as delimiter the
// commas of every field but the last become points.
void parse_line(const char* line, std::vector<std::string>& fields, char delimiter);

// A field as the sheet writer puts it into a comma-separated line: text that
// holds a comma, a double quote or a backslash is quoted with quotes and
// backslashes escaped, so that the reader gives it back unchanged.
QString csv_field(const QString& text);
