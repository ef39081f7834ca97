#include "core/media/downloader.h"

#include "core/common/busyindicator.h"
#include "core/common/error.h"
#include "core/common/insidefolder.h"
#include "core/exchange/httpclient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace velmora {
namespace {

// One running GET and the temporary file its body goes to.
class Transfer
{
public:
    Transfer(QNetworkReply *reply, const QString &targetFile, qint64 maxBytes)
        : m_reply(reply), m_file(targetFile), m_maxBytes(maxBytes)
    {}

    // Why the transfer failed, or empty when the body is complete in the temporary file.
    QString run(int timeoutMs)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            return m_file.errorString();
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, [this] {
            fail(QStringLiteral("%1 秒以内に終わりませんでした").arg(m_timeoutMs / 1000.0));
        });
        QObject::connect(m_reply, &QNetworkReply::metaDataChanged, &loop, [this] { checkSize(); });
        QObject::connect(m_reply, &QNetworkReply::readyRead, &loop, [this] { take(); });
        QObject::connect(m_reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        m_timeoutMs = timeoutMs;
        timer.start(timeoutMs);
        if (!m_reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        if (m_failure.isEmpty())
            take();
        return m_failure.isEmpty() ? completeness() : m_failure;
    }

    bool commit() { return m_file.commit(); }
    QString fileError() const { return m_file.errorString(); }

private:
    void fail(const QString &why)
    {
        if (m_failure.isEmpty())
            m_failure = why;
        m_reply->abort();
    }

    void checkSize()
    {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > m_maxBytes)
            fail(QStringLiteral("%1 バイトを超えています").arg(m_maxBytes));
    }

    void take()
    {
        if (!m_failure.isEmpty())
            return;
        const QByteArray chunk = m_reply->readAll();
        m_received += chunk.size();
        if (m_received > m_maxBytes) {
            fail(QStringLiteral("%1 バイトを超えています").arg(m_maxBytes));
            return;
        }
        if (m_file.write(chunk) != chunk.size())
            fail(m_file.errorString());
    }

    // A transport error or HTTP error status, or a body shorter than the server announced.
    QString completeness() const
    {
        const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() != m_received) {
            return QStringLiteral("%1 バイトのはずが %2 バイトで切れました")
                .arg(announced.toLongLong())
                .arg(m_received);
        }
        if (m_reply->error() != QNetworkReply::NoError)
            return m_reply->errorString();
        return refusedStatus(*m_reply);
    }

    QNetworkReply *m_reply;
    QSaveFile m_file;
    qint64 m_maxBytes;
    qint64 m_received = 0;
    int m_timeoutMs = 0;
    QString m_failure;
};

} // namespace

Downloader::Downloader(HttpClient &client, qint64 maxBytes) : m_client(client), m_maxBytes(maxBytes)
{}

void Downloader::download(const QString &url, const QString &targetFile)
{
    requireNotALink(targetFile);
    BusyScope busy(m_client.busyIndicator());
    const auto reply = m_client.startGet(QUrl(url));
    Transfer transfer(reply.get(), targetFile, m_maxBytes);
    const QString failure = transfer.run(m_client.options().timeoutMs);
    const QString notWritten =
        QStringLiteral("%1 をダウンロードできませんでした: %2\n\n%3 は書き込まれていません。");
    if (!failure.isEmpty())
        throw Error(notWritten.arg(url, failure, targetFile));
    if (!transfer.commit())
        throw Error(notWritten.arg(url, transfer.fileError(), targetFile));
}

} // namespace velmora
