#include "core/commands/commandrunner.h"

#include "core/commands/commandparser.h"
#include "core/commands/commandregistry.h"
#include "core/common/error.h"
#include "core/model/entrymodel.h"
#include "core/screen/screenport.h"

#include <QScopedValueRollback>

#include <algorithm>

namespace velmora {

namespace {

const QString kTooDeep = QStringLiteral(
    "コマンド行の呼び出しが %1 段を超えました。画面定義のコマンド行が自分自身を呼び出していないか"
    "確認してください。");

} // namespace

CommandRunner::CommandRunner(EntryModel &model, ScreenPort &port, RecordStore &records,
                             ValueWriter &values, const CommandRegistry &registry)
    : m_context{model, port, values, records, *this, m_conditions, m_localFormulas},
      m_registry(registry)
{
    initCommandTable(Cmd);
    initCommandTable(CmdTemp);
}

// Only the outermost run shows an error; nested runs pass it on so that every run containing
// the failed command ends too.
template <typename F> bool CommandRunner::guarded(F &&body)
{
    struct DepthGuard {
        int &depth;
        explicit DepthGuard(int &d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    };
    if (m_depth >= MaxRunDepth)
        throw Error(kTooDeep.arg(MaxRunDepth));
    if (m_depth > 0) {
        DepthGuard guard(m_depth);
        body();
        return true;
    }
    try {
        DepthGuard guard(m_depth);
        body();
        return true;
    } catch (const Error &error) {
        m_context.port.dialogs().showError(error.message());
        return false;
    }
}

bool CommandRunner::ExecCommand(const QString &s)
{
    return guarded([&] {
        // A table of this run's own: a nested run leaves the enclosing line's table alone.
        const QList<TCmd> commands = parsed(s);
        for (const TCmd &command : commands)
            dispatch(command);
    });
}

QList<TCmd> CommandRunner::parsed(const QString &line)
{
    // Lines come from the screen's definition and from text that commands make up; the cache is
    // emptied before it grows without bound.
    constexpr qsizetype kMaxParsedLines = 4096;
    if (const auto found = m_parsed.constFind(line); found != m_parsed.cend())
        return *found;
    if (m_parsed.size() >= kMaxParsedLines)
        m_parsed.clear();
    return *m_parsed.insert(line, parseCommandLine(line));
}

void CommandRunner::dispatch(const TCmd &command)
{
    const CommandDefinition *definition = m_registry.find(lowerCommandName(command.Name));
    if (!definition)
        return;
    QStringList arguments;
    if (definition->wholeParameterText) {
        arguments << command.Param;
    } else {
        arguments = cutArguments(command.Param);
        while (arguments.size() < definition->argumentCount)
            arguments << QString();
        arguments.resize(definition->argumentCount);
    }
    definition->handler(m_context, arguments);
}

int CommandRunner::getCommand(const QString &s)
{
    return parseIntoTable(s, Cmd);
}

int CommandRunner::getCommandTemp(const QString &s)
{
    initCommandTable(CmdTemp);
    const QList<TCmd> commands = parsed(s);
    const auto count = std::min<qsizetype>(commands.size(), qsizetype(CmdTemp.size()));
    for (qsizetype i = 0; i < count; ++i)
        CmdTemp[static_cast<size_t>(i)] = commands[i];
    return static_cast<int>(count);
}

void CommandRunner::ExecCommandOnLoad()
{
    runWholeScreen(Event::Load);
}

void CommandRunner::ExecCommandOnClose()
{
    // A "changescreen" in an on-close line would start the on-close lines again, and so on
    // without end: the lines already running are the ones it asks for.
    if (m_closing)
        return;
    const QScopedValueRollback<bool> closing(m_closing, true);
    runWholeScreen(Event::Close);
}

void CommandRunner::runWholeScreen(Event event)
{
    guarded([&] {
        m_context.model.grid().forEachCell([&](const TCellAttr &cell) {
            // Copied: a line may change the grid while it runs.
            const QString line = event == Event::Load ? cell.onLoad : cell.onClose;
            if (!line.isEmpty())
                ExecCommand(line);
        });
    });
}

} // namespace velmora
