#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace velmora {

// Within this program the worker's commits come before the uploader's writes. The record store
// announces each commit for the time of its transaction; the uploader writes in steps that start
// only while no commit is announced and end as soon as one is (commitWaiting()). A commit that
// meets a step waits for its end here and goes on the moment it ends, instead of polling SQLite's
// lock. It is a priority among this program's connections, not a lock: other programs on the
// same file meet SQLite's own lock as before.
class WriteGate
{
public:
    // The one gate of this program.
    static WriteGate &program();

    // How long a commit waits here for a step before it goes on to SQLite's lock: a step that
    // itself waits for another program's lock must not hold a commit longer than SQLite would.
    static constexpr std::chrono::milliseconds LongestStepWait{50};

    // A commit of the worker's, announced for as long as it lives.
    class Commit
    {
    public:
        explicit Commit(WriteGate &gate);
        ~Commit();
        Commit(const Commit &) = delete;
        Commit &operator=(const Commit &) = delete;

    private:
        WriteGate &m_gate;
    };

    // A write step of the uploader's, for as long as it lives; begins once no commit is announced.
    class Step
    {
    public:
        explicit Step(WriteGate &gate);
        ~Step();
        Step(const Step &) = delete;
        Step &operator=(const Step &) = delete;

    private:
        WriteGate &m_gate;
    };

    // Whether a commit waits or is in progress: a step in progress should end now.
    bool commitWaiting() const { return m_commits.load(std::memory_order_relaxed) > 0; }
    // Returns once no commit is announced (for work that shares the disk, not the lock).
    void waitForNoCommit();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::atomic<int> m_commits{0}; // changed under m_mutex; read without it by commitWaiting()
    bool m_stepping = false;
};

} // namespace velmora
