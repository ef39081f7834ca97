#pragma once

#include "core/commands/formulaengine.h"

class QSqlDatabase;

namespace velmora {

class TvelmoraDBFrm;

// The formula in the server's dialect: the first call of each of sinh, cosh, tanh and cbrt
// (in that order) is written out with EXP and power, every identical call with it; then a "^"
// splits the whole formula into power(base, exponent) at its first occurrence.
QString serverDialect(const QString &formula);

// Seconds a formula may run on the server before the server stops it.
inline constexpr double kServerFormulaSeconds = 1.0;

// Runs "Select expression as calc" on the server under its time bound and returns the field as
// text (NULL reads as empty); throws velmora::Error when the server refuses, fails or stops it.
// The expression must have passed the check: this only adds the bound.
QString selectWithinTimeBound(const QSqlDatabase &db, const QString &expression);

// The server engine: "Select formula as calc" on the MariaDB connection of the data module, after
// the expression check with MariaDB's own rules, so a value typed into a cell can never become a
// query of its own; the server stops the statement after kServerFormulaSeconds.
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
