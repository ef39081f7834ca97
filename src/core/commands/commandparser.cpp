/*
 * Turns a command line into TCmd entries and their arguments: parseCommandLine cuts the line into
 * commands, cutArguments splits one parameter text, and parseIntoTable copies the parsed commands
 * into a fixed command table after initCommandTable resets it. Names match without regard to case
 * only over ASCII letters, through lowerCommandName.
 */
#include "core/commands/commandparser.h"

namespace velmora {

QList<TCmd> parseCommandLine(const QString &line)
{
    QList<TCmd> commands;
    if (line.isEmpty())
        return commands;
    const QStringList pieces = line.split(u';', Qt::KeepEmptyParts);
    for (const QString &piece : pieces) {
        const qsizetype open = piece.indexOf(u'(');
        // A piece with no "(" yields no command, such as the empty piece after a trailing ";".
        if (open < 0)
            continue;
        TCmd command;
        command.Name = piece.left(open);
        // The parameter text ends one character before the end of the piece, whatever it is.
        command.Param = piece.mid(open + 1, std::max<qsizetype>(piece.size() - open - 2, 0));
        command.No = -1;
        commands << command;
    }
    return commands;
}

QStringList cutArguments(const QString &param)
{
    if (param.isEmpty())
        return {};
    QString joined = param;
    joined.replace(QStringLiteral("\",\""), QStringLiteral("|"));
    // For "@A","[@B]+1","" this gives @A, [@B]+1 and an empty third argument; a "|" written inside
    // an argument also cuts it there.
    return joined.mid(1, joined.size() - 2).split(u'|', Qt::KeepEmptyParts);
}

QString lowerCommandName(const QString &name)
{
    QString lowered = name;
    for (QChar &c : lowered) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return lowered;
}

void initCommandTable(TCmdTable &table)
{
    for (TCmd &command : table) {
        // Stops at the first unnamed entry, so any entries after it stay as they were.
        if (command.Name.isEmpty())
            break;
        command = TCmd{};
        command.No = -1;
    }
}

int parseIntoTable(const QString &line, TCmdTable &table)
{
    initCommandTable(table);
    const QList<TCmd> commands = parseCommandLine(line);
    // Commands beyond the table's size are dropped, and the count returned covers only those
    // stored.
    const auto count = std::min<qsizetype>(commands.size(), static_cast<qsizetype>(table.size()));
    for (qsizetype i = 0; i < count; ++i)
        table[static_cast<size_t>(i)] = commands[i];
    return static_cast<int>(count);
}

} // namespace velmora
