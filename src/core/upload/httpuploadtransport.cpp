/*
 * Wraps one owned HttpClient so that every post returns a TransportAnswer instead of throwing.
 */
#include "core/upload/httpuploadtransport.h"

#include "core/common/error.h"

namespace velmora {

HttpUploadTransport::HttpUploadTransport(QUrl baseAddress, const HttpOptions &options)
    : m_base(std::move(baseAddress)), m_client(std::make_unique<HttpClient>())
{
    m_client->setOptions(options);
}

HttpUploadTransport::~HttpUploadTransport() = default;

TransportAnswer HttpUploadTransport::post(const QString &script, const QByteArray &formBody)
{
    TransportAnswer answer;
    try {
        // A relative script name replaces the last path segment of the base address.
        answer.body = m_client->post(m_base.resolved(QUrl(script)), formBody);
        answer.delivered = true;
    } catch (const HttpStatusError &e) {
        answer.failure = e.message();
        // Only status 413 marks the answer as too large; other failures carry only their message.
        answer.tooLarge = e.status() == 413;
    } catch (const Error &e) {
        answer.failure = e.message();
    }
    return answer;
}

} // namespace velmora
