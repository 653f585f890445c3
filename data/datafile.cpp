#include "data/datafile.h"

#include "data/celltext.h"
#include "data/sheet.h"
#include "data/statfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <deque>
#include <unordered_map>

namespace {

// Calls each(start, length) for each field of a line that holds neither
// quotes nor backslashes: the pieces between delimiters, where a delimiter
// that ends the line leaves no field after it.
template <typename Each> void each_plain_field(const QString& line, QChar delimiter, Each&& each) {
    const int n = line.size();
    int start = 0;
    while (start < n) {
        int end = line.indexOf(delimiter, start);
        if (end < 0)
            end = n;
        each(start, end - start);
        start = end + 1;
    }
}

} // namespace

char DataFile::delimiter_for(const QString& file_name) {
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return ',';
    if (suffix == QLatin1String("dat"))
        return '\t';
    if (suffix == QLatin1String("txt"))
        return ' ';
    return 0;
}

bool DataFile::supported(const QString& file_name) {
    return delimiter_for(file_name) != 0 || statfile::is_stat_file(file_name);
}

bool DataFile::read(const QString& file_name) {
    if (statfile::is_stat_file(file_name))
        return take(statfile::read(file_name));
    const char delimiter = delimiter_for(file_name);
    return delimiter == 0 || read_ascii(delimiter);
}

std::vector<QString> DataFile::split_fields(const QString& line, QChar delimiter) {
    std::vector<QString> fields;
    // Most lines hold neither quotes nor backslashes: their fields are the
    // pieces between delimiters, each copied once.
    if (!line.contains(QLatin1Char('"')) && !line.contains(QLatin1Char('\\'))) {
        each_plain_field(line, delimiter, [&](int start, int length) {
            fields.push_back(length > 0 ? line.mid(start, length) : QString());
        });
        return fields;
    }
    QString field;
    bool quoted = false;
    // Whether the current field was written with quotes: an empty last field
    // written as "" is a field, an empty one after a trailing delimiter not.
    bool had_quotes = false;
    const QChar quote = QLatin1Char('"');
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = line[i];
        if (ch == quote) {
            had_quotes = true;
            // Spreadsheets write a quote inside a quoted field as two quotes.
            if (quoted && i + 1 < n && line[i + 1] == quote) {
                field += quote;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (ch == QLatin1Char('\\')) {
            // A backslash at the very end of a line stands for itself.
            field += (i + 1 < n) ? line[++i] : ch;
        } else if (ch == delimiter && !quoted) {
            fields.push_back(field);
            field.clear();
            had_quotes = false;
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty() || had_quotes)
        fields.push_back(field);
    return fields;
}

namespace {

// Where a file stops looking like UTF-8 text: the offset of the first NUL
// byte or of the first byte that starts no valid UTF-8 sequence, or -1.
// `nul` tells which of the two it was.
int first_non_text_byte(const QByteArray& bytes, bool& nul) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const int n = bytes.size();
    const auto continuation = [&](int at) { return at < n && (p[at] & 0xC0) == 0x80; };
    for (int i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b == 0) {
            nul = true;
            return i;
        }
        if (b < 0x80) {
            ++i;
            continue;
        }
        nul = false;
        int length = 0;
        unsigned int code = 0;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
        } else {
            return i;
        }
        for (int k = 1; k < length; ++k) {
            if (!continuation(i + k))
                return i;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond U+10FFFF.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return i;
        i += length;
    }
    return -1;
}

// The 1-based line of a byte offset, counting lines the way the reader does:
// by line feeds, or by carriage returns in a file without line feeds.
int line_of(const QByteArray& bytes, int offset) {
    const char end = bytes.contains('\n') ? '\n' : '\r';
    return static_cast<int>(std::count(bytes.constBegin(), bytes.constBegin() + offset, end)) + 1;
}

// Whether the line leaves a quoted field open at its end, when `quoted`
// tells whether one was open at its start: quotes and backslashes as
// DataFile::split_fields() reads them.
bool quote_open_after(const QString& line, bool quoted) {
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('"'))
            quoted = !quoted; // "" inside quotes toggles twice
    }
    return quoted;
}

// A quoted field that runs over several lines (a spreadsheet's cell of
// several lines) is one field: its lines are joined, each line break
// becoming a blank. A quote that no later line closes is left as it was, so
// that a stray quote does not swallow the rest of the file.
void join_quoted_lines(QStringList& lines) {
    QStringList joined;
    int i = 0;
    for (; i < lines.size(); ++i) {
        if (!lines[i].contains(QLatin1Char('"')) || !quote_open_after(lines[i], false)) {
            joined << lines[i];
            continue;
        }
        bool quoted = true;
        int last = i + 1;
        for (; last < lines.size(); ++last) {
            if (lines[last].contains(QLatin1Char('"')) || lines[last].contains(QLatin1Char('\\')))
                quoted = quote_open_after(lines[last], quoted);
            if (!quoted)
                break;
        }
        // A quote no later line closes: no later line can open one that
        // closes either, so the rest stays as it is.
        if (last == lines.size())
            break;
        QString field = lines[i];
        for (int j = i + 1; j <= last; ++j)
            field += QLatin1Char(' ') + lines[j];
        joined << field;
        i = last;
    }
    if (joined.size() == i && i == lines.size())
        return; // nothing joined
    for (; i < lines.size(); ++i)
        joined << lines[i];
    lines = joined;
}

