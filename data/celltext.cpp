#include "data/celltext.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

bool text_to_number(const QString& text, double* value) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

bool text_to_value(const QString& text, float* value) {
    double v = 0;
    if (!text_to_number(text, &v))
        return false;
    const float f = static_cast<float>(v);
    if (!std::isfinite(f))
        return false;
    *value = f;
    return true;
}

QString number_text(double value) {
    // Six digits hold almost every value typed by hand; only longer ones need
    // the count of digits that makes the text exact.
    const QString six = QString::number(value, 'g', 6);
    if (six.toDouble() == value || !std::isfinite(value))
        return six;
    const QString shortest = QString::number(value, 'e', QLocale::FloatingPointShortest);
    int digits = 0;
    for (const QChar ch : shortest) {
        if (ch == QLatin1Char('e'))
            break;
        if (ch.isDigit())
            ++digits;
    }
    // Of the exact texts the shortest: a sixteen-digit case number reads
    // better as 2485470590312810 than as 2.48547059031281e+15.
    QString best = QString::number(value, 'g', std::max(digits, 7));
    for (int precision = std::max(digits, 7) + 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(value, 'g', precision);
        if (candidate.size() < best.size() && candidate.toDouble() == value)
            best = candidate;
    }
    return best;
}

QString shown_cell_text(const QString& text) {
    double value = 0;
    if (!text_to_number(text, &value))
        return text;
    // Text already in six-digit form reads back as the value it came from;
    // only other texts need the search for the shortest form. The cell keeps
    // the text it was given, sharing its storage rather than a copy per cell.
    const QString six = QString::number(value, 'g', 6);
    return six == text ? text : number_text(value);
}
