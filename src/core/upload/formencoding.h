#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// The body of a form POST with the two fields the server scripts read, "Key" and "Value":
// "Key=" + key + "&Value=" + value, each text as UTF-8 with A-Z a-z 0-9 * - . _ kept, a blank
// as "+" and every other byte as "%" and two upper-case hexadecimal digits.
QByteArray encodeKeyValueForm(const QString &key, const QString &value);

} // namespace velmora
