// "execphp" and "da.execphp" against a script in memory: what is sent, where read values go,
// which message each result shows, and how a failed transport ends the line.
#include "core/commands/exchangecommands.h"

#include "core/commands/commandfixture.h"
#include "core/commands/extradata.h"
#include "support/faketransport.h"
#include "support/qstringprinter.h"

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// These texts are compared verbatim with what the screen port shows, so they must match the
// commands' messages character for character.
const QString kNotInUse =
    u"端末設定画面の Http Address が未入力か、通信設定が off になっています。"_s;
const QString kFetchFailed =
    u"データの取得に失敗しました。\n\n端末設定、通信状況、phpファイルの記述内容を確認してください。"_s;
const QString kMissingKeys =
    u"PHPファイルへの転送に必要なキー項目またはデータ値のフィールド名がありません。"
    u"画面マスタ属性シートのデータ連携項目を確認してください。"_s;

// The fixture makes exchanges possible by setting an HTTP address and turning HTTP on, then routes
// every request to the in-memory `server`. `@PART` ("P-100") is the session's first key. `@NAME`
// is empty, `@QTY` holds "12" with a thousands format, and `@NOTE` holds "old".
class ExchangeCommands : public test::CommandFixture
{
protected:
    ExchangeCommands()
    {
        model.state().httpAddress = u"http://srv/vmdb/"_s;
        model.state().httpUse = true;
        runner.setHttpTransport(&server);
        session.Key[0] = u"@PART"_s;
        put(0, 0, u"M"_s, u"@PART"_s, u"P-100"_s);
        put(0, 1, u"M"_s, u"@NAME"_s);
        TCellAttr &qty = put(0, 2, u"N"_s, u"@QTY"_s, u"12"_s);
        qty.Format = u"#,##0.0"_s;
        put(0, 3, u"M"_s, u"@NOTE"_s, u"old"_s);
    }

    // Data-link attributes of a cell.
    void link(const QString &address, const QString &group, const QString &type,
              const QString &field)
    {
        // `cellAt` gives a const cell, so the link attributes are written through the grid at that
        // cell's row and column.
        const TCellAttr &found = cellAt(address);
        TCellAttr &cell = model.grid().cell(found.Row, found.Column);
        cell.DaGroupID = group;
        cell.DaFieldType = type;
        cell.DaFieldName = field;
    }

    const test::FakeTransport::Request &onlyRequest()
    {
        EXPECT_EQ(server.requests.size(), 1u);
        return server.requests.front();
    }

    test::FakeTransport server;
};

// The answer has records split by `\b` and fields by `\t`. Each requested pair takes the second
// field of the record at its position: "Bolt M6" is cut to "Bolt", "1234.5" is formatted as
// "1,234.5", and the third record's "@NAME" goes to `%LOT` unchanged. The bracketed key `[@PART]`
// is replaced by its value, while the read list is sent as written, each framed by `\x02` and
// `\x03`.
TEST_F(ExchangeCommands, ReadSendsTheKeyValuesAndTheTargetsAndStoresTheAnswer)
{
    server.answer(u"name\tBolt M6\bqty\t1234.5\bx\t@NAME"_s);
    run(uR"(execphp("read","[@PART]:part","parts_read.php","@NAME:name,@QTY:qty,%LOT:lot"))"_s);
    const auto &request = onlyRequest();
    EXPECT_EQ(request.url, QUrl(u"http://srv/vmdb/parts_read.php"_s));
    EXPECT_EQ(request.key(), u"\x02P-100:part\x03"_s);
    EXPECT_EQ(request.value(), u"\x02@NAME:name,@QTY:qty,%LOT:lot\x03"_s);
    EXPECT_EQ(cellAt(u"@NAME"_s).Data, u"Bolt"_s); // a blank ends an unquoted field
    EXPECT_EQ(cellAt(u"@QTY"_s).DataFormatted, u"1,234.5"_s);
    // A value that looks like an address is stored as it is, not followed.
    EXPECT_EQ(extraValue(session, u"%LOT"_s), u"@NAME"_s);
    // Rows stored under key "P-100" are "address=Data|DataFormatted|". Extra data such as `%LOT`
    // does not appear among them.
    EXPECT_EQ(storedRows(u"P-100"_s),
              (QStringList{u"@NAME=Bolt|Bolt|"_s, u"@QTY=1234.5|1,234.5|"_s}));
    EXPECT_TRUE(port.messages.isEmpty());
}

