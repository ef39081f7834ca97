// The exchange against the real example server: php -S with the scripts of server/vmdb on the
// MariaDB fixture, and test scripts that misbehave on purpose.
#include "core/commands/exchangecommands.h"
#include "core/commands/extradata.h"
#include "core/commands/rangecommands.h"
#include "core/common/error.h"
#include "core/exchange/httpclient.h"
#include "core/exchange/serveranswer.h"
#include "core/exchange/serverlink.h"
#include "core/input/cellinput.h"

#include "core/commands/commandfixture.h"
#include "support/phpserver.h"
#include "support/qstringprinter.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// The fixture is a CommandFixture pointed at the PHP fixture's scripts, with HTTP use turned on
// and the runner sending through the real HttpClient. Row 0 holds five cells: @PART, which is the
// session's record key with value P-900, then @LOT, @NAME, @QTY and a list cell.
class PhpServerTest : public test::CommandFixture
{
protected:
    PhpServerTest()
    {
        // php is a member, so it is already built from the fixture when this constructor body
        // reads php.scripts().
        model.state().httpAddress = php.scripts();
        model.state().httpUse = true;
        runner.setHttpTransport(&http);
        session.Key[0] = u"@PART"_s;
        put(0, 0, u"M"_s, u"@PART"_s, u"P-900"_s);
        put(0, 1, u"M"_s, u"@LOT"_s, u"L1"_s);
        put(0, 2, u"M"_s, u"@NAME"_s, u"Hex \"bolt\" M6"_s);
        put(0, 3, u"N"_s, u"@QTY"_s, u"12"_s);
        // The list cell's Params name the list "LINES" and the script list.php, which
        // ListCellsTakeTheServersEntries opens.
        put(0, 4, u"L"_s, u"@LINE"_s).Params = uR"(php:"LINES","list.php")"_s;
        // No handler is set for an unexpected question by default.
        // ApprovalRoundTripThroughTheRangeCheck installs one that fails the test.
        port.unexpectedQuestion = nullptr;
    }

    void SetUp() override
    {
        // A port of 0 means the fixture found no running server, so every test is skipped instead
        // of failing on connection errors.
        if (php.port == 0)
            GTEST_SKIP() << "the phpserver fixture is not running";
    }

    // The payload of a single-mode read of a test script, or the result code.
    QString single(const QString &script, const QString &key)
    {
        // single uses the deliberately misbehaving scripts under testScripts(). A negative result
        // is returned as its number, so one string comparison covers both success and failure.
        const ServerLink link{&http, php.testScripts(), true};
        const ServerReply reply = da_execPHP(link, u"read"_s, key, script, QString(), false);
        return reply.result < 0 ? QString::number(reply.result) : reply.payload();
    }

    test::PhpServer php = test::PhpServer::fromFixture();
    HttpClient http;
};

TEST_F(PhpServerTest, TheScriptReceivesTheFieldsHeadersAndCookiesAsSent)
{
    const ServerLink link{&http, php.testScripts(), true};
    const QString key = u"\x02@A 1:部品,x~y\x03"_s;
    QJsonObject seen;
    // The request is made twice so that the second one carries the cookie set by the first answer.
    // Only the second echo is kept.
    for (int visit = 0; visit < 2; ++visit) {
        seen = QJsonDocument::fromJson(
                   framedPayload(connectHttpSelectValue(link, key, u"\x02\x03"_s, u"echo.php"_s))
                       .payload.toUtf8())
                   .object();
    }
    EXPECT_EQ(seen[u"key"_s].toString(), key);
    // The raw body shows the form encoding: STX becomes %02, "@" becomes %40, the space becomes
    // "+", 部品 becomes its UTF-8 bytes as %E9%83%A8%E5%93%81, and even "~" is encoded as %7E.
    EXPECT_EQ(seen[u"raw"_s].toString(),
              u"Key=%02%40A+1%3A%E9%83%A8%E5%93%81%2Cx%7Ey%03&Value=%02%03"_s);
    EXPECT_EQ(seen[u"type"_s].toString(), u"application/x-www-form-urlencoded"_s);
    EXPECT_EQ(seen[u"accept"_s].toString(),
              u"text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"_s);
    EXPECT_EQ(seen[u"agent"_s].toString(), u"Mozilla/3.0 (compatible; Indy Library)"_s);
    EXPECT_EQ(seen[u"cookie"_s].toString(), u"1"_s); // the first answer's cookie came back
}

