#include "core/commands/serverformulaengine.h"

#include "core/commands/formulacheck.h"
#include "core/common/error.h"
#include "core/records/datamodule.h"

#include <QSqlError>
#include <QSqlQuery>

namespace velmora {
namespace {

const QString kNotConnected = QStringLiteral("サーバーのデータベースに接続されていません。");

struct Expansion {
    QString name;
    QString pattern; // %1 is the argument
};

const Expansion kExpansions[] = {
    {QStringLiteral("sinh"), QStringLiteral("(EXP(%1)-EXP(-%1))/2")},
    {QStringLiteral("cosh"), QStringLiteral("(EXP(%1)+EXP(-%1))/2")},
    {QStringLiteral("tanh"), QStringLiteral("(EXP(%1)-EXP(-%1))/(EXP(%1)+EXP(-%1))")},
    {QStringLiteral("cbrt"), QStringLiteral("power(%1,1/3)")},
};

// Writes out the first call of a function the server lacks; identical calls go with it.
QString expandFirstCall(const QString &formula, const Expansion &expansion)
{
    const qsizetype start = formula.indexOf(expansion.name + u'(');
    if (start < 0)
        return formula;
    const qsizetype open = start + expansion.name.size();
    const qsizetype close = formula.indexOf(u')', open);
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

QString ServerFormulaEngine::evaluate(const QString &formula)
{
    checkFormula(formula);
    if (!m_db.mysqlConnected())
        throw Error(kNotConnected);
    QSqlQuery query(m_db.mysql());
    if (!query.exec(QStringLiteral("Select ") + formula + QStringLiteral(" as calc")))
        throw Error(query.lastError().text());
    if (!query.next())
        return QString();
    const QVariant value = query.value(0);
    return value.isNull() ? QString() : value.toString();
}

} // namespace velmora
