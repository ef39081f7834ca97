#pragma once

#include <QString>

namespace velmora {

struct CommandContext;

// "if": evaluates the condition (references replaced by their values, which never become code;
// quotes removed) as JavaScript and runs the true branch when the result reads "true" in any
// letter case, else the false branch.
void ifExec(CommandContext &context, const QString &cmd);
// "ifstr": compares the listed values as text (all equal; option "I" allows empty values,
// option "O" asks whether any later value equals the first) and runs the chosen branch.
void ifStrExec(CommandContext &context, const QString &cmd);
// "comp": warns when the listed values do not all match as numbers ("match") or when they all
// do ("unmatch"). Changes nothing.
void compExec(CommandContext &context, const QString &condition, const QString &addrs,
              const QString &params);

} // namespace velmora
