#include "core/common/textcodec.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <iconv.h>

#include <cerrno>
#include <memory>

namespace velmora {
namespace {

const QByteArray Utf8Mark = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray Utf16LEMark = QByteArrayLiteral("\xFF\xFE");
const QByteArray Utf16BEMark = QByteArrayLiteral("\xFE\xFF");

struct IconvCloser {
    void operator()(iconv_t cd) const { iconv_close(cd); }
};
using IconvHandle = std::unique_ptr<std::remove_pointer_t<iconv_t>, IconvCloser>;

IconvHandle openIconv(const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return nullptr;
    return IconvHandle(cd);
}

// Runs iconv over the whole input; on a byte sequence it cannot convert it writes `replacement`
// and skips `skipOnError` input bytes.
QByteArray convert(iconv_t cd, const QByteArray &input, const QByteArray &replacement,
                   size_t skipOnError)
{
    QByteArray output;
    output.reserve(input.size() * 2 + 16);
    char *in = const_cast<char *>(input.constData());
    size_t inLeft = static_cast<size_t>(input.size());
    char buffer[4096];
    while (inLeft > 0) {
        char *out = buffer;
        size_t outLeft = sizeof buffer;
        const size_t rc = iconv(cd, &in, &inLeft, &out, &outLeft);
        output.append(buffer, static_cast<qsizetype>(out - buffer));
        if (rc != static_cast<size_t>(-1))
            break;
        if (errno == E2BIG)
            continue;
        // EILSEQ or EINVAL (truncated sequence at the end): replace and move on.
        output.append(replacement);
        const size_t skip = std::min(skipOnError, inLeft);
        in += skip;
        inLeft -= skip;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    return output;
}

} // namespace

QString decodeCp932(const QByteArray &bytes)
{
    static thread_local IconvHandle cd = openIconv("UTF-8", "CP932");
    if (!cd)
        return QString::fromLatin1(bytes);
    // Most of a package file is ASCII, which CP932 keeps as it is: only the runs of other
    // characters go through the converter. A run takes the byte after it too, which may be the
    // second byte of its last character; after that byte the converter is between characters
    // whatever the run held.
    const char *data = bytes.constData();
    const qsizetype size = bytes.size();
    QString text;
    text.reserve(size);
    // A package file repeats its few words of other characters line after line: each distinct
    // run goes through the converter once. The encoding keeps no state between characters.
    QHash<QByteArrayView, QString> converted;
    qsizetype i = 0;
    while (i < size) {
        qsizetype start = i;
        while (i < size && uchar(data[i]) < 0x80)
            ++i;
        text += QLatin1String(data + start, i - start);
        start = i;
        while (i < size && uchar(data[i]) >= 0x80)
            ++i;
        if (i == start)
            continue;
        if (i < size)
            ++i;
        const QByteArrayView run(data + start, i - start);
        auto found = converted.constFind(run);
        if (found == converted.constEnd()) {
            found = converted.insert(
                run, QString::fromUtf8(convert(cd.get(), run.toByteArray(),
                                               QByteArrayLiteral("\xEF\xBF\xBD"), 1)));
        }
        text += *found;
    }
    return text;
}

QByteArray encodeCp932(const QString &text)
{
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    static thread_local IconvHandle cd = openIconv("CP932", "UTF-32LE");
#else
    static thread_local IconvHandle cd = openIconv("CP932", "UTF-32BE");
#endif
    if (!cd)
        return text.toLatin1();
    const QList<uint> ucs4 = text.toUcs4();
    const QByteArray input(reinterpret_cast<const char *>(ucs4.constData()),
                           ucs4.size() * qsizetype(sizeof(uint)));
    return convert(cd.get(), input, QByteArrayLiteral("?"), 4);
}

TextEncoding textEncodingOf(const QByteArray &bytes)
{
    if (bytes.startsWith(Utf8Mark))
        return TextEncoding::Utf8WithMark;
    if (bytes.startsWith(Utf16LEMark))
        return TextEncoding::Utf16LE;
    if (bytes.startsWith(Utf16BEMark))
        return TextEncoding::Utf16BE;
    return TextEncoding::Cp932;
}

QString decodeTextFile(const QByteArray &bytes)
{
    switch (textEncodingOf(bytes)) {
    case TextEncoding::Utf8WithMark:
        return QString::fromUtf8(bytes.mid(3));
    case TextEncoding::Utf16LE:
        return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
    case TextEncoding::Utf16BE:
        return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
    case TextEncoding::Cp932:
        break;
    }
    return decodeCp932(bytes);
}

QByteArray encodeTextFile(const QString &text, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8WithMark:
        return Utf8Mark + text.toUtf8();
    case TextEncoding::Utf16LE:
        return Utf16LEMark + QByteArray(QStringEncoder(QStringEncoder::Utf16LE).encode(text));
    case TextEncoding::Utf16BE:
        return Utf16BEMark + QByteArray(QStringEncoder(QStringEncoder::Utf16BE).encode(text));
    case TextEncoding::Cp932:
        break;
    }
    return encodeCp932(text);
}

void forEachLine(const QString &text, const std::function<void(QStringView)> &take)
{
    const QStringView all(text);
    qsizetype start = 0;
    const qsizetype n = all.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = all[i];
        if (c != u'\r' && c != u'\n')
            continue;
        take(all.sliced(start, i - start));
        if (c == u'\r' && i + 1 < n && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        take(all.sliced(start));
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    forEachLine(text, [&](QStringView line) { lines << line.toString(); });
    return lines;
}

} // namespace velmora
