#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"

namespace velmora {

// Every command group of the terminal. A new group adds its register function here.
CommandRegistry buildStandardCommands()
{
    CommandRegistry registry;
    registerReferenceCommands(registry);
    registerConditionCommands(registry);
    registerTextCommands(registry);
    registerScreenCommands(registry);
    registerCalcCommands(registry);
    registerMediaCommands(registry);
    registerExchangeCommands(registry);
    registerPhotoCommands(registry);
    registerRangeCommands(registry);
    return registry;
}

} // namespace velmora
