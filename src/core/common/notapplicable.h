#pragma once

#include <QString>

namespace velmora {

// The keypad's full-width "－": a value that does not apply. Calculations and range checks pass
// over a cell holding it, and formatting leaves it as it is.
inline const QString kNotApplicable = QStringLiteral("－");

} // namespace velmora
