#include "core/check/commandspecs.h"
#include "core/commands/commandregistry.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::check;

// The checker's table must know every command the terminal runs, with the same largest
// argument count, or authors get false "unknown command" or count errors.
TEST(CommandSpecs, CoverEveryRegisteredCommand)
{
    const CommandRegistry &registry = CommandRegistry::standard();
    for (const QString &name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        const CommandSpec *spec = findCommandSpec(name);
        ASSERT_NE(spec, nullptr) << "the checker's command table lacks this command";
        const CommandDefinition *definition = registry.find(name);
        EXPECT_EQ(spec->maxArguments, definition->argumentCount);
        EXPECT_EQ(spec->wholeParameterText, definition->wholeParameterText);
        EXPECT_LE(spec->minArguments, spec->maxArguments);
    }
}
