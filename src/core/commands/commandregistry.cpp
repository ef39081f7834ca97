#include "core/commands/commandregistry.h"

namespace velmora {

void CommandRegistry::add(CommandDefinition command)
{
    const QString name = command.name;
    m_commands.insert(name, std::move(command));
}

const CommandDefinition *CommandRegistry::find(const QString &lowerName) const
{
    const auto it = m_commands.constFind(lowerName);
    return it == m_commands.constEnd() ? nullptr : &it.value();
}

QStringList CommandRegistry::names() const
{
    QStringList result = m_commands.keys();
    result.sort();
    return result;
}

const CommandRegistry &CommandRegistry::standard()
{
    static const CommandRegistry registry = buildStandardCommands();
    return registry;
}

} // namespace velmora
