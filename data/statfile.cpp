#include "data/statfile.h"

#include "data/celltext.h"
#include "data/datafile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <map>
#include <readstat.h>
#include <utility>
#include <vector>

namespace statfile {

namespace {

enum class Format { none, spss, spss_portable, stata };

Format format_of(const QString& file_name) {
    const QString suffix = QFileInfo(file_name).suffix().toLower();
    if (suffix == QLatin1String("sav") || suffix == QLatin1String("zsav"))
        return Format::spss;
    if (suffix == QLatin1String("por"))
        return Format::spss_portable;
    if (suffix == QLatin1String("dta"))
        return Format::stata;
    return Format::none;
}

// The shortest text that reads back as the single-precision value: Stata
// stores many variables as floats, whose widened double (0.1 becomes
// 0.100000001490116) is not what the user typed.
QString float_text(float value) {
    for (int digits = 6; digits < 9; ++digits) {
        const QString text = QString::number(static_cast<double>(value), 'g', digits);
        if (text.toFloat() == value)
            return text;
    }
    return QString::number(static_cast<double>(value), 'g', 9);
}

QString number_text(readstat_value_t value) {
    if (readstat_value_type(value) == READSTAT_TYPE_FLOAT)
        return float_text(readstat_float_value(value));
    return ::number_text(readstat_double_value(value));
}

// A value label's key as the cells show the value.
QString key_text(readstat_value_t value) {
    if (readstat_value_is_tagged_missing(value))
        return QString('.') + QLatin1Char(readstat_value_tag(value));
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
        return QString::fromUtf8(readstat_string_value(value)).trimmed();
    return number_text(value);
}

// A cell holds one line: the line breaks of an open-text answer become
// blanks, as a data file's quoted field over several lines gives them.
QString one_line(QString text) {
    if (!text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text;
}

struct Reading {
    DataText data;
    // The label set of each variable, by column; empty when it has none.
    std::vector<QString> label_sets;
    // The "value = label" entries of each label set, in the file's order.
    std::map<QString, QStringList> labels;
    QString library_error;
};

int on_metadata(readstat_metadata_t* metadata, void* context) {
    auto* reading = static_cast<Reading*>(context);
    // The count the file declares is not trusted for memory: a damaged or
    // hostile file may claim two billion cases in a few bytes. No more than
    // 65,536 rows are reserved ahead; beyond them the rows grow as the
    // cases are read, and a file that holds fewer cases than it declares
    // is refused by the library.
    const int rows = readstat_get_row_count(metadata);
    constexpr int reserved_at_most = 1 << 16;
    if (rows > 0)
        reading->data.rows.reserve(static_cast<std::size_t>(std::min(rows, reserved_at_most)));
    return READSTAT_HANDLER_OK;
}

int on_variable(int index, readstat_variable_t* variable, const char* label_set, void* context) {
    auto* reading = static_cast<Reading*>(context);
    const auto column = static_cast<std::size_t>(index);
    if (reading->data.names.size() <= column) {
        reading->data.names.resize(column + 1);
        reading->label_sets.resize(column + 1);
    }
    QString name = QString::fromUtf8(readstat_variable_get_name(variable));
    name.remove(QLatin1Char(' '));
    reading->data.names[column] = name;
    reading->label_sets[column] = label_set ? QString::fromUtf8(label_set) : QString();
    return READSTAT_HANDLER_OK;
}

int on_value(int case_index, readstat_variable_t* variable, readstat_value_t value,
             void* context) {
    auto* reading = static_cast<Reading*>(context);
    const auto row = static_cast<std::size_t>(case_index);
    if (reading->data.rows.size() <= row)
        reading->data.rows.resize(row + 1);
    std::vector<QString>& cells = reading->data.rows[row];
    if (cells.size() < reading->data.names.size())
        cells.resize(reading->data.names.size());
    const auto column = static_cast<std::size_t>(readstat_variable_get_index(variable));
    if (column >= cells.size() || readstat_value_is_missing(value, variable))
        return READSTAT_HANDLER_OK;
    if (readstat_value_type_class(value) == READSTAT_TYPE_CLASS_STRING)
        cells[column] = one_line(QString::fromUtf8(readstat_string_value(value))).trimmed();
    else
        cells[column] = number_text(value);
    return READSTAT_HANDLER_OK;
}

int on_value_label(const char* label_set, readstat_value_t value, const char* label,
                   void* context) {
    auto* reading = static_cast<Reading*>(context);
    reading->labels[QString::fromUtf8(label_set)]
        << key_text(value) + " = " + QString::fromUtf8(label);
    return READSTAT_HANDLER_OK;
}

void on_error(const char* message, void* context) {
    auto* reading = static_cast<Reading*>(context);
    if (reading->library_error.isEmpty())
        reading->library_error = QString::fromUtf8(message).trimmed();
}

} // namespace

bool is_stat_file(const QString& file_name) { return format_of(file_name) != Format::none; }

DataText read(const QString& path) {
    Reading reading;
    const Format format = format_of(path);
    if (format == Format::none) {
        reading.data.error = "The file type is not supported.";
        return reading.data;
    }
    readstat_parser_t* parser = readstat_parser_init();
    readstat_set_metadata_handler(parser, on_metadata);
    readstat_set_variable_handler(parser, on_variable);
    readstat_set_value_handler(parser, on_value);
    readstat_set_value_label_handler(parser, on_value_label);
    readstat_set_error_handler(parser, on_error);
    const QByteArray name = QFile::encodeName(path);
    readstat_error_t status = READSTAT_OK;
    switch (format) {
    case Format::spss:
        status = readstat_parse_sav(parser, name.constData(), &reading);
        break;
    case Format::spss_portable:
        status = readstat_parse_por(parser, name.constData(), &reading);
        break;
    default:
        status = readstat_parse_dta(parser, name.constData(), &reading);
        break;
    }
    readstat_parser_free(parser);

    DataText& data = reading.data;
    if (status != READSTAT_OK) {
        const QString kind = format == Format::stata ? "Stata" : "SPSS";
        data = DataText();
        data.error = QString("The file could not be read as %1 data: %2.")
                         .arg(kind)
                         .arg(QString::fromUtf8(readstat_error_message(status)));
        return data;
    }
    if (data.names.empty()) {
        data.error = "The file holds no variables.";
        return data;
    }
    // Cases are written whole, but a row the library reported no value for
    // still gets its cells.
    for (std::vector<QString>& cells : data.rows)
        cells.resize(data.names.size());
    for (std::size_t c = 0; c < data.names.size(); ++c) {
        const auto found = reading.labels.find(reading.label_sets[c]);
        if (reading.label_sets[c].isEmpty() || found == reading.labels.end())
            continue;
        data.value_labels.push_back("Value labels of " + data.names[c] + ": " +
                                    found->second.join(", "));
    }
    return data;
}

} // namespace statfile
