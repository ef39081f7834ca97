/*
 * A commit counts itself in and waits at most LongestStepWait for a running step, while a step
 * waits without limit until no commit is counted. Each destructor undoes its own mark and wakes
 * every waiter.
 */
#include "core/records/writegate.h"

namespace velmora {

WriteGate &WriteGate::program()
{
    static WriteGate gate;
    return gate;
}

WriteGate::Commit::Commit(WriteGate &gate) : m_gate(gate)
{
    std::unique_lock lock(m_gate.m_mutex);
    // The commit is counted before it waits, so a running step sees commitWaiting() at once and
    // can end early.
    ++m_gate.m_commits;
    m_gate.m_changed.wait_for(lock, LongestStepWait, [this] { return !m_gate.m_stepping; });
}

WriteGate::Commit::~Commit()
{
    {
        const std::lock_guard lock(m_gate.m_mutex);
        --m_gate.m_commits;
    }
    m_gate.m_changed.notify_all();
}

WriteGate::Step::Step(WriteGate &gate) : m_gate(gate)
{
    std::unique_lock lock(m_gate.m_mutex);
    m_gate.m_changed.wait(lock, [this] { return m_gate.m_commits == 0; });
    m_gate.m_stepping = true;
}

WriteGate::Step::~Step()
{
    {
        const std::lock_guard lock(m_gate.m_mutex);
        m_gate.m_stepping = false;
    }
    m_gate.m_changed.notify_all();
}

void WriteGate::waitForNoCommit()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_commits == 0; });
}

} // namespace velmora
