/*
 * Tests TerminalConfig::read against DatabaseInfo.Ini files written into a temporary folder, and
 * tests the null conversions. The configuration cases pin server mode to an exact ON, the defaults
 * of each key, and the folders and addresses derived from them. They also check range limits that
 * correct numbers and log one note per correction. NullToSp, NullToZero and NullToExtended turn
 * nulls and blanks into empty text or zero, and throw an Error that quotes any other text that is
 * not a number.
 */
#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/config/terminalconfig.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

class Configuration : public ::testing::Test
{
protected:
    // Overwrites the file for each case. The QFile closes when it leaves scope, so the bytes are
    // on disk before read opens the file.
    void writeIni(const QByteArray &content, const QString &name = u"DatabaseInfo.Ini"_s)
    {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    QString exe() const { return dir.filePath(u"velmora"_s); }

    QTemporaryDir dir;
};

// Only a case-exact ON counts, after blanks and one pair of quotes are removed; a missing key
// means off.
TEST_F(Configuration, OnlyExactlyOnIsServerMode)
{
    struct Case {
        QByteArray line;
        bool server;
    } cases[] = {
        {"MYSUSE=ON", true},
        {"MYSUSE=on", false},
        {"MYSUSE = ON", true},
        {"MYSUSE=\"ON\"", true},
        {"MYSUSE=xONx", false},
        {"MYSUSE=OFF", false},
        {"", false},
    };
    for (const Case &c : cases) {
        writeIni("[FireDAC]\n" + c.line + "\n");
        EXPECT_EQ(TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s)).serverMode(), c.server)
            << c.line.constData();
    }
}

TEST_F(Configuration, KeysHaveTheirDefaults)
{
    writeIni("[FireDAC]\nMYSSERVER=db.local\n");
    const TerminalConfig c = TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s));
    EXPECT_EQ(c.MYSSERVER, u"db.local"_s);
    EXPECT_EQ(c.MYSDATABASE, QString());
    EXPECT_EQ(c.SDCARDPATH, u"D"_s);
    EXPECT_EQ(c.mysqlUser, u"velm"_s);
    EXPECT_EQ(c.mysqlPassword, u"tiro"_s);
    EXPECT_EQ(c.mysqlPort, 3306);
    EXPECT_TRUE(c.dataPath.endsWith(u"/velmora"_s));
    EXPECT_EQ(c.packageFolder(), u"/media/velmora/D/VelmoraDataV4/"_s);
    EXPECT_EQ(c.scriptFolderAddress(), u"http://db.local/vmdb/"_s);
    EXPECT_EQ(c.httpTimeoutSeconds, 15);
    EXPECT_EQ(c.HTTPSCAFILE, QString());
}

TEST_F(Configuration, BlanksAroundValuesAreNotPartOfThem)
{
    writeIni("[FireDAC]\r\nMYSUSE = ON\r\nSDCARDPATH = E\r\nMYSSERVER = host \r\n");
    const TerminalConfig c = TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s));
    EXPECT_TRUE(c.serverMode());
    EXPECT_EQ(c.scriptFolderAddress(), u"http://host/vmdb/"_s);
    EXPECT_EQ(c.packageFolder(), u"/media/velmora/E/VelmoraDataV4/"_s);
}

// HTTPS is used only on an exact ON, and a port in the server name is kept in the address. A
// timeout of 0 is raised to 1, a non-number falls back to 15, and the CA file is taken as written.
TEST_F(Configuration, ServerScriptsKeys)
{
    const struct {
        QByteArray lines;
        QString address;
        int timeout;
    } cases[] = {
        {"HTTPS=ON\nHTTPTIMEOUT=3", u"https://srv:8080/vmdb/"_s, 3},
        {"HTTPS=on\nHTTPTIMEOUT=0", u"http://srv:8080/vmdb/"_s, 1}, // only "ON"; no zero wait
        {"HTTPTIMEOUT=x", u"http://srv:8080/vmdb/"_s, 15},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.constData());
        writeIni("[FireDAC]\nMYSSERVER=srv:8080\nHTTPSCAFILE=/etc/ca.pem\n" + c.lines + "\n");
        const TerminalConfig config = TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s));
        EXPECT_EQ(config.scriptFolderAddress(), c.address);
        EXPECT_EQ(config.httpTimeoutSeconds, c.timeout);
        EXPECT_EQ(config.HTTPSCAFILE, u"/etc/ca.pem"_s);
    }
}

