/*
 * Finds encoding and line-end problems in the raw bytes of one definition file and appends them to
 * a findings list. checkEncoding decodes the bytes once with the project's text decoder and
 * reports at most one encoding error. That error is either UTF-8 text that the decoder read as
 * cp932, or the first undecodable character with its line. The line-end tally then runs on the
 * same decoded text, whichever encoding outcome came first.
 */
#include "core/check/filecheck.h"

#include "core/common/textcodec.h"

#include <QStringDecoder>

namespace velmora::check {
namespace {

bool hasNonAscii(const QByteArray &bytes)
{
    // Only bytes of 0x80 and up count; pure ASCII reads the same in cp932 and UTF-8, so it never
    // triggers the UTF-8 error.
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    // The decoded text is thrown away; only the decoder's error flag decides the result.
    return !decoder.hasError();
}

// The 1-based line of the first character `index` of the decoded text lies on.
int lineOf(const QString &text, qsizetype index)
{
    // Counts the lines of the prefix that ends at `index`, so the character's own line is the last
    // one counted.
    return static_cast<int>(splitLines(text.left(index + 1)).size());
}

void checkLineEnds(const QString &text, const QString &path, Findings &out)
{
    int crlf = 0;
    int lf = 0;
    int cr = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A CR directly followed by LF counts as one CR LF pair, and the LF is skipped so it is
        // not also counted as a lone LF.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++crlf;
            ++i;
        } else if (text[i] == u'\n') {
            ++lf;
        } else if (text[i] == u'\r') {
            ++cr;
        }
    }
    // Each comparison adds as 0 or 1, so a warning needs at least two kinds of line end; a file
    // with one kind or none gets no warning.
    if ((crlf > 0) + (lf > 0) + (cr > 0) > 1) {
        out.push_back({Severity::Warning, path, 0, QString(),
                       QStringLiteral("mixed line ends (%1 CR LF, %2 LF, %3 CR); an editor may "
                                      "have joined or split lines")
                           .arg(crlf)
                           .arg(lf)
                           .arg(cr)});
    }
}

} // namespace

void checkEncoding(const QByteArray &bytes, const QString &path, Findings &out)
{
    const QString text = decodeTextFile(bytes);
    // All three must hold: detection chose cp932, the file has non-ASCII bytes, and those bytes
    // are also valid UTF-8.
    if (textEncodingOf(bytes) == TextEncoding::Cp932 && hasNonAscii(bytes) && isValidUtf8(bytes)) {
        out.push_back({Severity::Error, path, 0, QString(),
                       QStringLiteral("saved as UTF-8 without a byte-order mark: the terminal "
                                      "reads it as cp932; save it as cp932 or UTF-8 with BOM")});
    } else if (const qsizetype bad = text.indexOf(QChar::ReplacementCharacter); bad >= 0) {
        // The line is the one holding the first replacement character; later bad bytes in the file
        // are not reported separately.
        out.push_back(
            {Severity::Error, path, lineOf(text, bad), QString(),
             QStringLiteral("bytes that are not %1 text")
                 .arg(textEncodingOf(bytes) == TextEncoding::Cp932 ? QStringLiteral("cp932")
                                                                   : QStringLiteral("Unicode"))});
    }
    checkLineEnds(text, path, out);
}

} // namespace velmora::check
