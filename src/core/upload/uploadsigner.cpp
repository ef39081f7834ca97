/*
 * Reads and creates the hex-encoded upload key file and signs upload request bodies with that key.
 * UploadKey::create writes a key that UploadKey::read later loads and checks. UploadSigner holds
 * that key and the terminal ID. Each body() call stamps a strictly rising time, frames the key
 * fields and the payload between STX and ETX, and appends an HMAC-SHA256 over both framed texts.
 */
#include "core/upload/uploadsigner.h"

#include "core/common/error.h"
#include "core/exchange/formencoding.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <algorithm>
#include <array>

namespace velmora {
namespace {

// Put around both the Key and the Value text; they are part of the signed bytes and of the sent
// fields alike.
constexpr char Stx = '\x02';
constexpr char Etx = '\x03';

} // namespace

QByteArray UploadKey::read(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("送信キー %1 を読めません: %2").arg(file, in.errorString()));
    // At most 128 bytes are read. Trimming drops surrounding whitespace such as the newline create
    // writes, which leaves 64 characters for a valid key.
    const QByteArray hex = in.read(4 * Bytes).trimmed();
    const QByteArray key = QByteArray::fromHex(hex);
    // fromHex skips characters that are not hex, so the text is checked on its own as well as the
    // decoded length.
    const bool isHex = std::all_of(hex.begin(), hex.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    if (hex.size() != 2 * Bytes || !isHex || key.size() != Bytes)
        throw Error(
            QStringLiteral("送信キー %1 は %2 桁の16進数ではありません").arg(file).arg(2 * Bytes));
    return key;
}

bool UploadKey::create(const QString &file)
{
    if (QFile::exists(file))
        return false;
    // Eight 32-bit words from the system generator give the 32 key bytes.
    std::array<quint32, Bytes / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray key(reinterpret_cast<const char *>(words.data()), Bytes);
    QFile out(file);
    // A new file only, made private before a byte of the key is in it.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        out.write(key.toHex() + '\n') != 2 * Bytes + 1 || !out.flush())
        throw Error(QStringLiteral("送信キー %1 を書けません: %2").arg(file, out.errorString()));
    return true;
}

UploadSigner::UploadSigner(QString terminalId, QByteArray key)
    : m_terminalId(std::move(terminalId)), m_key(std::move(key))
{}

QByteArray UploadSigner::body(QJsonObject keyFields, const QByteArray &value)
{
    // A request is accepted only when it is newer than the last: two in one millisecond differ.
    m_lastTime = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastTime + 1);
    keyFields.insert(QStringLiteral("terminal"), m_terminalId);
    keyFields.insert(QStringLiteral("time"), m_lastTime);
    // keyFields is a copy, so the caller's object never gains the terminal or time field.
    const QByteArray keyText = Stx + QJsonDocument(keyFields).toJson(QJsonDocument::Compact) + Etx;
    const QByteArray valueText = Stx + value + Etx;
    const QByteArray signature =
        QMessageAuthenticationCode::hash(keyText + valueText, m_key, QCryptographicHash::Sha256)
            .toHex();
    // Key and Value are form-encoded; the hex signature needs no encoding.
    return QByteArrayLiteral("Key=") + encodeFormBytes(keyText) + QByteArrayLiteral("&Value=") +
           encodeFormBytes(valueText) + QByteArrayLiteral("&Signature=") + signature;
}

} // namespace velmora