TEST_F(PhpServerTest, WriteReadAndDeleteARecordThroughTheExampleScripts)
{
    // Bracketed addresses send the cells' values. @NAME and @QTY are then emptied, so the read can
    // only refill them from the stored record.
    run(uR"(execphp("write","[@PART]:part_code,[@LOT]:lot_no","write.php","[@NAME]:part_name,[@QTY]:qty"))"_s);
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'|').toStdString();
    put(0, 2, u"M"_s, u"@NAME"_s);
    put(0, 3, u"N"_s, u"@QTY"_s);
    const QString read =
        uR"(execphp("read","[@PART]:part_code,[@LOT]:lot_no","read.php","@NAME:part_name,@QTY:qty,%NOTE:note"))"_s;
    run(read);
    EXPECT_EQ(cellAt(u"@NAME"_s).Data, u"Hex \"bolt\" M6"_s); // quoted by the script
    EXPECT_EQ(cellAt(u"@QTY"_s).Data, u"12"_s);
    EXPECT_EQ(SearchExtraData(session, u"%NOTE"_s), 0);

    run(uR"(execphp("delete","[@PART]:part_code,[@LOT]:lot_no","delete.php"))"_s);
    run(read); // "N": every target emptied, no message
    EXPECT_EQ(cellAt(u"@NAME"_s).Data, QString());
    EXPECT_EQ(cellAt(u"@QTY"_s).Data, QString());
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_TRUE(port.errors.isEmpty());
}

TEST_F(PhpServerTest, ADeleteNeedsTheWholeRecordKey)
{
    // post frames key and value in STX/ETX itself and returns only the answer's payload letter,
    // such as "C", "E" or "N".
    const auto post = [&](const QString &script, const QString &key, const QString &value) {
        return framedPayload(connectHttpSelectValue({&http, php.scripts(), true},
                                                    u'\x02' + key + u'\x03',
                                                    u'\x02' + value + u'\x03', script))
            .payload;
    };
    // Three records share the part P-DEL and differ only in lot_no, so a delete with too loose a
    // key would remove more than one.
    const QStringList lots{u"D1"_s, u"D2"_s, u"D3"_s};
    for (const QString &lot : lots)
        ASSERT_EQ(post(u"write.php"_s, u"P-DEL:part_code,%1:lot_no"_s.arg(lot), u"x:part_name"_s),
                  u"C"_s);
    // remaining lists each lot whose read does not answer "N", that is, each record still stored.
    const auto remaining = [&] {
        QStringList found;
        for (const QString &lot : lots) {
            if (post(u"read.php"_s, u"P-DEL:part_code,%1:lot_no"_s.arg(lot), u"@A:lot_no"_s) !=
                u"N"_s)
                found << lot;
        }
        return found;
    };
    const QString broken[] = {
        u":note"_s,                                 // not a key column, and empty
        u"P-DEL:part_code"_s,                       // part of the key
        u"P-DEL:part_code,:lot_no"_s,               // a key column empty
        u"P-DEL:part_code,D1:lot_no,x:part_name"_s, // more than the key
        u"P-DEL:part_code,D1:lot_no,D2:lot_no"_s,   // a key column twice
        u"P-DEL:part_code,D1:`lot_no` OR 1=1"_s,    // not a column at all
    };
    // Each malformed key must be refused with "E", and the check after the loop shows that none of
    // them removed a record.
    for (const QString &key : broken) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(post(u"delete.php"_s, key, QString()), u"E"_s);
    }
    EXPECT_EQ(remaining(), lots);
    // The key columns may come in any order. The full key deletes exactly D2 and leaves D1 and D3.
    EXPECT_EQ(post(u"delete.php"_s, u"D2:lot_no,P-DEL:part_code"_s, QString()), u"C"_s);
    EXPECT_EQ(remaining(), (QStringList{u"D1"_s, u"D3"_s}));
}

