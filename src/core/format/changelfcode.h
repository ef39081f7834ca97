#pragma once

#include <QString>

namespace velmora {

// Turns every line feed into the line-break marker of cell texts: a backslash followed by "n".
// Panels turn the marker back into a line break, so multi-line values travel as one line.
QString ChangeLFCode(const QString &text);

} // namespace velmora
