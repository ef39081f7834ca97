#pragma once

#include <QString>

namespace velmora {

struct CommandContext;

// "changescreen": with a complete record key on a screen that carries the save marker, asks
// whether to save first; then runs every on-close line and switches to the screen scrnID.
void changeScreen(CommandContext &context, const QString &scrnID);
// "screenlist": "on" (exactly) lets the worker switch screens by the list; anything else stops it.
void screenList(CommandContext &context, const QString &mode);
// "sync": accepted with one argument and has no effect; its text marks screens to be saved.
void sync(CommandContext &context, const QString &mode);

} // namespace velmora
