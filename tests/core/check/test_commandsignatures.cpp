#include "core/check/commandsignatures.h"
#include "core/commands/commandregistry.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::check;

// The checker's table must know every command the terminal runs, with the same largest
// argument count, or authors get false "unknown command" or count errors.
TEST(CommandSignatures, CoverEveryRegisteredCommand)
{
    const CommandRegistry &registry = CommandRegistry::standard();
    for (const QString &name : registry.names()) {
        SCOPED_TRACE(name.toStdString());
        const CommandSignature *signature = findCommandSignature(name);
        ASSERT_NE(signature, nullptr) << "the checker's command table lacks this command";
        const CommandDefinition *definition = registry.find(name);
        EXPECT_EQ(signature->maxArguments, definition->argumentCount);
        EXPECT_EQ(signature->wholeParameterText, definition->wholeParameterText);
        EXPECT_LE(signature->minArguments, signature->maxArguments);
    }
}
