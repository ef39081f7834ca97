#pragma once

#include <QString>

namespace velmora {

struct CommandContext;

// "trim": cuts character slices out of a cell or extra value into a cell or extra value (the
// source itself when no target is given). A cell target is shown and stored.
void trimExec(CommandContext &context, const QString &fromData, const QString &toData,
              const QString &param);
// The slices "start:length,..." (1-based, blanks ignored) of src joined; the whole src when they
// give nothing. A part that is not an integer throws velmora::Error.
QString trimExecSub(const QString &src, const QString &dest);
// "settext": puts a fixed text into a cell, formatted by the cell's format, and stores it.
void setText(CommandContext &context, const QString &addrs, const QString &param);

} // namespace velmora
