#include "core/commands/scriptcondition.h"

#include "core/common/error.h"

#include <QJSEngine>
#include <QJSValue>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace velmora {
namespace {

// Interrupts the engine from a thread of its own when the evaluation outlasts the limit: the
// evaluation blocks the thread that started it, so nothing on that thread could stop it.
class Watchdog
{
public:
    Watchdog(QJSEngine &engine, std::chrono::milliseconds limit)
        : m_thread([this, &engine, limit] {
              std::unique_lock lock(m_mutex);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; })) {
                  m_fired = true;
                  engine.setInterrupted(true);
              }
          })
    {}
    ~Watchdog() { finish(); }
    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

    // Stops watching; true when the engine was interrupted.
    bool finish()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        if (m_thread.joinable())
            m_thread.join();
        return m_fired;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread;
};

} // namespace

QString evaluateCondition(const QString &expression, std::chrono::milliseconds timeLimit)
{
    QJSEngine engine; // no extensions and no objects of the program are installed
    QJSValue result;
    QStringList exceptionTrace; // filled whenever the script threw, also for a thrown non-Error
    bool interrupted = false;
    {
        Watchdog watchdog(engine, timeLimit);
        result = engine.evaluate(expression, QString(), 1, &exceptionTrace);
        interrupted = watchdog.finish();
    }
    if (interrupted) {
        throw Error(QStringLiteral("条件式の評価が制限時間内に終わらないため中止しました。\n\n") +
                    expression);
    }
    if (result.isError() || !exceptionTrace.isEmpty())
        throw Error(result.toString());
    return result.toString();
}

} // namespace velmora
