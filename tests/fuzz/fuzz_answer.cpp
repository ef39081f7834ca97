// A server's answer from raw bytes, as the exchange reads it: the HTTP reader (status line,
// header fields, a body by length, in chunks or up to the close), then the framing of the
// payload and the list answer of a read. The first byte picks the piece size the bytes arrive
// in, the second the bounds and whether the server closes, the third the number of values a
// read asks for; the rest is what the server sends.

#include "core/exchange/httpexchange.h"
#include "core/exchange/serveranswer.h"
#include "core/exchange/serverlink.h"
#include "fuzz/fuzzcheck.h"
#include "support/faketransport.h"

using namespace velmora;

namespace {

QList<QByteArray> cut(const QByteArray &bytes, qsizetype pieceSize)
{
    QList<QByteArray> pieces;
    for (qsizetype at = 0; at < bytes.size(); at += pieceSize)
        pieces << bytes.mid(at, pieceSize);
    return pieces;
}

bool sameAnswer(const std::optional<ExchangeAnswer> &a, const std::optional<ExchangeAnswer> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->status == b->status && a->reason == b->reason && a->headers == b->headers &&
           a->body == b->body;
}

// The answer body through the exchange of a read, as a script's answer reaches the cells.
void readThroughTheExchange(const QByteArray &body, int count)
{
    test::FakeTransport transport;
    transport.answers.push_back(body);
    const ServerLink link{&transport, QStringLiteral("http://server/vmdb/"), true};
    QStringList data;
    for (int i = 0; i < count; ++i)
        data << QStringLiteral("@A%1:f%1").arg(i);
    const ServerReply reply = da_execPHP(link, QStringLiteral("read"), QStringLiteral("k:key"),
                                         QStringLiteral("r.php"), data.join(u','), true);
    const int result = reply.result;
    if (result >= 0 &&
        (result != count || reply.values.size() != count || reply.addresses.size() != count))
        fuzz::propertyBroken("a read fills exactly the values it asked for",
                             QString::number(result));
    if (result < 0 && result != EXCHANGE_EMPTY_ANSWER && result != EXCHANGE_BROKEN_ANSWER &&
        result != EXCHANGE_SERVER_FAILED)
        fuzz::propertyBroken("a failed read gives a failure code", QString::number(result));
    const FramedAnswer framed = framedPayload(QString::fromUtf8(body));
    if (framed.code == 0 && listAnswerValues(framed.payload, count).size() != count)
        fuzz::propertyBroken("a list answer has one value per requested pair", framed.payload);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    const bool small = data[1] & 1;
    const bool closed = data[1] & 2;
    const int count = data[2] % 9;
    const QByteArray raw = fuzz::bytesOf(data + 3, size - 3);
    const ExchangeBounds bounds{15000, small ? 96 : 65536, small ? 64 : 1024 * 1024};

    QString failureWhole;
    QString failurePieces;
    const std::optional<ExchangeAnswer> whole = readHttpAnswer({raw}, closed, bounds, failureWhole);
    const std::optional<ExchangeAnswer> pieces =
        readHttpAnswer(cut(raw, pieceSize), closed, bounds, failurePieces);
    // However the bytes are cut into pieces, the reader comes to the same answer.
    if (!sameAnswer(whole, pieces))
        fuzz::propertyBroken("the same answer in one piece and in many",
                             failureWhole + u'|' + failurePieces);
    if (whole && whole->body.size() > bounds.maxBodyBytes)
        fuzz::propertyBroken("the body stays within its bound",
                             QString::number(whole->body.size()));
    if (!whole && failureWhole.isEmpty())
        fuzz::propertyBroken("a failed answer says why", QString::fromLatin1(raw.left(200)));
    if (whole)
        readThroughTheExchange(whole->body, count);
    return 0;
}
