#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace velmora {

struct CommandContext;

// A command handler receives its arguments padded with empty texts up to the command's largest
// argument count (extra ones are dropped), or the whole parameter text as the one argument for
// commands that cut their parameter text themselves.
using CommandHandler = std::function<void(CommandContext &, const QStringList &)>;

struct CommandDefinition {
    QString name;          // lower case
    int argumentCount = 0; // largest number of arguments passed on
    bool wholeParameterText = false;
    CommandHandler handler;
};

// The table of commands by lower-case name. Each group of commands registers its handlers from
// its own file through one of the register functions listed in commandtable.cpp; the counts
// come from the language's command table (commandsignatures.h).
class CommandRegistry
{
public:
    // Adds the handler of a command of the language table with the table's counts. A name the
    // table lacks throws std::logic_error: every command the terminal runs has a signature.
    void add(const QString &lowerName, CommandHandler handler);
    // Adds a command with counts of its own (commands that only tests know); a command of the
    // same name is replaced.
    void add(CommandDefinition command);
    const CommandDefinition *find(const QString &lowerName) const;
    // Every command name, sorted, so tools can compare the table with what they know.
    QStringList names() const;
    // What keeps this registry from matching the language table: a command of the table
    // without a handler, a handler whose name the table lacks, or counts that differ. Empty
    // when it matches.
    QStringList tableMismatches() const;

    // The terminal's command table, built once.
    static const CommandRegistry &standard();

private:
    QHash<QString, CommandDefinition> m_commands;
};

// Builds the terminal's command table (every command group).
CommandRegistry buildStandardCommands();

} // namespace velmora
