#pragma once

#include "core/commands/formulaengine.h"

namespace velmora {

class TvelmoraDBFrm;

// The formula in the server's dialect: the first call of each of sinh, cosh, tanh and cbrt
// (in that order) is written out with EXP and power, every identical call with it; then a "^"
// splits the whole formula into power(base, exponent) at its first occurrence.
QString serverDialect(const QString &formula);

// The server engine: "Select formula as calc" on the MySQL connection of the data module, after
// the expression check, so a value typed into a cell can never become a query of its own.
class ServerFormulaEngine : public FormulaEngine
{
public:
    explicit ServerFormulaEngine(TvelmoraDBFrm &db) : m_db(db) {}

    QString dialect(const QString &formula) const override { return serverDialect(formula); }
    QString evaluate(const QString &formula) override;

private:
    TvelmoraDBFrm &m_db;
};

} // namespace velmora
