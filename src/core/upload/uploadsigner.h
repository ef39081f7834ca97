#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace velmora {

// The terminal's upload key: 32 random bytes, kept in a file of its own (mode 0600) as 64
// lower-case hex characters. Never logged, shown or sent; requests carry only signatures.
namespace UploadKey {
constexpr int Bytes = 32;
// Reads the key; throws velmora::Error naming the file when it is missing or not a key.
QByteArray read(const QString &file);
// Makes a new key file readable by its owner only; an existing file is kept. Returns true when
// it made one. Throws velmora::Error when the file cannot be written.
bool create(const QString &file);
} // namespace UploadKey

// Signs the upload requests of one terminal. The form body has the fields Key = STX + JSON
// object with "terminal", "time" (milliseconds, newer in every request) and the caller's
// fields + ETX, Value = STX + payload + ETX, and Signature = hex HMAC-SHA256 over the two
// field texts, Key first.
class UploadSigner
{
public:
    UploadSigner(QString terminalId, QByteArray key);

    const QString &terminalId() const { return m_terminalId; }
    QByteArray body(QJsonObject keyFields, const QByteArray &value);

private:
    QString m_terminalId;
    QByteArray m_key;
    qint64 m_lastTime = 0;
};

} // namespace velmora