// The file's lines up to (not including) the first empty one outside a
// quoted field. Lines end with LF or CR LF; a file that yields a single line
// is taken to use bare CRs.
QStringList data_lines(const QString& text, int& stop_line, int& lines_not_read) {
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty() && text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (lines.size() == 1)
        lines = lines.first().split(QLatin1Char('\r'));
    if (text.contains(QLatin1Char('"')))
        join_quoted_lines(lines);

    stop_line = 0;
    lines_not_read = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].isEmpty())
            continue;
        stop_line = i + 1;
        for (int j = i + 1; j < lines.size(); ++j)
            if (!lines[j].isEmpty())
                ++lines_not_read;
        lines.erase(lines.begin() + i, lines.end());
        break;
    }
    return lines;
}

// True when the line holds the character outside quotes.
bool holds_unquoted(const QString& line, QChar ch) {
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\'))
            ++i;
        else if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == ch && !quoted)
            return true;
    }
    return false;
}

// The text a data field gives its cell. Padding blanks around and inside a
// number (" 0.5", "0, 75" in a semicolon file) go, as do decimal commas of a
// semicolon file; any other text keeps its inner blanks and loses only those
// at either end.
QString cell_text(const QString& field, bool decimal_commas) {
    const bool has_blank = field.contains(QLatin1Char(' '));
    const bool has_comma = decimal_commas && field.contains(QLatin1Char(','));
    if (!has_blank && !has_comma)
        return field;
    QString number = field;
    if (has_blank)
        number.remove(QLatin1Char(' '));
    if (has_comma)
        number.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text_to_number(number))
        return number;
    return field.trimmed();
}

// The cell texts of the fields of plain lines, by field text: a data file
// repeats the same few thousand texts over and over, and each is made into
// its cell text once, with the cells sharing its storage. The texts
// remembered are bounded; beyond them a field is made as it comes.
class CellTexts {
public:
    explicit CellTexts(bool decimal_commas) : decimal_commas(decimal_commas) {}

    // cell_text() of the field at `start`, `size` characters long, of
    // `line`, in the given column. A column whose texts rarely repeat (case
    // names) is no longer looked up once that shows.
    QString of(const QString& line, int start, int size, std::size_t column) {
        if (column >= columns.size())
            columns.resize(column + 1);
        Repeats& repeats = columns[column];
        if (!repeats.worth_it())
            return cell_text(line.mid(start, size), decimal_commas);
        ++repeats.looked_up;
        const QStringView field(line.constData() + start, size);
        const auto known = index.find(field);
        if (known != index.end()) {
            ++repeats.found;
            return known->second->cell;
        }
        QString text = line.mid(start, size);
        QString cell = cell_text(text, decimal_commas);
        if (index.size() < remembered) {
            made.push_back(Made{text, cell});
            index.emplace(QStringView(made.back().field), &made.back());
        }
        return cell;
    }

private:
    struct Made {
        QString field;
        QString cell;
    };
    struct Hash {
        std::size_t operator()(QStringView text) const { return qHash(text); }
    };
    struct Repeats {
        int looked_up = 0;
        int found = 0;
        bool worth_it() const { return looked_up < 1024 || 2 * found >= looked_up; }
    };
    static constexpr std::size_t remembered = 1 << 16;
    const bool decimal_commas;
    std::deque<Made> made;
    std::unordered_map<QStringView, const Made*, Hash> index;
    std::vector<Repeats> columns;
};

// Long names are shortened in messages so that a box stays readable.
QString shown_name(const QString& name) {
    constexpr int longest = 40;
    return name.size() <= longest ? name : name.left(longest) + QString::fromUtf8("\u2026");
}

} // namespace

