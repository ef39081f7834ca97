#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

// Conversions of possibly-null database or definition values.
// A null value gives the empty text; anything else its text form.
QString NullToSp(const QVariant &value);
// Null, or a text that is empty after trimming spaces, gives 0; anything else must be an integer
// or velmora::Error is thrown.
int NullToZero(const QVariant &value);
// The same rule for a text, read where it lies: a screen's definition holds tens of thousands.
int NullToZero(QStringView text);
inline int NullToZero(const QString &text)
{
    return NullToZero(QStringView(text));
}
// The same rule for a real number ("." is the decimal point).
double NullToExtended(const QVariant &value);

} // namespace velmora
