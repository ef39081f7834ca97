#pragma once

#include <QString>

#include <chrono>

namespace velmora {

// How long a condition may run before it is stopped.
inline constexpr std::chrono::milliseconds kConditionTimeLimit{2000};

// Evaluates a JavaScript expression in a fresh engine that sees nothing of the program and
// returns the result as text (a boolean true gives "true"). A script error, or an evaluation
// still running after the time limit, throws velmora::Error.
QString evaluateCondition(const QString &expression,
                          std::chrono::milliseconds timeLimit = kConditionTimeLimit);

} // namespace velmora
