#pragma once

#include <QString>

namespace velmora {

struct CommandContext;

// "putextra": stores the value of a cell, another extra value or a literal under a name.
void putExtra(CommandContext &context, const QString &paramID, const QString &addrs);
// "getextra": copies an extra value into a cell (shown and stored only with "show") or into
// another extra value.
void getExtra(CommandContext &context, const QString &paramID, const QString &addrs,
              const QString &showOrHide);

} // namespace velmora