DataText DataFile::parse(const QByteArray& input, char delimiter) {
    DataText data;
    QByteArray bytes = input;
    // A file saved twice by a careless editor can carry more than one
    // byte-order mark; none of them is text.
    int skip = 0;
    while (bytes.mid(skip, 3) == "\xEF\xBB\xBF")
        skip += 3;
    if (skip > 0)
        bytes.remove(0, skip);
    if (bytes.isEmpty()) {
        data.error = "The file is empty.";
        return data;
    }
    bool nul = false;
    const int bad = first_non_text_byte(bytes, nul);
    if (bad >= 0) {
        data.error = QString("The file does not look like a text data file (line %1 %2).")
                         .arg(line_of(bytes, bad))
                         .arg(nul ? "holds a NUL byte" : "is not valid UTF-8");
        return data;
    }

    const QStringList lines = data_lines(QString::fromUtf8(bytes), data.stop_line, data.lines_not_read);
    if (lines.isEmpty()) {
        data.error = data.lines_not_read == 0
                         ? QString("The file is empty.")
                         : stop_message(data.stop_line, data.lines_not_read);
        return data;
    }
    if (delimiter == ',' && holds_unquoted(lines.first(), QLatin1Char(';')))
        delimiter = ';';
    const QChar sep = QLatin1Char(delimiter);

    data.names = split_fields(lines.first(), sep);
    for (QString& name : data.names)
        name.remove(QLatin1Char(' '));

    const bool decimal_commas = delimiter == ';';
    CellTexts cells(decimal_commas);
    data.rows.resize(static_cast<std::size_t>(lines.size() - 1));
    for (int r = 1; r < lines.size(); ++r) {
        std::vector<QString>& row = data.rows[static_cast<std::size_t>(r - 1)];
        const QString& line = lines[r];
        if (line.contains(QLatin1Char('"')) || line.contains(QLatin1Char('\\'))) {
            row = split_fields(line, sep);
            for (QString& value : row)
                value = cell_text(value, decimal_commas);
            continue;
        }
        // A plain line, split as split_fields() splits it, each field's
        // text made once per distinct text.
        row.reserve(data.names.size());
        each_plain_field(line, sep, [&](int start, int length) {
            row.push_back(length > 0 ? cells.of(line, start, length, row.size()) : QString());
        });
    }
    return data;
}

QString DataFile::invalid_names_message(const std::vector<QString>& names) {
    constexpr int listed = 5;
    QStringList lines;
    int problems = 0;
    QString single; // the sentence for a file with only one invalid name
    QSet<QString> earlier;
    earlier.reserve(static_cast<int>(names.size()));
    for (std::size_t c = 0; c < names.size(); ++c) {
        const QString& name = names[c];
        const int column = static_cast<int>(c) + 1;
        QString line;
        if (name.isEmpty()) {
            line = QString("column %1 has no name").arg(column);
            single = QString("Column %1 has no name.").arg(column);
        } else {
            // The duplicate check runs against a set here: a header of many
            // thousand names would take quadratic time otherwise.
            QString reason = valid_var(name.toUtf8().constData(), {});
            if (reason.isEmpty() && earlier.contains(name))
                reason = "There is already a variable with the name " + name + ".";
            if (!reason.isEmpty()) {
                line = shown_name(name) + ": " + reason;
                single = "The variable " + shown_name(name) + " is not valid. " + reason;
            }
        }
        earlier.insert(name);
        if (line.isEmpty())
            continue;
        if (++problems <= listed)
            lines << line;
    }
    if (problems == 0)
        return QString();
    if (problems == 1)
        return single;
    QString text = QString("%1 variable names are not valid:\n").arg(problems) + lines.join("\n");
    if (problems > listed)
        text += QString("\nand %1 more.").arg(problems - listed);
    return text;
}

namespace {

// True when the text is certainly a number the analyses can use, as
// text_to_value() would say, judged from its form alone: an optional minus,
// a whole part of 0 or of up to fifteen digits not starting with 0, and
// optionally a point with at least one digit after it. Every other text is
// left to text_to_value().
bool plainly_a_value(const QString& text) {
    const QChar* p = text.constData();
    const int n = text.size();
    int i = 0;
    if (i < n && p[i] == QLatin1Char('-'))
        ++i;
    const int whole = i;
    while (i < n && p[i].unicode() >= '0' && p[i].unicode() <= '9')
        ++i;
    const int digits = i - whole;
    if (digits == 0 || digits > 15 || (digits > 1 && p[whole] == QLatin1Char('0')))
        return false;
    if (i == n)
        return true;
    if (p[i] != QLatin1Char('.') || i + 1 == n || n > 64)
        return false;
    for (++i; i < n; ++i)
        if (p[i].unicode() < '0' || p[i].unicode() > '9')
            return false;
    return true;
}

} // namespace

