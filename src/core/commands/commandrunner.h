#pragma once

#include "core/commands/commandcontext.h"
#include "core/commands/scriptcondition.h"
#include "core/model/cellattr.h"

#include <QString>

namespace velmora {

class CommandRegistry;

// Runs the command lines of one entry screen.
//
// Errors: a velmora::Error raised inside a command ends the run at that command and every run
// that contains it. The outermost run (or whole-screen run) catches it and shows its message
// through the general error display of the screen; nothing already done is undone.
class CommandRunner
{
public:
    CommandRunner(EntryModel &model, ScreenPort &port, RecordStore &records,
                  TvelmoraDBFrm *data = nullptr);
    CommandRunner(EntryModel &model, ScreenPort &port, RecordStore &records, TvelmoraDBFrm *data,
                  const CommandRegistry &registry);
    CommandRunner(const CommandRunner &) = delete;
    CommandRunner &operator=(const CommandRunner &) = delete;

    CommandContext &context() { return m_context; }

    // Runs a command line. Re-entrant: a command may run further lines, each with its own table.
    void ExecCommand(const QString &s);
    // Run every cell's onLoad resp. onClose line in scan order.
    void ExecCommandOnLoad();
    void ExecCommandOnClose();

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
    template <typename F> void guarded(F &&body);

    ConditionEvaluator m_conditions; // its helper lives as long as the screen's runner
    CommandContext m_context;
    const CommandRegistry &m_registry;
    int m_depth = 0;
};

} // namespace velmora