// Values holding the answer's own separators (record "|" and BS, field "~" and TAB), quotes and
// line breaks: written, read back into other cells, and each lands whole in its own cell.
TEST_F(PhpServerTest, SeparatorsQuotesAndLineBreaksSurviveAWriteAndARead)
{
    const struct {
        const char16_t *address;
        const char16_t *field;
        QString value;
    } values[] = {
        {u"@N", u"part_name", u"A|B"_s},
        {u"@M", u"material", u"steel"_s},
        {u"@Q", u"qty", u"5"_s},
        {u"@B", u"line_name", u"x\by 1~2"_s},
        {u"@T", u"result", u"a\tb \"c\""_s},
        {u"@L", u"note", u"l1\nl2\r\n|\"\""_s},
    };
    QStringList sent;
    QStringList wanted;
    // The test cells start at column 5, after the five cells the fixture put in columns 0 to 4.
    int column = 5;
    for (const auto &v : values) {
        const QString address = QString::fromUtf16(v.address);
        put(0, column++, u"M"_s, address, v.value);
        // The write list brackets each address so its cell value is sent. The read list names the
        // bare addresses as targets to be filled.
        sent << u"[%1]:%2"_s.arg(address, QString::fromUtf16(v.field));
        wanted << u"%1:%2"_s.arg(address, QString::fromUtf16(v.field));
    }
    const QString key = u"[@PART]:part_code,[@LOT]:lot_no"_s;
    run(uR"(execphp("write","%1","write.php","%2"))"_s.arg(key, sent.join(u',')));
    // Every test cell is emptied before the read, so a matching value afterwards can only have
    // come back from the server.
    column = 5;
    for (const auto &v : values)
        put(0, column++, u"M"_s, QString::fromUtf16(v.address));
    run(uR"(execphp("read","%1","read.php","%2"))"_s.arg(key, wanted.join(u',')));
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'|').toStdString();
    // The values are checked twice, once in the cells and once as stored in the vmData table. The
    // statement is reset before it is bound to the next address.
    SqliteStatement stored = db.prepare(u"select Dat from vmData where Address=?1"_s);
    for (const auto &v : values) {
        const QString address = QString::fromUtf16(v.address);
        EXPECT_EQ(cellAt(address).Data, v.value);
        stored.reset();
        stored.bind(1, address);
        ASSERT_TRUE(stored.step()) << address.toStdString();
        EXPECT_EQ(stored.text(0), v.value) << "as stored in vmData";
    }
}

// STX and ETX cannot be quoted: a value holding one is refused rather than cut.
TEST_F(PhpServerTest, AValueWithAFramingMarkIsRefused)
{
    const QByteArray key = "Key=%02P-ETX%3Apart_code%2CL1%3Alot_no%03";
    // An ETX (%03) inside the value is refused with "E".
    EXPECT_EQ(
        http.post(QUrl(php.scripts() + u"write.php"_s), key + "&Value=%02A%03B%3Apart_name%03"),
        QByteArray("\x02"
                   "E\x03"));
    // A second STX (%02) inside the value is refused the same way.
    EXPECT_EQ(
        http.post(QUrl(php.scripts() + u"write.php"_s), key + "&Value=%02A%02B%3Apart_name%03"),
        QByteArray("\x02"
                   "E\x03"));
    // The read of the same key answers "N", which shows that neither refused write stored
    // anything.
    EXPECT_EQ(http.post(QUrl(php.scripts() + u"read.php"_s), key + "&Value=%02%40N%3Apart_name%03"),
              QByteArray("\x02"
                         "N\x03"))
        << "nothing was stored";
}

TEST_F(PhpServerTest, ABrokenOrFailedRequestAnswersAPayloadNeverAnErrorPage)
{
    const QString failed =
        u"データの取得に失敗しました。\n\n端末設定、通信状況、phpファイルの記述内容を確認してください。"_s;
    // The first three runs are refused by the scripts and each shows the failure message once: a
    // column read through parts_read.php, a key with injected SQL, and a delete with an empty key.
    // The fourth run names a script that does not exist.
    run(uR"(execphp("read","[@PART]:part_code","parts_read.php","@NAME:password_hash"))"_s);
    run(uR"(execphp("read","[@PART]:`part_code` OR 1=1","parts_read.php","@NAME:part_name"))"_s);
    run(uR"(execphp("delete","","delete.php"))"_s);
    run(uR"(execphp("read","[@PART]:part_code","missing.php","@NAME:part_name"))"_s);
    EXPECT_EQ(port.messages, (QStringList{failed, failed, failed}));
    EXPECT_EQ(port.errors.size(), 1); // the missing script: HTTP 404
    EXPECT_TRUE(port.errors.value(0).contains(u"404"_s)) << port.errors.value(0).toStdString();
    // A body without any framing marks still gets a framed "E" answer, not an error page.
    QByteArray raw = http.post(QUrl(php.scripts() + u"read.php"_s), "Key=nomarks");
    EXPECT_EQ(raw, QByteArray("\x02"
                              "E\x03"));
}

