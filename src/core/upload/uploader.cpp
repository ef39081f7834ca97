#include "core/upload/uploader.h"

#include "core/common/error.h"
#include "core/exchange/formencoding.h"
#include "core/records/recordschema.h"
#include "core/upload/uploadbatch.h"
#include "core/upload/uploadtransport.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace velmora {
namespace {

constexpr QChar Stx(2);
constexpr QChar Etx(3);

// The payload between the first STX and the first ETX after it; null when framing is missing.
QString payload(const QByteArray &body)
{
    const QString text = QString::fromUtf8(body);
    const qsizetype start = text.indexOf(Stx);
    const qsizetype end = start < 0 ? -1 : text.indexOf(Etx, start + 1);
    if (end < 0)
        return QString();
    return text.mid(start + 1, end - start - 1);
}

QString framedJson(const QByteArray &json)
{
    return Stx + QString::fromUtf8(json) + Etx;
}

} // namespace

Uploader::Uploader(SqliteDatabase &db, UploadTransport &transport, QString script,
                   QString terminalId)
    : m_db(db), m_transport(transport), m_script(std::move(script)),
      m_terminalId(std::move(terminalId))
{}

UploadRun Uploader::run()
{
    UploadRun total;
    try {
        // The history table may be newer than the file (no entry screen opened since an update).
        RecordSchema::upgrade(m_db);
        for (;;) {
            const UploadRun batch = sendBatch();
            total.marked += batch.marked;
            if (!batch.succeeded) {
                total.failure = batch.failure;
                return total;
            }
            if (batch.marked == 0)
                break;
        }
    } catch (const Error &error) {
        total.failure = error.message();
        return total;
    }
    total.succeeded = true;
    return total;
}

UploadRun Uploader::sendBatch()
{
    UploadRun result;
    const UploadBatch batch = UploadBatch::readUnsent(m_db, BatchRows);
    if (batch.isEmpty()) {
        result.succeeded = true;
        return result;
    }
    const QJsonObject key{{QStringLiteral("terminal"), m_terminalId}};
    const QByteArray body = keyValueBody(
        framedJson(QJsonDocument(key).toJson(QJsonDocument::Compact)), framedJson(batch.toJson()));
    const TransportAnswer answer = m_transport.post(m_script, body);
    if (!answer.delivered) {
        result.failure = answer.failure;
        return result;
    }
    const QString code = payload(answer.body);
    if (code != u"C") {
        result.failure = code.isNull()
                             ? QStringLiteral("サーバーの応答が読めません")
                             : QStringLiteral("サーバーが受け付けませんでした（%1）").arg(code);
        return result;
    }
    result.marked = batch.markSent(m_db, QDateTime::currentDateTime());
    result.succeeded = true;
    return result;
}

int Uploader::unsentRecords()
{
    return unsentRecordCount(m_db);
}

std::chrono::seconds Uploader::nextDelay(int failuresInARow, std::chrono::seconds interval)
{
    using std::chrono::seconds;
    if (failuresInARow <= 0)
        return interval;
    const seconds longest = std::max(interval, seconds(600));
    const int doublings = std::min(failuresInARow - 1, 16);
    return std::min(seconds(5) * (1 << doublings), longest);
}

} // namespace velmora
