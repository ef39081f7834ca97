#pragma once

// A transport for the uploader that answers from a function and keeps what it was sent, and
// the decoding of the form body back into its JSON.

#include "core/upload/uploadtransport.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QUrl>

#include <functional>

namespace velmora::test {

class FakeUploadTransport : public UploadTransport
{
public:
    using Answer = std::function<TransportAnswer(const QByteArray &body)>;

    explicit FakeUploadTransport(Answer answer) : m_answer(std::move(answer)) {}

    TransportAnswer post(const QString &script, const QByteArray &formBody) override
    {
        {
            const QMutexLocker lock(&m_mutex);
            m_scripts << script;
            m_bodies << formBody;
        }
        return m_answer(formBody);
    }

    QByteArrayList bodies() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_bodies;
    }
    QStringList scripts() const
    {
        const QMutexLocker lock(&m_mutex);
        return m_scripts;
    }

    static TransportAnswer confirmed()
    {
        return {true,
                QByteArrayLiteral("\x02"
                                  "C\x03"),
                {}};
    }

private:
    Answer m_answer;
    mutable QMutex m_mutex;
    QByteArrayList m_bodies;
    QStringList m_scripts;
};

// One field of a form body, decoded ("+" as a blank, %XX as a byte, UTF-8).
inline QString formField(const QByteArray &body, const QByteArray &name)
{
    for (const QByteArray &pair : body.split('&')) {
        if (pair.startsWith(QByteArray(name + '='))) {
            QByteArray value = pair.mid(name.size() + 1);
            value.replace('+', ' ');
            return QString::fromUtf8(QByteArray::fromPercentEncoding(value));
        }
    }
    return QString();
}

// The JSON inside a field's STX/ETX framing; an empty object when the framing is missing.
inline QJsonObject framedJson(const QByteArray &body, const QByteArray &name)
{
    const QString text = formField(body, name);
    if (!text.startsWith(QChar(2)) || !text.endsWith(QChar(3)))
        return {};
    return QJsonDocument::fromJson(text.mid(1, text.size() - 2).toUtf8()).object();
}

} // namespace velmora::test
