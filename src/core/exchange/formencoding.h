#pragma once

#include <QByteArray>
#include <QString>

namespace velmora {

// Encodes a form field the way the server scripts expect it: the UTF-8 bytes, with A-Z, a-z,
// 0-9 and "*-._" kept, a blank as "+" and every other byte as "%" and two upper-case hex
// digits. Qt's own form encoding keeps other characters and differs in case, so it is not used.
QByteArray encodeFormField(const QString &text);
// The same for bytes as they are (not necessarily UTF-8), and the length that gives.
QByteArray encodeFormBytes(const QByteArray &bytes);
qint64 formEncodedLength(const QByteArray &bytes);

// The request body: "Key=" + encoded key + "&Value=" + encoded value.
QByteArray keyValueBody(const QString &key, const QString &value);

} // namespace velmora
