/*
 * Builds and reads the helper's frames and answers. encodeFrame puts a big-endian length in front
 * of a payload. takeFrame consumes whole frames from a buffer that collects incoming bytes,
 * leaving a partial frame in place. encodeAnswer and decodeAnswer turn an answer into one kind
 * byte followed by its UTF-8 text, and back again.
 */
#include "core/conditionprotocol/conditionprotocol.h"

#include <QtEndian>

namespace velmora {

QByteArray encodeFrame(const QByteArray &payload)
{
    QByteArray frame(4, '\0');
    qToBigEndian(quint32(payload.size()), frame.data());
    return frame + payload;
}

std::optional<quint32> frameLength(const char header[4])
{
    const quint32 length = qFromBigEndian<quint32>(header);
    // The check keeps a reader from waiting for, or allocating, a frame of up to 4 GiB on a bad
    // header.
    if (length > kMaxConditionFrame)
        return std::nullopt;
    return length;
}

std::optional<QByteArray> takeFrame(QByteArray &buffer)
{
    if (buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(buffer.constData());
    // The sum is taken in 64 bits so that a length near 2^32 cannot wrap. A 10-byte buffer whose
    // header says 6 holds a whole frame (4 + 6 = 10); if the header says 7, the frame is still
    // incomplete.
    if (quint64(buffer.size()) < 4 + quint64(length))
        return std::nullopt;
    QByteArray payload = buffer.mid(4, qsizetype(length));
    buffer.remove(0, 4 + qsizetype(length));
    return payload;
}

QByteArray encodeAnswer(const ConditionAnswer &answer)
{
    return char(answer.kind) + answer.text.toUtf8();
}

std::optional<ConditionAnswer> decodeAnswer(const QByteArray &payload)
{
    if (payload.isEmpty())
        return std::nullopt;
    const auto kind = AnswerKind(payload.front());
    // Any other first byte, for example 'x', is rejected rather than read as a value.
    if (kind != AnswerKind::Value && kind != AnswerKind::ScriptError &&
        kind != AnswerKind::NotPrimitive)
        return std::nullopt;
    return ConditionAnswer{kind, QString::fromUtf8(payload.mid(1))};
}

} // namespace velmora
