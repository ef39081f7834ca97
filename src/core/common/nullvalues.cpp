/*
 * Turns possibly-null values into text, integers or reals: a null value or blank text gives the
 * empty text or zero, and any other text that does not parse throws velmora::Error. The QVariant
 * integer overload hands its text to the QStringView overload, which reads short runs of plain
 * digits by hand before falling back to Qt's parser.
 */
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
    // Most numbers are a few plain digits: read at once. Anything else ("+5", a long number) goes
    // the general way, which gives the same value for these.
    if (digits.size() <= 9) {
        const bool negative = digits.front() == u'-';
        const QStringView number = negative ? digits.sliced(1) : digits;
        int value = 0;
        // A lone "-" leaves number empty, so it falls through to toInt, which fails and throws.
        bool plain = !number.isEmpty();
        for (const QChar c : number) {
            if (c < u'0' || c > u'9') {
                plain = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (plain)
            return negative ? -value : value;
    }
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
