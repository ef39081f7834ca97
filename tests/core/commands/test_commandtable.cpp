#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/commandsignatures.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

void noHandler(CommandContext &, const QStringList &) {}

// The terminal runs exactly the commands of the table, with the table's counts, so the checker
// never calls a command unknown that the terminal runs, nor passes one it cannot run.
TEST(CommandTable, TheTerminalRunsEveryCommandOfTheTable)
{
    const CommandRegistry &registry = CommandRegistry::standard();
    EXPECT_EQ(registry.tableMismatches(), QStringList());
    EXPECT_EQ(registry.names().size(), static_cast<qsizetype>(commandSignatures().size()));
    for (const CommandSignature &signature : commandSignatures()) {
        SCOPED_TRACE(signature.name.toStdString());
        EXPECT_LE(signature.minArguments, signature.maxArguments);
        EXPECT_EQ(signature.name, signature.name.toLower());
    }
}

TEST(CommandTable, AMissingHandlerOrSignatureIsFound)
{
    CommandRegistry partial;
    registerTextCommands(partial);
    const QStringList missing = partial.tableMismatches();
    EXPECT_EQ(missing.size(), static_cast<qsizetype>(commandSignatures().size()) - 2);
    EXPECT_TRUE(missing.contains(u"'calc' has no handler"_s)) << missing.join(u'\n').toStdString();
    EXPECT_FALSE(missing.contains(u"'trim' has no handler"_s));

    CommandRegistry unknown = buildStandardCommands();
    EXPECT_THROW(unknown.add(u"trimall"_s, noHandler), std::logic_error);
    unknown.add({u"trimall"_s, 1, false, noHandler});
    EXPECT_EQ(unknown.tableMismatches(), QStringList{u"'trimall' has no signature"_s});

    CommandRegistry recounted = buildStandardCommands();
    recounted.add({u"trim"_s, 2, false, noHandler});
    EXPECT_EQ(recounted.tableMismatches(),
              QStringList{u"'trim' is passed other counts than its signature"_s});
}

// A handler registered from the table is passed the table's largest count and cutting rule.
TEST(CommandTable, HandlersTakeTheirCountsFromTheTable)
{
    CommandRegistry registry;
    registry.add(u"average"_s, noHandler);
    registry.add(u"if"_s, noHandler);
    ASSERT_NE(registry.find(u"average"_s), nullptr);
    EXPECT_EQ(registry.find(u"average"_s)->argumentCount, 5);
    EXPECT_FALSE(registry.find(u"average"_s)->wholeParameterText);
    EXPECT_TRUE(registry.find(u"if"_s)->wholeParameterText);
}

} // namespace