// Seconds become milliseconds for timers: a value past the range would overflow into a negative
// interval, and a request to a silent script would wait for ever.
TEST_F(Configuration, NumbersAreBoundedAndEachCorrectionIsLogged)
{
    // 2147484 seconds is 2147484000 ms, which is past the int maximum of 2147483647, so the value
    // is held at the 600 maximum. Below 1 becomes 1, and a fraction is not an integer and falls
    // back to 15. UPLOADINTERVAL runs from 1 to 86400 and MYSPORT up to 65535.
    const struct {
        const char *line;
        int timeout, interval, port;
    } cases[] = {
        {"HTTPTIMEOUT=2147484", 600, 60, 3306},
        {"HTTPTIMEOUT=99999999999999999999", 600, 60, 3306},
        {"HTTPTIMEOUT=-99999999999999999999", 1, 60, 3306},
        {"HTTPTIMEOUT=-5", 1, 60, 3306},
        {"HTTPTIMEOUT=1.5", 15, 60, 3306},
        {"UPLOADINTERVAL=0", 15, 1, 3306},
        {"UPLOADINTERVAL=4294967296", 15, 86400, 3306},
        {"MYSPORT=70000", 15, 60, 65535},
    };
    QStringList logged;
    // The handler is a captureless lambda, so it reaches the list through this static pointer.
    static QStringList *sink = nullptr;
    sink = &logged;
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext &, const QString &text) { *sink << text; });
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        logged.clear();
        writeIni(QByteArray("[FireDAC]\n") + c.line + "\n");
        const TerminalConfig config = TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s));
        EXPECT_EQ(config.httpTimeoutSeconds, c.timeout);
        EXPECT_EQ(config.uploadIntervalSeconds, c.interval);
        EXPECT_EQ(config.mysqlPort, c.port);
        // Exactly one note per bad line, and it names the key followed by "=".
        ASSERT_EQ(logged.size(), 1);
        const QString key = QString::fromLatin1(c.line).section(u'=', 0, 0);
        EXPECT_TRUE(logged[0].contains(key + u'=')) << logged[0].toStdString();
    }
    // The previous handler is put back so later output is logged as usual.
    qInstallMessageHandler(previous);

    // The range ends themselves are kept as given and leave no note.
    writeIni("[FireDAC]\nHTTPTIMEOUT=600\nUPLOADINTERVAL=86400\nMYSPORT=1\n");
    const TerminalConfig edges = TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s));
    EXPECT_EQ(edges.httpTimeoutSeconds, 600);
    EXPECT_EQ(edges.uploadIntervalSeconds, 86400);
    EXPECT_EQ(edges.mysqlPort, 1);
    EXPECT_TRUE(edges.notes.isEmpty());
}

TEST_F(Configuration, DriveLettersMapToFolders)
{
    // The drive letter is matched in [Drives] without regard to case, and a mapped folder's
    // trailing slash is not doubled. An unmapped letter falls back to /media/velmora/<letter>.
    // DATAPATH is the root for vm.db and for the image and pdf folders.
    writeIni("[FireDAC]\nSDCARDPATH=e\nDATAPATH=/srv/vm\nMYSUSER=insp\nMYSPASSWORD=secret\n"
             "MYSPORT=3307\n[Drives]\nE=/mnt/card/\nF=/other\n");
    const TerminalConfig c = TerminalConfig::read(dir.filePath(u"DatabaseInfo.Ini"_s));
    EXPECT_EQ(c.packageFolder(), u"/mnt/card/VelmoraDataV4/"_s);
    EXPECT_EQ(c.driveFolder(u"f"_s), u"/other"_s);
    EXPECT_EQ(c.driveFolder(u"G"_s), u"/media/velmora/G"_s);
    EXPECT_EQ(c.databasePath(), u"/srv/vm/vm.db"_s);
    EXPECT_EQ(c.imageFolder(), u"/srv/vm/image/"_s);
    EXPECT_EQ(c.pdfFolder(), u"/srv/vm/pdf/"_s);
    EXPECT_EQ(c.mysqlUser, u"insp"_s);
    EXPECT_EQ(c.mysqlPassword, u"secret"_s);
    EXPECT_EQ(c.mysqlPort, 3307);
}

// NullToZero takes only whole numbers, so 1.5 throws. NullToExtended takes a decimal point but not
// a comma.
TEST(NullConversion, NullsAndBlanksAreEmptyOrZero)
{
    EXPECT_EQ(NullToSp(QVariant()), QString());
    EXPECT_EQ(NullToSp(QVariant(12)), u"12"_s);
    EXPECT_EQ(NullToZero(QVariant()), 0);
    EXPECT_EQ(NullToZero(QVariant(u"   "_s)), 0);
    EXPECT_EQ(NullToZero(QVariant(u"12"_s)), 12);
    EXPECT_EQ(NullToZero(QVariant(u" -7 "_s)), -7);
    EXPECT_DOUBLE_EQ(NullToExtended(QVariant(u"2.5"_s)), 2.5);
    EXPECT_DOUBLE_EQ(NullToExtended(QVariant()), 0.0);
    EXPECT_THROW(NullToZero(QVariant(u"1.5"_s)), Error);
    EXPECT_THROW(NullToZero(QVariant(u"abc"_s)), Error);
    EXPECT_THROW(NullToExtended(QVariant(u"1,5"_s)), Error);
}

// A text is read by the same rule, and a bad one is named as it was written.
TEST(NullConversion, TextsFollowTheSameRule)
{
    // Both ends of the int range are accepted, as are a sign, leading zeros and blanks around the
    // number.
    const struct {
        QString text;
        int value;
    } numbers[] = {{QString(), 0},
                   {u"   "_s, 0},
                   {u"12"_s, 12},
                   {u" -7 "_s, -7},
                   {u"\t3"_s, 3},
                   {u"+5"_s, 5},
                   {u"007"_s, 7},
                   {u"-0"_s, 0},
                   {u"999999999"_s, 999999999},
                   {u"-999999999"_s, -999999999},
                   {u"2147483647"_s, 2147483647},
                   {u"-2147483648"_s, -2147483647 - 1}};
    for (const auto &n : numbers) {
        EXPECT_EQ(NullToZero(n.text), n.value) << n.text.toStdString();
        EXPECT_EQ(NullToZero(QVariant(n.text)), n.value) << n.text.toStdString();
    }
    // A fraction, a double sign, a number one past the int maximum and full-width digits must each
    // throw, with the text quoted as given, blanks included.
    for (const QString &text :
         {u"1.5"_s, u" abc"_s, u"1 2"_s, u"-"_s, u"--1"_s, u"2147483648"_s, u"１２"_s}) {
        try {
            NullToZero(text);
            ADD_FAILURE() << text.toStdString() << " was read";
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(u"'"_s + text + u"'"_s)) << e.message().toStdString();
        }
    }
}

} // namespace
