#include "data/datafile.h"

#include "app/numstrtablewidgetitem.h"

#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTableWidget>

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

void DataFile::read(const QString& file_name) {
    const char delimiter = delimiter_for(file_name);
    if (delimiter != 0)
        read_ascii(delimiter);
}

std::vector<QString> DataFile::split_fields(const QString& line, QChar delimiter) {
    std::vector<QString> fields;
    QString field;
    bool quoted = false;
    const int n = line.size();
    for (int i = 0; i < n; ++i) {
        const QChar ch = line[i];
        if (ch == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (ch == QLatin1Char('\\')) {
            // A backslash at the very end of a line stands for itself.
            field += (i + 1 < n) ? line[++i] : ch;
        } else if (ch == delimiter && !quoted) {
            fields.push_back(field);
            field.clear();
        } else {
            field += ch;
        }
    }
    if (!field.isEmpty())
        fields.push_back(field);
    return fields;
}

namespace {

// The file's lines up to (not including) the first empty one. Lines end with
// LF or CR LF; a file that yields a single line is taken to use bare CRs.
QStringList data_lines(const QByteArray& bytes, int& stop_line, int& lines_not_read) {
    QByteArray raw = bytes;
    if (raw.startsWith("\xEF\xBB\xBF"))
        raw.remove(0, 3);
    const QString text = QString::fromUtf8(raw);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty() && text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    if (lines.size() == 1)
        lines = lines.first().split(QLatin1Char('\r'));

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

} // namespace

void DataFile::read_ascii(char delimiter) {
    const QStringList lines = data_lines(file->readAll(), stop_line, lines_not_read);
    // Loading is not an edit: the sheet's cell signals stay quiet meanwhile.
    const QSignalBlocker blocker(sheet);

    if (lines.isEmpty()) {
        sheet->setSortingEnabled(true);
        return;
    }
    if (delimiter == ',' && lines.first().contains(QLatin1Char(';')))
        delimiter = ';';
    const QChar sep = QLatin1Char(delimiter);

    const std::vector<QString> header = split_fields(lines.first(), sep);
    const int columns = static_cast<int>(header.size());
    sheet->setColumnCount(columns);
    std::vector<std::string> previous;
    for (int c = 0; c < columns; ++c) {
        QString name = header[c];
        name.remove(QLatin1Char(' '));
        sheet->setHorizontalHeaderItem(c, new QTableWidgetItem(name));
        const std::string bytes = name.toStdString();
        const QString message = valid_var(bytes.c_str(), previous);
        if (!message.isEmpty())
            QMessageBox::critical(nullptr, "Invalid Variable",
                                  "The variable " + name + " is not valid. " + message);
        previous.push_back(bytes);
    }

    const int rows = lines.size() - 1;
    sheet->setRowCount(rows);
    int expected_width = -1;
    for (int r = 0; r < rows; ++r) {
        std::vector<QString> fields = split_fields(lines[r + 1], sep);
        const int width = static_cast<int>(fields.size());
        if (expected_width < 0 && width > 0)
            expected_width = width;
        const int filled = std::min(width, columns);
        for (int c = 0; c < filled; ++c) {
            QString& value = fields[c];
            value.remove(QLatin1Char(' '));
            if (delimiter == ';')
                value.replace(QLatin1Char(','), QLatin1Char('.'));
            sheet->setItem(r, c, new NumStrTableWidgetItem(value));
        }
        for (int c = filled; c < std::min(expected_width, columns); ++c)
            sheet->setItem(r, c, new NumStrTableWidgetItem(QString()));
    }
    sheet->setSortingEnabled(true);
}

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
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\\')))
        return text;
    QString escaped = text;
    escaped.replace(QLatin1String("\\"), QLatin1String("\\\\"));
    escaped.replace(QLatin1String("\""), QLatin1String("\\\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}