// The "N" answer clears every target: cells become empty and `%LOT` gets no extra-data entry at
// all, so the search finds none.
TEST_F(ExchangeCommands, NoDataOrFewerRecordsLeaveTheRestEmptyWithoutAMessage)
{
    server.answer(u"N"_s);
    run(uR"(execphp("read","[@PART]:part","r.php","@NOTE:note,%LOT:lot"))"_s);
    EXPECT_EQ(cellAt(u"@NOTE"_s).Data, QString());
    EXPECT_EQ(SearchExtraData(session, u"%LOT"_s), 0);
    EXPECT_EQ(extraValue(session, u"%LOT"_s), QString());

    // Two records for three pairs fill the first two targets and leave `@NOTE` empty, with no
    // message.
    server.answer(u"a\t1|b\t2"_s);
    run(uR"(execphp("read","[@PART]:part","r.php","@NAME:a,%LOT:b,@NOTE:c"))"_s);
    EXPECT_EQ(cellAt(u"@NAME"_s).Data, u"1"_s);
    EXPECT_EQ(extraValue(session, u"%LOT"_s), u"2"_s);
    EXPECT_EQ(cellAt(u"@NOTE"_s).Data, QString());
    EXPECT_TRUE(port.messages.isEmpty());
}

// A framed "E" or "F", an unframed page and an empty answer each show the fetch-failed message
// once. `@NOTE` keeps "old", and `rec("after")` still runs, as the single entry in `calls` shows.
TEST_F(ExchangeCommands, EachFailedResultShowsItsMessageAndTheLineGoesOn)
{
    const struct {
        QByteArray answer;
        QString message;
    } cases[] = {
        {"\x02"
         "E\x03",
         kFetchFailed},
        {"\x02"
         "F\x03",
         kFetchFailed},
        {"<b>Fatal error</b>", kFetchFailed},
        {"", kFetchFailed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        port.messages.clear();
        calls.clear();
        // Answers are queued, one consumed per run, so each case gets its own.
        server.answers.push_back(c.answer);
        run(uR"(execphp("read","[@PART]:part","r.php","@NOTE:note");rec("after"))"_s);
        EXPECT_EQ(port.messages, QStringList{c.message});
        EXPECT_EQ(cellAt(u"@NOTE"_s).Data, u"old"_s);
        EXPECT_EQ(calls.size(), 1u);
    }
}

TEST_F(ExchangeCommands, AnUnusedLinkSendsNothingAndSaysSo)
{
    // Applies one change that disables the link, runs a write, expects the not-in-use message,
    // then restores HTTP use and the address for the next change.
    const auto cut = [&](auto change) {
        change();
        port.messages.clear();
        run(uR"(execphp("write","[@PART]:part","w.php","[@QTY]:qty"))"_s);
        EXPECT_EQ(port.messages, QStringList{kNotInUse});
        model.state().httpUse = true;
        model.state().httpAddress = u"http://srv/vmdb/"_s;
    };
    cut([&] { model.state().httpUse = false; }); // MYSUSE anything but "ON", "on" included
    cut([&] { model.state().httpAddress.clear(); });
    port.messages.clear();
    // An empty script name gives the same message. None of the three runs reaches the server.
    run(uR"(execphp("write","[@PART]:part","","[@QTY]:qty"))"_s);
    EXPECT_EQ(port.messages, QStringList{kNotInUse});
    EXPECT_TRUE(server.requests.empty());
}

// "C" and "OK" both count as success, so the write and the delete show no message. "Read" does not
// match the "read" mode, sends nothing and shows nothing, leaving two requests.
TEST_F(ExchangeCommands, WriteAndDeleteSendValuesAndSucceedOnAnyOtherPayload)
{
    put(1, 0, u"M"_s, u"@GRADE"_s, u"L=10,W:5"_s);
    server.answer(u"C"_s);
    server.answer(u"OK"_s);
    run(uR"(execphp("write","[@PART]:part","w.php","[@QTY]:qty,%NONE:lot,[@GRADE]:grade"))"_s);
    run(uR"(execphp("delete","[@PART]:part","d.php"))"_s);
    run(uR"(execphp("Read","[@PART]:part","r.php","@NOTE:note"))"_s); // modes match exactly
    ASSERT_EQ(server.requests.size(), 2u);
    // Commas and colons inside a value go as they are: the script sees the list change.
    EXPECT_EQ(server.requests[0].value(), u"\x02"
                                          "12:qty,:lot,L=10,W:5:grade\x03"_s);
    EXPECT_EQ(server.requests[1].key(), u"\x02P-100:part\x03"_s);
    // A delete without a value list still sends an empty framed value.
    EXPECT_EQ(server.requests[1].value(), u"\x02\x03"_s);
    EXPECT_TRUE(port.messages.isEmpty());
}

// A transport error goes to the error display and ends the line: `rec("after")` never runs and
// `@NOTE` keeps "old".
TEST_F(ExchangeCommands, ATransportFailureEndsTheLineInTheErrorDisplay)
{
    server.failWith = u"connection refused"_s;
    run(uR"(execphp("read","[@PART]:part","r.php","@NOTE:note");rec("after"))"_s);
    EXPECT_EQ(port.errors, QStringList{u"connection refused"_s});
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(cellAt(u"@NOTE"_s).Data, u"old"_s);
}

// Each name that climbs out of the folder, including the percent-encoded form, gives one error and
// sends no request.
TEST_F(ExchangeCommands, ScriptNamesStayInTheScriptFolder)
{
    for (const QString &script : {u"../admin.php"_s, u"x/../../a.php"_s, u"%2E%2E/admin.php"_s}) {
        SCOPED_TRACE(script.toStdString());
        port.errors.clear();
        run(u"execphp(\"delete\",\"[@PART]:part\",\""_s + script + u"\")"_s);
        EXPECT_EQ(port.errors.size(), 1);
    }
    EXPECT_TRUE(server.requests.empty());
}

// The list is "keys\tvalues", built from cells whose `DaGroupID` list contains the group, so
// "G1,G2" matches G2. "K" cells give bracketed key pairs. "D" cells give bare addresses for read,
// bracketed ones for write, and none for delete. A cell with an empty field name is dropped, and
// an empty group matches nothing, leaving only the tab.
TEST_F(ExchangeCommands, DataLinkListsFollowTheGroupAndTheMode)
{
    link(u"@PART"_s, u"G1,G2"_s, u"K"_s, u"part"_s);
    link(u"@NAME"_s, u"G1"_s, u"D"_s, u"name"_s);
    link(u"@QTY"_s, u"G1"_s, u"D"_s, u"qty"_s);
    link(u"@NOTE"_s, u"G3"_s, u"D"_s, u"note"_s);
    EXPECT_EQ(GetParamExecPHP(model, u"read"_s, u"G1"_s), u"[@PART]:part\t@NAME:name,@QTY:qty"_s);
    EXPECT_EQ(GetParamExecPHP(model, u"write"_s, u"G1"_s),
              u"[@PART]:part\t[@NAME]:name,[@QTY]:qty"_s);
    EXPECT_EQ(GetParamExecPHP(model, u"delete"_s, u"G2"_s), u"[@PART]:part\t"_s);
    EXPECT_EQ(GetParamExecPHP(model, u"write"_s, QString()), u"\t"_s) << "an empty group";
    link(u"@QTY"_s, u"G1"_s, u"D"_s, QString());
    EXPECT_EQ(GetParamExecPHP(model, u"read"_s, u"G1"_s), u"[@PART]:part\t"_s);
    link(u"@PART"_s, u"G1"_s, u"K"_s, QString());
    EXPECT_EQ(GetParamExecPHP(model, u"read"_s, u"G1"_s), u"\t"_s);
}

// `da.execphp` builds its lists from group G1 as shown above and sends them like `execphp`. The
// quoted "Hex bolt" keeps its blank. The command name matches in any case, so `DA.ExecPHP` also
// runs and writes the values just read.
TEST_F(ExchangeCommands, DataLinkReadAndWriteUseTheGroupsCells)
{
    link(u"@PART"_s, u"G1"_s, u"K"_s, u"part"_s);
    link(u"@NAME"_s, u"G1"_s, u"D"_s, u"name"_s);
    link(u"@QTY"_s, u"G1"_s, u"D"_s, u"qty"_s);
    server.answer(u"name\t\"Hex bolt\"\bqty\t7"_s);
    run(uR"(da.execphp("read","G1","parts_read.php"))"_s);
    EXPECT_EQ(server.requests[0].key(), u"\x02P-100:part\x03"_s);
    EXPECT_EQ(server.requests[0].value(), u"\x02@NAME:name,@QTY:qty\x03"_s);
    EXPECT_EQ(cellAt(u"@NAME"_s).Data, u"Hex bolt"_s);
    EXPECT_EQ(cellAt(u"@QTY"_s).Data, u"7"_s);

    server.answer(u"C"_s);
    run(uR"(DA.ExecPHP("write","G1","parts_write.php"))"_s);
    EXPECT_EQ(server.requests[1].value(), u"\x02Hex bolt:name,7:qty\x03"_s);
    EXPECT_TRUE(port.messages.isEmpty());
}

// An empty key field name gives the missing-keys message even for the unknown mode "other", since
// the key check comes first. The empty group in the third run gives a third message, and no run
// sends a request.
TEST_F(ExchangeCommands, DataLinkWithoutAKeyFieldNameSendsNothing)
{
    link(u"@PART"_s, u"G1"_s, u"K"_s, QString());
    link(u"@NAME"_s, u"G1"_s, u"D"_s, u"name"_s);
    run(uR"(da.execphp("read","G1","r.php"))"_s);
    run(uR"(da.execphp("other","G1","r.php"))"_s); // the key message comes before the mode
    EXPECT_EQ(port.messages, (QStringList{kMissingKeys, kMissingKeys}));
    EXPECT_TRUE(server.requests.empty());

    // An empty group names no cell, so nothing is sent, however well the cells are linked.
    link(u"@PART"_s, u"G1"_s, u"K"_s, u"part"_s);
    run(uR"(da.execphp("write","","w.php"))"_s);
    EXPECT_EQ(port.messages.size(), 3);
    EXPECT_TRUE(server.requests.empty());
}

} // namespace
