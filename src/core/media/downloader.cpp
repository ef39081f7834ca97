/*
 * Downloads one address through the shared HTTP client into a target file. Every failure becomes
 * one message naming the address, the reason and the file left unwritten.
 */
#include "core/media/downloader.h"

#include "core/common/error.h"
#include "core/common/insidefolder.h"
#include "core/exchange/httpclient.h"
#include "core/media/mediatype.h"

#include <QSaveFile>
#include <QUrl>

namespace velmora {

Downloader::Downloader(HttpClient &client, qint64 maxBytes) : m_client(client), m_maxBytes(maxBytes)
{}

void Downloader::download(const QString &url, const QString &targetFile, const ContentCheck &check)
{
    // The link check runs before any network traffic.
    requireNotALink(targetFile);
    const QString notWritten =
        QStringLiteral("%1 をダウンロードできませんでした: %2\n\n%3 は書き込まれていません。");
    QByteArray body;
    try {
        body = m_client.get(QUrl(url), m_maxBytes);
    } catch (const Error &e) {
        throw Error(notWritten.arg(url, e.message(), targetFile));
    }
    if (check) {
        if (const QString refused = check(body.left(kTypeHeadBytes)); !refused.isEmpty())
            throw Error(notWritten.arg(url, refused, targetFile));
    }
    // Written to a temporary file beside the target and renamed over it when complete.
    QSaveFile file(targetFile);
    // If any step fails, the file is not committed, so QSaveFile discards its temporary file and
    // the target keeps its old content.
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        throw Error(notWritten.arg(url, file.errorString(), targetFile));
}

} // namespace velmora
