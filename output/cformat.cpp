#include "output/cformat.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <locale.h>

namespace {

// The "C" locale for numbers, made once: the application runs under the
// user's locale, whose decimal separator may be a comma.
locale_t c_numeric() {
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

} // namespace

QString c_format(const char* conversion, double value) {
    if (std::isnan(value))
        value = std::fabs(value);
    char buffer[512];
    const locale_t previous = uselocale(c_numeric());
    const int n = std::snprintf(buffer, sizeof buffer, conversion, value);
    uselocale(previous);
    if (n < 0)
        return QString();
    return QString::fromLatin1(buffer, std::min<int>(n, static_cast<int>(sizeof buffer) - 1));
}
