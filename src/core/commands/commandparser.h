#pragma once

#include "core/model/cellattr.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

// Cuts a command line into commands. The line is split at every ";" (no quoting protects it);
// a piece without "(" is ignored; otherwise the name is the text before the first "(" and the
// parameter text runs from after it up to the piece's last character, which is dropped (by
// convention the closing ")"). Nothing is trimmed.
QList<TCmd> parseCommandLine(const QString &line);

// The arguments of a parameter text: every quote-comma-quote becomes "|", the first and last
// characters (the outer quotes) are dropped and the rest is cut at every "|". An empty
// parameter text gives no arguments.
QStringList cutArguments(const QString &param);

// Lowers the ASCII letters A to Z only, so command names match without regard to case.
QString lowerCommandName(const QString &name);

// Empties a command table from index 0 up to its first entry without a name.
void initCommandTable(TCmdTable &table);

// Parses a line into a command table from index 0 and returns the number of commands stored.
// A table holds at most MAX_CMD + 1 commands; further ones are not stored.
int parseIntoTable(const QString &line, TCmdTable &table);

} // namespace velmora
