#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Result codes of an exchange with a server script; 0 or more is success.
enum ExchangeResult : int {
    EXCHANGE_NOT_IN_USE = -9990,    // server use off, no base address or no script name
    EXCHANGE_EMPTY_ANSWER = -9999,  // the answer body was empty
    EXCHANGE_BROKEN_ANSWER = -9991, // no STX or ETX, or the payload "E"
    EXCHANGE_SERVER_FAILED = -9992, // the payload "F"
};

inline constexpr QChar kStx = QChar(2);
inline constexpr QChar kEtx = QChar(3);
inline constexpr QChar kRecordSeparator = QChar(8); // BS, beside "|"

// The payload of an answer and its code: 0 with the text between the first STX and the first
// ETX (empty when the ETX comes first), or one of the failure codes above.
struct FramedAnswer {
    int code = 0;
    QString payload;
};
FramedAnswer framedPayload(const QString &answer);

// The values of a list answer for `count` requested pairs: records are cut at BS or "|", each
// record's fields at TAB or "~", both by the delimited-list rule, so a blank ends a field unless
// it is quoted. Quotes are honoured at both levels: a separator inside a quoted field, or inside
// a quoted record, is text. Value i is the second field of record i; a missing record
// or field gives an empty value. The payloads "" and "N" give only empty values.
QStringList listAnswerValues(const QString &payload, int count);

} // namespace velmora
