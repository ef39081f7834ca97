#pragma once

#include "core/format/decimal.h"
#include "core/format/regionalsettings.h"

#include <QString>

namespace velmora {

// Lays out a number by a number picture:
//   0        digit, padded with 0          #   digit, nothing when not significant
//   .        decimal point (the first one)  ,   thousands grouping when it stands anywhere
//                                                between the first and last digit placeholder
//   E+ E- e+ e-  scientific notation, followed by up to four 0 for the exponent's least digits
//   ;        sections: positive;negative;zero   'text' "text"  copied literally
// Any other character is copied as it is. The value is rounded half away from zero to the
// picture's decimals; a value that rounds to zero takes the zero section. A negative value without
// a negative section gets a leading "-". An empty picture (or positive section) gives the general
// form with up to 15 significant digits.
QString formatNumber(const QString &picture, const Decimal &value,
                     const RegionalSettings &settings = defaultRegionalSettings());

// The general form alone: up to 15 significant digits, plain while the value has at most 15
// integer digits and is at least 0.00001, otherwise with an exponent (1.5E20, 1E-7).
QString formatGeneralNumber(const Decimal &value,
                            const RegionalSettings &settings = defaultRegionalSettings());

// Number of digit placeholders after the decimal point of the picture's positive section.
int pictureDecimals(const QString &picture);

} // namespace velmora
