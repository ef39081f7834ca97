/*
 * Builds the address of a server script from a base folder and posts a key text and a data text,
 * each framed in STX/ETX, to it through the link's transport. da_execPHP checks that the link is
 * in use and posts through connectHttpSelectValue, which checks the address with scriptUrl. It
 * then unwraps the answer with framedPayload and turns it into a ServerReply. A list-mode read
 * pairs each requested address with its value from listAnswerValues.
 */
#include "core/exchange/serverlink.h"

#include "core/common/delimitedlist.h"
#include "core/common/error.h"
#include "core/exchange/formencoding.h"
#include "core/exchange/httptransport.h"
#include "core/exchange/serveranswer.h"

#include <QUrl>

namespace velmora {
namespace {

// The script's address; a name that climbs out of the script folder (or names another server)
// is refused, since it comes from a document.
QUrl scriptUrl(const QString &base, const QString &script)
{
    // Both addresses are normalized, so "a/../" segments collapse before the host, port, scheme
    // and folder prefix are compared.
    const QUrl folder = QUrl(base).adjusted(QUrl::NormalizePathSegments);
    const QUrl url = QUrl(base + script).adjusted(QUrl::NormalizePathSegments);
    if (!url.isValid() || url.host() != folder.host() || url.port() != folder.port() ||
        url.scheme() != folder.scheme() || !url.path().startsWith(folder.path()) ||
        script.contains(QStringLiteral(".."))) {
        throw Error(QStringLiteral("スクリプト名 \"%1\" はスクリプトのフォルダーの外を指しています")
                        .arg(script));
    }
    return url;
}

// The target address of each requested pair and its value in a list answer.
ServerReply readRequestedPairs(const QString &data, const QString &payload)
{
    ServerReply reply;
    const QStringList pairs = splitDelimited(data);
    for (const QString &pair : pairs)
        reply.addresses << splitDelimited(pair, u':').value(0);
    reply.result = static_cast<int>(pairs.size());
    reply.values = listAnswerValues(payload, reply.result);
    return reply;
}

} // namespace

QString connectHttpSelectValue(const ServerLink &link, const QString &key, const QString &value,
                               const QString &script)
{
    const QUrl url = scriptUrl(link.httpAddress, script);
    return QString::fromUtf8(link.transport->post(url, keyValueBody(key, value)));
}

ServerReply da_execPHP(const ServerLink &link, const QString &mode, const QString &keys,
                       const QString &script, const QString &data, bool arryMode)
{
    if (!link.inUse() || script.isEmpty())
        return {EXCHANGE_NOT_IN_USE, {}, {}};
    const QString answer =
        connectHttpSelectValue(link, kStx + keys + kEtx, kStx + data + kEtx, script);
    const FramedAnswer framed = framedPayload(answer);
    // Negative codes come back with empty addresses and values.
    if (framed.code < 0)
        return {framed.code, {}, {}};
    // Modes other than "read" return result 0 and no values once the framing is good.
    if (mode != u"read")
        return {};
    if (!arryMode)
        return {0, {}, {framed.payload}};
    return readRequestedPairs(data, framed.payload);
}

} // namespace velmora