QString DataFile::non_numbers_message(const DataText& data) {
    constexpr int listed = 10;
    const std::size_t columns = data.names.size();
    // The rows are gone through once, in order, for all columns together.
    // A column is numeric when its first non-empty cell is a number; from
    // that cell on, its cells that are not "-" and hold no number the
    // analyses can use are counted.
    enum class Kind : char { undecided, numeric, other };
    std::vector<Kind> kind(columns, Kind::undecided);
    std::vector<int> count(columns, 0);
    std::vector<std::size_t> first_row(columns, 0);
    for (std::size_t r = 0; r < data.rows.size(); ++r) {
        const std::vector<QString>& row = data.rows[r];
        const std::size_t filled = std::min(row.size(), columns);
        for (std::size_t c = 0; c < filled; ++c) {
            const QString& text = row[c];
            if (text.isEmpty() || kind[c] == Kind::other)
                continue;
            if (kind[c] == Kind::undecided) {
                kind[c] = text_to_number(text) ? Kind::numeric : Kind::other;
                if (kind[c] == Kind::other)
                    continue;
            }
            if (plainly_a_value(text) || text == QLatin1String("-"))
                continue;
            float value = 0;
            if (text_to_value(text, &value))
                continue;
            if (count[c]++ == 0)
                first_row[c] = r;
        }
    }

    QStringList lines;
    int columns_found = 0;
    for (std::size_t c = 0; c < columns; ++c) {
        if (count[c] == 0)
            continue;
        if (++columns_found > listed)
            continue;
        const QString first = data.rows[first_row[c]][c];
        lines << QString("%1: %2, %3 row %4 (%5)")
                     .arg(shown_name(data.names[c]))
                     .arg(count[c] == 1 ? QString("1 cell") : QString("%1 cells").arg(count[c]))
                     .arg(count[c] == 1 ? "in" : "first in")
                     .arg(first_row[c] + 1)
                     .arg(shown_name(first));
    }
    if (columns_found == 0)
        return QString();
    QString text = "These cells of numeric columns hold no number the analyses can use and are "
                   "read as missing values:\n" +
                   lines.join("\n");
    if (columns_found > listed)
        text += QString("\nand %1 more columns.").arg(columns_found - listed);
    return text;
}

QString DataFile::stop_message(int stop_line, int lines_not_read) {
    const QString rest = lines_not_read == 1
                             ? QString("1 line after it was not read.")
                             : QString("%1 lines after it were not read.").arg(lines_not_read);
    return QString("Reading stopped at the empty line %1. ").arg(stop_line) + rest;
}

bool DataFile::read_ascii(char delimiter) { return take(parse(file->readAll(), delimiter)); }

bool DataFile::take(const DataText& data) {
    error = data.error;
    stop_line = data.stop_line;
    lines_not_read = data.lines_not_read;
    if (!error.isEmpty())
        return false;
    value_labels = data.value_labels;
    names_message = invalid_names_message(data.names);
    numbers_message = non_numbers_message(data);
    fill(data);
    return true;
}

void DataFile::fill(const DataText& data) { sheet->load(data.names, data.rows); }

QString valid_var(const char* name, const std::vector<std::string>& existing) {
    const QString text = QString::fromUtf8(name);
    const auto is_letter = [](uint u) { return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z'); };
    const QVector<uint> code_points = text.toUcs4();
    if (code_points.isEmpty() || !is_letter(code_points.first()))
        return "The first character must be a letter.";
    for (uint u : code_points) {
        if (u == ' ')
            return "Spaces are not allowed.";
        if (!is_letter(u) && !(u >= '0' && u <= '9') && u != '_')
            return "The character " + QString::fromUcs4(&u, 1) + " is not allowed.";
    }
    for (const std::string& other : existing)
        if (other == name)
            return "There is already a variable with the name " + text + ".";
    return QString();
}

void parse_line(const char* line, std::vector<std::string>& fields, char delimiter) {
    fields.clear();
    std::string field;
    for (const char* p = line; *p; ++p) {
        if (*p != delimiter) {
            field += *p;
            continue;
        }
        if (delimiter == ';')
            for (char& ch : field)
                if (ch == ',')
                    ch = '.';
        fields.push_back(field);
        field.clear();
    }
    fields.push_back(field);
}

QString csv_field(const QString& text) {
    // A line break outside quotes would end the case in the middle.
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\\')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString escaped = text;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray sheet_csv(const Sheet& sheet) {
    QString text;
    const int columns = sheet.column_count();
    for (int c = 0; c < columns; ++c) {
        QString header = sheet.column_name(c);
        header.replace(QLatin1String("\\"), QLatin1String("\\\\"));
        header.replace(QLatin1String("\""), QLatin1String("\\\""));
        if (c > 0)
            text += ',';
        text += '"' + header + '"';
    }
    text += '\n';
    for (int r = 0; r < sheet.row_count(); ++r) {
        // An empty line would end the data when the file is read again: a
        // row of one empty cell is written as an empty quoted field.
        if (columns == 1 && sheet.cell(r, 0).isEmpty()) {
            text += "\"\"\n";
            continue;
        }
        for (int c = 0; c < columns; ++c) {
            if (c > 0)
                text += ',';
            text += csv_field(sheet.cell(r, c));
        }
        text += '\n';
    }
    return text.toUtf8();
}
