/*
 * Keeps command handlers by lower-case name, with the argument counts of the language table.
 * Adding by name looks the counts up in commandSignatures, find serves dispatch, and
 * tableMismatches checks the registry against that table in both directions. standard builds the
 * terminal's registry once through buildStandardCommands.
 */
#include "core/commands/commandregistry.h"

#include "core/commands/commandsignatures.h"

#include <stdexcept>

namespace velmora {

void CommandRegistry::add(const QString &lowerName, CommandHandler handler)
{
    const CommandSignature *signature = findCommandSignature(lowerName);
    if (signature == nullptr) {
        // Throwing stops the table build at once, so a handler whose name commandSignatures lacks
        // cannot register without notice.
        throw std::logic_error("a handler for the command '" + lowerName.toStdString() +
                               "', which the command table lacks");
    }
    add({lowerName, signature->maxArguments, signature->wholeParameterText, std::move(handler)});
}

void CommandRegistry::add(CommandDefinition command)
{
    const QString name = command.name;
    // QHash::insert overwrites, so a second definition under the same name replaces the first.
    m_commands.insert(name, std::move(command));
}

const CommandDefinition *CommandRegistry::find(const QString &lowerName) const
{
    const auto it = m_commands.constFind(lowerName);
    // The pointer points into the hash and stays valid only until the registry changes.
    return it == m_commands.constEnd() ? nullptr : &it.value();
}

QStringList CommandRegistry::names() const
{
    QStringList result = m_commands.keys();
    result.sort();
    return result;
}

QStringList CommandRegistry::tableMismatches() const
{
    QStringList faults;
    for (const CommandSignature &signature : commandSignatures()) {
        if (!m_commands.contains(signature.name))
            faults << QStringLiteral("'%1' has no handler").arg(signature.name);
    }
    // This second pass walks the sorted names, so its faults come out in name order. The
    // signature's largest count is the one dispatch pads arguments to.
    for (const QString &name : names()) {
        const CommandSignature *signature = findCommandSignature(name);
        const CommandDefinition *command = find(name);
        if (signature == nullptr)
            faults << QStringLiteral("'%1' has no signature").arg(name);
        else if (signature->maxArguments != command->argumentCount ||
                 signature->wholeParameterText != command->wholeParameterText)
            faults << QStringLiteral("'%1' is passed other counts than its signature").arg(name);
    }
    return faults;
}

const CommandRegistry &CommandRegistry::standard()
{
    // A function-local static: it is built on the first call, and the language makes that
    // initialization thread-safe.
    static const CommandRegistry registry = buildStandardCommands();
    return registry;
}

} // namespace velmora
