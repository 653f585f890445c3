#pragma once

#include <QByteArray>
#include <QString>
#include <string>
#include <vector>

class QFile;
class Sheet;

// What a data file holds, split into names and cell texts, before any of it
// reaches the sheet. Reading is split from filling so that a file that cannot
// be read leaves the sheet as it was.
struct DataText {
    // Not empty when the file cannot be read: the sentence that says why
    // (the sheet must then stay as it was).
    QString error;
    // Header names, blanks removed.
    std::vector<QString> names;
    // One entry per case: the cell texts of its fields, as the cells take
    // them. A line may hold fewer fields than there are names.
    std::vector<std::vector<QString>> rows;
    // The 1-based number of the empty line that ended the data (0 when the
    // data ran to the end of the file) and how many non-empty lines followed
    // it unread.
    int stop_line = 0;
    int lines_not_read = 0;
    // Files of the statistics packages: one line per variable with value
    // labels, "Value labels of EU: 0 = no, 1 = yes".
    std::vector<QString> value_labels;
};

// Reads a delimited text file into the data sheet. The delimiter follows from
// the file name's extension; see delimiter_for().
class DataFile {
public:
    DataFile(QFile* file, Sheet* sheet) : file(file), sheet(sheet) {}

    // Reads the file for the given name; does nothing for an unsupported
    // extension. Files of the statistics packages (see statfile.h) are read
    // by the name, the others from the open file. False when the file was refused (see `error`); the sheet is
    // then untouched.
    bool read(const QString& file_name);
    bool read_ascii(char delimiter);

    // The delimiter for a file name: ',' for .csv, '\t' for .dat, ' ' for .txt,
    // 0 for every other extension (the file is not read as delimited text).
    static char delimiter_for(const QString& file_name);
    // True when the file name is one that read() takes.
    static bool supported(const QString& file_name);

    // Splits one line into fields: quotes toggle quoting and are dropped, two
    // quotes inside a quoted field stand for one quote, a backslash takes the
    // next character literally, a trailing empty field is kept only when it
    // was written as quotes.
    static std::vector<QString> split_fields(const QString& line, QChar delimiter);

    // Splits a whole file (raw bytes) into names and cell texts. A ','
    // delimiter becomes ';' when the first line holds a semicolon outside
    // quotes.
    static DataText parse(const QByteArray& bytes, char delimiter);

    // The text of the one box that reports the invalid names among `names`
    // (checked as a file's header is: each against the names before it);
    // empty when every name is valid.
    static QString invalid_names_message(const std::vector<QString>& names);

    // The text of the one box that lists the numeric columns holding cells
    // that are not numbers (and so read as missing); empty when there are
    // none. A column is numeric when its first non-empty cell is a number.
    static QString non_numbers_message(const DataText& data);

    // The sentence that says the data stopped at an empty line.
    static QString stop_message(int stop_line, int lines_not_read);

    // After read: the refusal text (empty when the file was read), the stop
    // at an empty line as in DataText, and the texts of the boxes that the
    // Open command shows (empty when there is nothing to say).
    QString error;
    int stop_line = 0;
    int lines_not_read = 0;
    QString names_message;
    QString numbers_message;
    std::vector<QString> value_labels;

private:
    bool take(const DataText& data);
    void fill(const DataText& data);

    QFile* file;
    Sheet* sheet;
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

// The sheet as File > Save writes it: a comma-separated UTF-8 text, the
// names quoted on the first line, then one line per case.
QByteArray sheet_csv(const Sheet& sheet);
