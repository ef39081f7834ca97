#pragma once

#include "core/commands/commandcontext.h"
#include "core/commands/formulatext.h"
#include "core/commands/localformulaengine.h"
#include "core/commands/scriptcondition.h"
#include "core/model/cellattr.h"
#include "core/model/cellplace.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

namespace velmora {

class CommandRegistry;

// Runs the command lines of one entry screen.
//
// Errors: a velmora::Error raised inside a command ends the run at that command and every run
// that contains it. The outermost run (or whole-screen run) catches it and shows its message
// through the general error display of the screen; nothing already done is undone. Runs nest at
// most MaxRunDepth deep: a line that keeps starting further runs (a branch or an on-close line
// that leads back to itself) ends with an error instead of exhausting the stack.
class CommandRunner
{
public:
    // The entry document makes the runner of its screen; `values` writes every cell value.
    CommandRunner(EntryModel &model, ScreenPort &port, RecordStore &records, ValueWriter &values,
                  const CommandRegistry &registry);
    CommandRunner(const CommandRunner &) = delete;
    CommandRunner &operator=(const CommandRunner &) = delete;

    CommandContext &context() { return m_context; }
    // The engine of calculations in server mode; null leaves server mode without one.
    void setServerFormulas(FormulaEngine *engine) { m_context.serverFormulas = engine; }
    // The downloader of "url" pictures and PDF files; null leaves the screen without one.
    void setDownloader(Downloader *downloads) { m_context.downloads = downloads; }
    // The transport to the server scripts; null leaves them out of use.
    void setHttpTransport(HttpTransport *transport) { m_context.http = transport; }

    static constexpr int MaxRunDepth = 32;

    // Runs a command line. Re-entrant: a command may run further lines, each with its own table.
    // Returns false when an error ended the outermost run (its message has been shown), so that
    // the event that started the line ends there too; a nested run passes the error on instead.
    bool ExecCommand(const QString &s);
    // Run every cell's onLoad resp. onClose line in scan order. An on-close run asked for while
    // one is running (a switch in an on-close line) does nothing: the lines run once.
    void ExecCommandOnLoad();
    void ExecCommandOnClose();

    // The commands of a line as parseCommandLine gives them, parsed once: a screen runs the same
    // lines again and again ("docalc" looks at every cell's line).
    QList<TCmd> parsed(const QString &line);

    // The cells whose lines "docalc" re-runs for one event and formula ID, worked out once for
    // the definitions of a version (CellGrid::definitionVersion).
    struct CalcCells {
        quint64 definitionVersion = 0;
        std::vector<CellPlace> cells;
    };
    QHash<QString, CalcCells> &calcCells() { return m_calcCells; }
    // The formulas of "calc", each cut into text and references once.
    FormulaTemplates &formulaTemplates() { return m_formulaTemplates; }

    // Parse a line into Cmd resp. CmdTemp from index 0; the number of commands stored.
    int getCommand(const QString &s);
    int getCommandTemp(const QString &s);

    // Runs one already parsed command: lowers its name, cuts its arguments and calls its
    // handler; a name that matches no command is skipped.
    void dispatch(const TCmd &command);

    TCmdTable Cmd;     // the table of the line parsed last by getCommand
    TCmdTable CmdTemp; // the table of lines parsed while another line runs

private:
    enum class Event { Load, Close };
    void runWholeScreen(Event event);
    template <typename F> bool guarded(F &&body);

    ConditionEvaluator m_conditions; // its helper lives as long as the screen's runner
    LocalFormulaEngine m_localFormulas;
    CommandContext m_context;
    const CommandRegistry &m_registry;
    QHash<QString, QList<TCmd>> m_parsed;
    QHash<QString, CalcCells> m_calcCells;
    FormulaTemplates m_formulaTemplates;
    int m_depth = 0;
    bool m_closing = false;
};

} // namespace velmora
