#pragma once

#include <QByteArray>
#include <QString>

#include <chrono>
#include <memory>

class QProcess;

namespace velmora {

// How long a condition may run before it is stopped.
inline constexpr std::chrono::milliseconds kConditionTimeLimit{2000};

// The helper program that evaluates conditions: velmora-condition beside the running program.
// A program that has none beside it (a test or benchmark of the build tree) finds the one that
// the environment variable VELMORA_CONDITION_HELPER names.
QString conditionHelperPath();

// Evaluates the JavaScript conditions of "if" in the helper program velmora-condition, which
// sees nothing of the terminal and runs under an address-space limit of its own, so neither a
// condition that never ends nor one that eats memory can freeze or take down the terminal.
// The helper is started on first use and kept running between evaluations; one that does not
// answer within the time limit is killed, and one that died is started again on the next use.
class ConditionEvaluator
{
public:
    explicit ConditionEvaluator(std::chrono::milliseconds timeLimit = kConditionTimeLimit,
                                QString helperPath = conditionHelperPath());
    ~ConditionEvaluator();
    ConditionEvaluator(const ConditionEvaluator &) = delete;
    ConditionEvaluator &operator=(const ConditionEvaluator &) = delete;

    // The result of the script as text: a boolean gives "true" or "false", a number or string its
    // text. Throws velmora::Error when the script fails, when its result is no boolean, number or
    // string, when it outlasts the time limit, or when the helper dies (out of memory) or cannot
    // be started.
    QString evaluate(const QString &script);

private:
    void startHelper();
    void stopHelper();
    QByteArray awaitAnswer(const QString &script);
    [[noreturn]] void failWith(const QString &message);

    std::chrono::milliseconds m_timeLimit;
    QString m_helperPath;
    std::unique_ptr<QProcess> m_helper;
    QByteArray m_received; // helper output not yet taken as a frame
};

} // namespace velmora
