#pragma once

#include "core/exchange/serverlink.h"

#include <QString>

namespace velmora {

class EntryModel;
struct CommandContext;

// The entry screen's link to the server scripts.
ServerLink screenServerLink(const CommandContext &context);

// "execphp": reads values from a server script into cells and extra values ("read"), or sends
// values ("write") or a key ("delete"); the command line names the pairs. Failures of the
// exchange are told by a message and the line goes on; other modes do nothing.
void execPHP(CommandContext &context, const QString &mode, const QString &keys,
             const QString &script, const QString &data);

// "da.execphp": the same exchange with the pairs taken from the data-link attributes of the
// cells of a data-link group.
void dAexecPHP(CommandContext &context, const QString &mode, const QString &group,
               const QString &script);

// The key and data lists of a data-link group, joined by a TAB: key cells as
// "[address]:field", data cells as "address:field" for "read" and "[address]:field" for "write".
// A cell of either kind without a field name empties that list.
QString GetParamExecPHP(const EntryModel &model, const QString &mode, const QString &group);

// The message for a failed exchange; empty for success.
QString exchangeFailureMessage(int result);

} // namespace velmora
