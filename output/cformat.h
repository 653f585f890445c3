#pragma once

#include <QString>

// One number formatted as C's printf formats it with the given conversion
// ("%f", "%12.7g"): an exact tie rounds to the even digit (0.0078125 with
// "%f" is 0.007812, 9829.25 with "%10.5g" is 9829.2), where QString::asprintf
// would round it away from zero. The decimal point is always ".", whatever
// the user's locale, and a not-a-number prints as "nan" whatever its sign.
QString c_format(const char* conversion, double value);
