#pragma once

#include <QString>

namespace velmora {

// A database engine that evaluates the substituted formula of a calculation command.
class FormulaEngine
{
public:
    virtual ~FormulaEngine() = default;

    // The formula in the engine's own SQL dialect; unchanged by default.
    virtual QString dialect(const QString &formula) const { return formula; }
    // The value of the expression as text (a NULL reads as empty). Throws velmora::Error with
    // the engine's own message when the formula is refused, fails or takes too long.
    virtual QString evaluate(const QString &formula) = 0;
};

} // namespace velmora
