#include "core/commands/serverformulaengine.h"

#include "core/commands/formulacheck.h"
#include "core/common/error.h"
#include "core/records/datamodule.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora {
namespace {

const QString kNotConnected = QStringLiteral("サーバーのデータベースに接続されていません。");
const QString kTooSlow = QStringLiteral("サーバーでの計算が %1 秒を過ぎたため止めました。");
// MariaDB's error of a statement stopped by max_statement_time.
constexpr int kStatementTimeExceeded = 1969;

struct Expansion {
    QString name;
    QString pattern; // %1 is the argument
};

const Expansion kExpansions[] = {
    {QStringLiteral("sinh"), QStringLiteral("(EXP(%1)-EXP(-(%1)))/2")},
    {QStringLiteral("cosh"), QStringLiteral("(EXP(%1)+EXP(-(%1)))/2")},
    {QStringLiteral("tanh"), QStringLiteral("(EXP(%1)-EXP(-(%1)))/(EXP(%1)+EXP(-(%1)))")},
    {QStringLiteral("cbrt"), QStringLiteral("power(%1,1/3)")},
};

// The position of the ")" that closes the "(" at open, parentheses inside quoted strings left
// out; -1 when it is not closed.
qsizetype closingParenthesis(const QString &formula, qsizetype open)
{
    int depth = 0;
    QChar quote;
    for (qsizetype i = open; i < formula.size(); ++i) {
        const QChar c = formula.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// Writes out the first call of a function the server lacks; identical calls go with it. The call
// ends at its own closing parenthesis, so an argument may hold brackets ("sinh((-2))"), and the
// argument stands in brackets wherever it is negated: cosh(1+1) is (EXP(1+1)+EXP(-(1+1)))/2.
QString expandFirstCall(const QString &formula, const Expansion &expansion)
{
    const qsizetype start = formula.indexOf(expansion.name + u'(');
    if (start < 0)
        return formula;
    const qsizetype open = start + expansion.name.size();
    const qsizetype close = closingParenthesis(formula, open);
    if (close < 0)
        return formula;
    const QString call = formula.mid(start, close - start + 1);
    const QString argument = formula.mid(open + 1, close - open - 1);
    QString replacement = expansion.pattern;
    replacement.replace(QStringLiteral("%1"), argument);
    QString result = formula;
    return result.replace(call, replacement);
}

} // namespace

QString serverDialect(const QString &formula)
{
    QString result = formula;
    for (const Expansion &expansion : kExpansions)
        result = expandFirstCall(result, expansion);
    const qsizetype caret = result.indexOf(u'^');
    if (caret >= 0)
        result =
            QStringLiteral("power(") + result.left(caret) + u',' + result.mid(caret + 1) + u')';
    return result;
}

QString selectWithinTimeBound(const QSqlDatabase &db, const QString &expression)
{
    QSqlQuery query(db);
    // The server stops the statement itself: a client that gives up leaves it running.
    const QString sql = QStringLiteral("SET STATEMENT max_statement_time=%1 FOR Select %2 as calc")
                            .arg(kServerFormulaSeconds)
                            .arg(expression);
    if (!query.exec(sql)) {
        const QSqlError error = query.lastError();
        if (error.nativeErrorCode() == QString::number(kStatementTimeExceeded))
            throw Error(kTooSlow.arg(kServerFormulaSeconds));
        throw Error(error.text());
    }
    if (!query.next())
        return QString();
    const QVariant value = query.value(0);
    return value.isNull() ? QString() : value.toString();
}

QString ServerFormulaEngine::evaluate(const QString &formula)
{
    checkFormula(formula, FormulaDialect::MariaDb);
    if (!m_db.mysqlConnected())
        throw Error(kNotConnected);
    return selectWithinTimeBound(m_db.mysql(), formula);
}

} // namespace velmora
