/*
 * Tests the cp932 codec, line splitting and the INI file reader and writer. The cp932 functions
 * must round-trip vendor characters and handle ASCII runs next to double-byte characters. Bad
 * bytes must become U+FFFD when decoding and "?" when encoding. decodeTextFile picks the encoding
 * from a byte-order mark and otherwise reads cp932. IniFile finds sections and keys without regard
 * to case and trims values. It saves in place, keeping the file's encoding, line breaks, comments
 * and any lines it could not decode.
 */
#include "core/common/inifile.h"
#include "core/common/textcodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// cp932 maps its wave dash to U+FF5E, so the round trip uses characters that map one to one.
const QString kJapanese = u"検査記録①ｱｲｳ～－"_s;

TEST(TextCodec, Cp932RoundTripsVendorCharacters)
{
    // Encoding and then decoding the same text must give back exactly that text.
    const QByteArray bytes = encodeCp932(kJapanese);
    // ① is a vendor character at 0x8740 in cp932; plain Shift_JIS has no code for it.
    EXPECT_TRUE(bytes.contains("\x87\x40"));
    EXPECT_EQ(decodeCp932(bytes), kJapanese);
    // Double-byte length: a half-width kana is one byte, the others two.
    EXPECT_EQ(encodeCp932(u"ABCｱ検"_s).size(), 6);
}

// ASCII runs are taken as they are, so the second byte of a character that looks like ASCII ("表"
// is 0x95 0x5C, a backslash) and a bad byte just before an ASCII run are the cases to get right.
TEST(TextCodec, Cp932BetweenAsciiAndOtherCharacters)
{
    // Byte runs paired with their text. A 0x5C after a lead byte belongs to that character, and
    // after a single-byte character it is a backslash. A bad byte becomes one U+FFFD and does not
    // swallow the character after it.
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("\"\x95\x5C\"\t\"a"), u"\"表\"\t\"a"_s},
        {QByteArray("x\x95\x5C\x95\x5Cy"), u"x表表y"_s},
        {QByteArray("\xB1\x5C\x83\x5C"), u"ｱ\\ソ"_s},
        {QByteArray("\xFF\x81\x40z"), u"\uFFFD\u3000z"_s},
        // A run seen again reads as it did the first time, a bad one too; one that differs
        // only in its last byte is another character.
        {QByteArray("\x95\x5C;\xFF\x81\x40;\x95\x5C;\xFF\x81\x40;\x95\x5D"),
         u"表;\uFFFD\u3000;表;\uFFFD\u3000;評"_s},
    };
    // A hex dump of the bytes labels a failing case.
    for (const auto &c : cases)
        EXPECT_EQ(decodeCp932(c.bytes), c.text) << c.bytes.toHex(' ').toStdString();
}

TEST(TextCodec, BadBytesBecomeReplacementCharacters)
{
    // A lead byte at the end has no second byte and becomes U+FFFD. An emoji has no cp932 code and
    // becomes a single "?", though it is two UTF-16 units.
    EXPECT_EQ(decodeCp932(QByteArray("a\x81")), u"a\uFFFD"_s);
    EXPECT_EQ(encodeCp932(u"a😀b"_s), QByteArray("a?b"));
}

TEST(TextCodec, ByteOrderMarkPicksTheEncoding)
{
    // The little-endian bytes are copied from QString's units in host byte order. The big-endian
    // bytes below are built high byte first.
    QByteArray utf16le("\xFF\xFE");
    utf16le += QByteArray(reinterpret_cast<const char *>(kJapanese.utf16()), kJapanese.size() * 2);
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : kJapanese) {
        utf16be += char(c.unicode() >> 8);
        utf16be += char(c.unicode() & 0xFF);
    }
    struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"utf-8 with mark", QByteArray("\xEF\xBB\xBF") + kJapanese.toUtf8()},
        {"utf-16 le", utf16le},
        {"utf-16 be", utf16be},
        {"cp932 without mark", encodeCp932(kJapanese)},
    };
    // Every case must decode to the same text; the cp932 case has no mark to go by.
    for (const Case &c : cases)
        EXPECT_EQ(decodeTextFile(c.bytes), kJapanese) << c.name;
}

