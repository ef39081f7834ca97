#include "conditionengine.h"

#include <QJSEngine>
#include <QJSValue>

namespace velmora {
namespace {

constexpr qsizetype kMaxResultText = 4096;

QString errorName(QJSValue::ErrorType type)
{
    switch (type) {
    case QJSValue::EvalError:
        return QStringLiteral("EvalError");
    case QJSValue::RangeError:
        return QStringLiteral("RangeError");
    case QJSValue::ReferenceError:
        return QStringLiteral("ReferenceError");
    case QJSValue::SyntaxError:
        return QStringLiteral("SyntaxError");
    case QJSValue::TypeError:
        return QStringLiteral("TypeError");
    case QJSValue::URIError:
        return QStringLiteral("URIError");
    default:
        return QStringLiteral("Error");
    }
}

bool isPrimitive(const QJSValue &value)
{
    return value.isBool() || value.isNumber() || value.isString();
}

// The engine's own text for what the script threw. The script's toString is never called: for
// an error object the name comes from its kind and the message only when it is a plain string.
QString thrownText(const QJSValue &thrown)
{
    if (isPrimitive(thrown))
        return thrown.toString();
    if (thrown.isError()) {
        const QJSValue message = thrown.property(QStringLiteral("message"));
        const QString name = errorName(thrown.errorType());
        return message.isString() ? name + QStringLiteral(": ") + message.toString() : name;
    }
    return QStringLiteral("条件式が値でない例外を投げました。");
}

QString typeName(const QJSValue &value)
{
    if (value.isUndefined())
        return QStringLiteral("undefined");
    if (value.isNull())
        return QStringLiteral("null");
    if (value.isCallable())
        return QStringLiteral("function");
    return QStringLiteral("object");
}

} // namespace

ConditionAnswer evaluateConditionScript(QJSEngine &engine, const QString &script)
{
    QStringList exceptionTrace; // filled whenever the script threw, also for a thrown non-Error
    const QJSValue result = engine.evaluate(script, QString(), 1, &exceptionTrace);
    if (result.isError() || !exceptionTrace.isEmpty())
        return {AnswerKind::ScriptError, thrownText(result)};
    if (!isPrimitive(result))
        return {AnswerKind::NotPrimitive, typeName(result)};
    // A branch only asks whether the text reads "true", so a long text is cut before it travels.
    return {AnswerKind::Value, result.toString().left(kMaxResultText)};
}

} // namespace velmora