TEST_F(PhpServerTest, DataLinkReadsTwentyFieldsOfAPart)
{
    // part_code is the twentieth field, so @F19 must echo the key value P-100 back.
    const QStringList fields{u"part_name"_s, u"material"_s,  u"maker"_s,    u"drawing_no"_s,
                             u"revision"_s,  u"unit"_s,      u"weight"_s,   u"length"_s,
                             u"width"_s,     u"height"_s,    u"color"_s,    u"finish"_s,
                             u"tolerance"_s, u"spec_min"_s,  u"spec_max"_s, u"location"_s,
                             u"supplier"_s,  u"lead_days"_s, u"remarks"_s,  u"part_code"_s};
    // The key cell is type "K" in group P, and the twenty "D" cells in rows 1 to 20 of column 0
    // receive the fields of that group.
    TCellAttr &key = model.grid().cell(0, 0);
    key.Data = u"P-100"_s;
    key.DaGroupID = u"P"_s;
    key.DaFieldType = u"K"_s;
    key.DaFieldName = u"part_code"_s;
    for (int i = 0; i < fields.size(); ++i) {
        TCellAttr &cell = put(1 + i, 0, u"M"_s, u"@F%1"_s.arg(i));
        cell.DaGroupID = u"P"_s;
        cell.DaFieldType = u"D"_s;
        cell.DaFieldName = fields[i];
    }
    run(uR"(da.execphp("read","P","parts_read.php"))"_s);
    EXPECT_EQ(cellAt(u"@F0"_s).Data, u"六角ボルト M6"_s);
    EXPECT_EQ(cellAt(u"@F13"_s).Data, u"29.95"_s);
    EXPECT_EQ(cellAt(u"@F18"_s).Data, u"焼入れ品"_s);
    EXPECT_EQ(cellAt(u"@F19"_s).Data, u"P-100"_s);
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(PhpServerTest, ListCellsTakeTheServersEntries)
{
    CellInput &input = document.input();
    // Entering the list cell asks list.php for "LINES". The third element of the recorded entry is
    // the list of items offered.
    input.enterList({0, 4});
    ASSERT_EQ(port.listItems.size(), 1u);
    EXPECT_EQ(std::get<2>(port.listItems[0]),
              (QStringList{u"第1ライン"_s, u"第2ライン"_s, u"第3ライン"_s, u"検査 ライン"_s}));
    // An unknown list name gives an empty list and the not-found message instead of an error.
    model.grid().cell(0, 4).Params = uR"(php:"NOSUCH","list.php")"_s;
    input.enterList({0, 4});
    EXPECT_EQ(std::get<2>(port.listItems[1]), QStringList{});
    EXPECT_EQ(port.messages, QStringList{u"指定した値が見つかりません。"_s});
}

TEST_F(PhpServerTest, EmployeeListAndApprovalCheckThePasswordHash)
{
    const ServerLink link{&http, php.scripts(), true};
    // The list for job 検査 is code,name pairs, with TAB between the employees.
    const ServerReply list =
        da_execPHP(link, u"read"_s, u"検査"_s, u"emplist.php"_s, QString(), false);
    EXPECT_EQ(list.result, 0);
    EXPECT_EQ(list.payload(), u"E001,山田太郎\tE002,佐藤花子"_s);
    // An approval key is code, password and job joined by commas. A key with only the code cannot
    // be used and gives EXCHANGE_BROKEN_ANSWER rather than EXCHANGE_SERVER_FAILED.
    const struct {
        QString key;
        int result;
    } cases[] = {
        {u"E001,vm1234,組立"_s, 0},
        {u"E002,vm1234,組立"_s, EXCHANGE_SERVER_FAILED}, // not allowed for that job
        {u"E001,vm12345,組立"_s, EXCHANGE_SERVER_FAILED},
        {u"E001"_s, EXCHANGE_BROKEN_ANSWER},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const ServerReply reply =
            da_execPHP(link, u"read"_s, c.key, u"approve.php"_s, u"%empNM:"_s, false);
        EXPECT_EQ(reply.result, c.result);
        if (c.result == 0) {
            EXPECT_EQ(reply.payload(), u"山田太郎"_s);
        }
    }
}

TEST_F(PhpServerTest, ApprovalRoundTripThroughTheRangeCheck)
{
    // The value 31 is checked against an upper limit of 30, so the range check asks for approval
    // through the port's approve handler.
    TCellAttr &value = put(1, 0, u"N"_s, u"@V"_s, u"31"_s);
    value.Params = uR"(php:"emplist.php","approve.php")"_s;
    value.Data2Upper = u"30"_s;
    value.Data2UpperCheck = u">="_s;
    QStringList verdicts;
    QStringList offered;
    // The handler records the codes and names it was offered and tries three logins, of which only
    // the last may succeed.
    port.approve = [&](const ApprovalRequest &request) {
        offered = request.empCode + request.empName;
        // Server mode off: the check still goes to the server, as only the list needs it.
        model.state().httpUse = false;
        const QString attempts[][2] = {
            {u"E001"_s, u"vm12345"_s}, // wrong password
            {u"E003"_s, u"vm1234"_s},  // right password, but not for this job
            {u"E001"_s, u"vm1234"_s},
        };
        for (const auto &attempt : attempts)
            verdicts << (request.authenticate(attempt[0], attempt[1]) ? u"yes"_s : u"no"_s);
        model.state().httpUse = true;
        return ApprovalAnswer{APPROVAL_APPROVED, u"再測定済み"_s};
    };
    run(u"checkdatarange(\"@V\",\"warn\",\"規格外です\",\"検査\")"_s);
    EXPECT_EQ(offered, (QStringList{u"E001"_s, u"E002"_s, u"山田太郎"_s, u"佐藤花子"_s}));
    EXPECT_EQ(verdicts, (QStringList{u"no"_s, u"no"_s, u"yes"_s}));
    EXPECT_EQ(model.grid().at(1, 0).cmdID, ENTRY_OUT_OF_RANGE_APPROVED);
    SqliteStatement stored =
        db.prepare(u"select ParamId, Param from vmData where Address='@V' and KeyDat='P-900'"_s);
    ASSERT_TRUE(stored.step());
    EXPECT_EQ(stored.text(0) + u'|' + stored.text(1), u"4|再測定済み"_s);

    // A job nobody may approve: no list, no dialog, the value passes unmarked.
    port.approve = nullptr;
    port.unexpectedQuestion = [](const QString &message) {
        ADD_FAILURE() << "unexpected dialog " << message.toStdString();
    };
    run(u"checkdatarange(\"@V\",\"warn\",\"規格外です\",\"塗装\")"_s);
    EXPECT_FALSE(model.state().outOfRange);
    EXPECT_EQ(model.grid().at(1, 0).cmdID, ENTRY_OUT_OF_RANGE_APPROVED);
    EXPECT_TRUE(port.errors.isEmpty());
}

TEST_F(PhpServerTest, TheEmployeeListLeavesBlanksOutOfNames)
{
    const ServerLink link{&http, php.scripts(), true};
    EXPECT_EQ(da_execPHP(link, u"read"_s, u"組立"_s, u"emplist.php"_s, QString(), false).payload(),
              u"E001,山田太郎\tE003,鈴木一郎"_s);
}

TEST_F(PhpServerTest, TransportFailuresAreErrorsWithinTheirBounds)
{
    // The timeout is 1500 ms. The request to slow.php with "10" must fail well inside 4000 ms, and
    // a request with "0.1" afterwards still succeeds on the same client.
    http.setOptions({1500, HttpOptions{}.maxAnswerBytes, QString()});
    QElapsedTimer clock;
    clock.start();
    EXPECT_THROW(single(u"slow.php"_s, u"10"_s), Error);
    EXPECT_LT(clock.elapsed(), 4000);
    EXPECT_EQ(single(u"slow.php"_s, u"0.1"_s), u"C"_s); // the next request goes through

    // An HTTP 500 or 403 must throw Error, and the message must name the status code.
    for (const QString &status : {u"500"_s, u"403"_s}) {
        try {
            single(u"status.php"_s, status);
            ADD_FAILURE() << "no error for HTTP " << status.toStdString();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().contains(status)) << e.message().toStdString();
        }
    }

    // Nothing listens on port 1, so the connection fails and da_execPHP throws.
    const ServerLink down{&http, u"http://127.0.0.1:1/vmdb/"_s, true};
    EXPECT_THROW(da_execPHP(down, u"read"_s, u"k"_s, u"r.php"_s, QString(), false), Error);
}

TEST_F(PhpServerTest, LargeAndForeignAnswersAreReadWhole)
{
    EXPECT_EQ(single(u"big.php"_s, QString()), u"size\tok"_s); // 10 MB
    http.setOptions({15000, 1024 * 1024, QString()});
    EXPECT_THROW(single(u"big.php"_s, QString()), Error);
    // Latin-1 bytes that are no UTF-8 become replacement characters, whatever is declared.
    EXPECT_EQ(single(u"latin1.php"_s, QString()), u"name\tcaf\uFFFD"_s);
}

} // namespace
