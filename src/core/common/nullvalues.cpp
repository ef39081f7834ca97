#include "core/common/nullvalues.h"

#include "core/common/error.h"

namespace velmora {
namespace {

QString trimmedText(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

QString NullToSp(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

int NullToZero(const QVariant &value)
{
    return value.isNull() ? 0 : NullToZero(QStringView(value.toString()));
}

int NullToZero(QStringView text)
{
    const QStringView digits = text.trimmed();
    if (digits.isEmpty())
        return 0;
    bool ok = false;
    const int result = digits.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' は整数ではありません").arg(text));
    return result;
}

double NullToExtended(const QVariant &value)
{
    const QString text = trimmedText(value);
    if (text.isEmpty())
        return 0.0;
    bool ok = false;
    const double result = text.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("'%1' は数値ではありません").arg(value.toString()));
    return result;
}

} // namespace velmora