TEST(TextCodec, LinesEndWithAnyLineBreak)
{
    // "\r\n" is one break, and so are a lone "\r" and a lone "\n". A final break adds no line, but
    // "\n" alone is one empty line and an empty text gives no lines.
    EXPECT_EQ(splitLines(u"a\r\nb\nc\rd"_s), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(splitLines(u"a\r\n\r\nb\r\n"_s), (QStringList{u"a"_s, u""_s, u"b"_s}));
    EXPECT_EQ(splitLines(u"\n"_s), (QStringList{u""_s}));
    EXPECT_TRUE(splitLines(QString()).isEmpty());
}

// The file mixes key case and blanks around "=". Lookups ignore the case of both section and key.
// A write keeps the existing key's spelling, so mysuse stays lower case. New keys go to the end of
// their section and new sections to the end of the file, with the leading comment kept.
TEST(IniFile, ReadsWithoutRegardToCaseAndWritesInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"DatabaseInfo.Ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; terminal settings\r\n[FireDAC]\r\nmysuse=ON\r\nSDCARDPATH = "
               "E\r\n\r\n[Other]\r\nX=1\r\n");
    file.close();

    IniFile ini(path);
    EXPECT_EQ(ini.readString(u"firedac"_s, u"MYSUSE"_s), u"ON"_s);
    EXPECT_EQ(ini.readString(u"FireDAC"_s, u"SDCARDPATH"_s), u"E"_s);
    // A missing key gives the default passed in, and a missing section gives an empty string.
    EXPECT_EQ(ini.readString(u"FireDAC"_s, u"MISSING"_s, u"dflt"_s), u"dflt"_s);
    EXPECT_EQ(ini.readString(u"Nowhere"_s, u"X"_s), QString());

    ini.writeString(u"FIREDAC"_s, u"MYSUSE"_s, u"OFF"_s);
    ini.writeString(u"FireDAC"_s, u"MYSSERVER"_s, u"host"_s);
    ini.writeString(u"New"_s, u"K"_s, u"v"_s);
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();

    IniFile again(path);
    EXPECT_EQ(again.readString(u"FireDAC"_s, u"MYSUSE"_s), u"OFF"_s);
    EXPECT_EQ(again.readString(u"FireDAC"_s, u"MYSSERVER"_s), u"host"_s);
    EXPECT_EQ(again.readString(u"Other"_s, u"X"_s), u"1"_s);
    EXPECT_EQ(again.readString(u"New"_s, u"K"_s), u"v"_s);
    EXPECT_EQ(again.keys(u"FireDAC"_s),
              (QStringList{u"mysuse"_s, u"SDCARDPATH"_s, u"MYSSERVER"_s}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("; terminal settings\r\n[FireDAC]\r\nmysuse=OFF\r\n"));
}

TEST(IniFile, ValuesLoseTheirSurroundingBlanksAndOnePairOfQuotes)
{
    // Blanks and tabs are trimmed at both ends, then one matching pair of double or single quotes
    // is removed. Blanks inside the quotes are kept, and unmatched quotes stay.
    const struct {
        QByteArray written;
        QString read;
    } cases[] = {
        {"V = ON ", u"ON"_s},
        {"V=\tE\t", u"E"_s},
        {"V=\"ON\"", u"ON"_s},
        {"V= ' host ' ", u" host "_s},
        {"V=\"\"x\"\"", u"\"x\""_s},
        {"V=\"ON'", u"\"ON'"_s},
        {"V=\"", u"\""_s},
        {"V=a b", u"a b"_s},
        {"V=", QString()},
        {"V=\xe3\x80\x80"
         "E",
         u"\u3000E"_s}, // no ideographic trim
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"DatabaseInfo.Ini"_s);
    for (const auto &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Every case is written after a UTF-8 mark, so values here are read as UTF-8.
        file.write("\xef\xbb\xbf[S]\n" + c.written + "\n");
        file.close();
        EXPECT_EQ(IniFile(path).readString(u"S"_s, u"V"_s), c.read) << c.written.constData();
    }
}

// The mark is added by hand, as the encoder is made without the flag that writes one.
QByteArray utf16(const QString &text, QStringConverter::Encoding encoding, const char *mark)
{
    return QByteArray(mark) + QByteArray(QStringEncoder(encoding).encode(text));
}

TEST(IniFile, SavesInTheEncodingAndLineBreaksItWasReadIn)
{
    // The comment line carries full-width digits and a vendor character, which every encoding has
    // to carry through the save.
    const QString before =
        u"; 第１工場 検査端末①\r\n[FireDAC]\r\nMYSUSE=ON\r\n[Drives]\r\nE=/media/検査\r\n"_s;
    const QString after =
        u"; 第１工場 検査端末①\r\n[FireDAC]\r\nMYSUSE=OFF\r\n[Drives]\r\nE=/media/検査\r\n"_s;
    struct Case {
        const char *name;
        std::function<QByteArray(const QString &)> encode;
    } cases[] = {
        {"cp932", encodeCp932},
        {"cp932 with LF", [](const QString &t) { return encodeCp932(QString(t).remove(u'\r')); }},
        {"utf-8 with mark",
         [](const QString &t) { return QByteArray("\xEF\xBB\xBF" + t.toUtf8()); }},
        {"utf-16 le",
         [](const QString &t) { return utf16(t, QStringConverter::Utf16LE, "\xFF\xFE"); }},
        {"utf-16 be",
         [](const QString &t) { return utf16(t, QStringConverter::Utf16BE, "\xFE\xFF"); }},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(u"DatabaseInfo.Ini"_s);
    for (const Case &c : cases) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.encode(before));
        file.close();

        IniFile ini(path);
        EXPECT_EQ(ini.readString(u"Drives"_s, u"E"_s), u"/media/検査"_s) << c.name;
        ini.writeString(u"FireDAC"_s, u"MYSUSE"_s, u"OFF"_s);
        ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The whole file must match byte for byte; only the changed value may differ.
        EXPECT_EQ(file.readAll(), c.encode(after)) << c.name;
    }
}

TEST(IniFile, LinesThatDoNotDecodeAreWrittenBackByteForByte)
{
    // A stray UTF-8 mark and a byte that is no cp932 on lines the save does not touch.
    const QByteArray stray = "\xEF\xBB\xBF;=~/data\r\nE=/media/\x80\xFD\r\n";
    QTemporaryDir dir;
    const QString path = dir.filePath(u"DatabaseInfo.Ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[FireDAC]\r\nSDCARDPATH=D\r\n" + stray);
    file.close();

    IniFile ini(path);
    ini.writeString(u"FireDAC"_s, u"SDCARDPATH"_s, u"E"_s);
    ASSERT_TRUE(ini.save()) << ini.errorString().toStdString();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Lines the save did not touch come back as their original bytes, not as decoded and
    // re-encoded text.
    EXPECT_EQ(file.readAll(), "[FireDAC]\r\nSDCARDPATH=E\r\n" + stray);
}

} // namespace
