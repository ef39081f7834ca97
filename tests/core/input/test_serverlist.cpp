// List cells whose entries come from a server script: asked on every entry, filled by the list
// rule, "N" reported, and an empty or failed answer keeps the entries the list had.
#include "core/input/cellinput.h"
#include "core/input/serverlist.h"
#include "core/model/cellstyle.h"

#include "core/commands/commandfixture.h"
#include "support/faketransport.h"
#include "support/qstringprinter.h"

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

const QString kNotFound = u"指定した値が見つかりません。"_s;

class ServerList : public test::CommandFixture
{
protected:
    ServerList()
    {
        model.state().httpAddress = u"http://srv/vmdb/"_s;
        model.state().httpUse = true;
        runner.setHttpTransport(&server);
        put(0, 0, u"L"_s, u"@LINE"_s).Params = uR"(php:"K1","lines.php")"_s;
        port.unexpectedQuestion = nullptr;
    }

    // The entries shown by the entry into the list cell; none when it showed none.
    std::optional<QStringList> enter()
    {
        port.listItems.clear();
        input.enterList({0, 0});
        if (port.listItems.empty())
            return std::nullopt;
        return std::get<2>(port.listItems.back());
    }

    test::FakeTransport server;
    CellInput input{model, records, runner, port};
};

TEST_F(ServerList, EachEntryAsksTheScriptForTheKeyAndFillsByTheListRule)
{
    const struct {
        QString payload;
        QStringList entries;
    } cases[] = {
        {u"10\t20\t30"_s, {u"10"_s, u"20"_s, u"30"_s}},
        {u"Tokyo Office"_s, {u"Tokyo"_s, u"Office"_s}},
        {u"\"Tokyo Office\"~\"a~b\"\t"_s, {u"Tokyo Office"_s, u"a~b"_s, QString()}},
        {u"\"a\tb\"\t\t\"c|d\""_s, {u"a\tb"_s, QString(), u"c|d"_s}}, // a quoted TAB is text
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payload.toStdString());
        server.answer(c.payload);
        EXPECT_EQ(enter(), c.entries);
    }
    ASSERT_EQ(server.requests.size(), 4u);
    EXPECT_EQ(server.requests[0].url, QUrl(u"http://srv/vmdb/lines.php"_s));
    EXPECT_EQ(server.requests[0].key(), u"\x02K1\x03"_s);
    EXPECT_EQ(server.requests[0].value(), u"\x02\x03"_s);
    EXPECT_TRUE(port.messages.isEmpty());
    EXPECT_EQ(port.keyFaces.size(), 4u); // the rest of the entry ran each time
}

TEST_F(ServerList, NoDataEmptiesOrDropsTheNAndSaysSo)
{
    server.answer(u"N"_s);
    EXPECT_EQ(enter(), QStringList{});
    server.answer(u"A\tN\tB"_s);
    EXPECT_EQ(enter(), (QStringList{u"A"_s, u"B"_s}));
    EXPECT_EQ(port.messages, (QStringList{kNotFound, kNotFound}));
}

TEST_F(ServerList, NoAnswerKeepsTheEntriesTheListHas)
{
    server.answer(QString());
    server.answer(u"E"_s);
    server.answers.push_back("<html>500</html>");
    EXPECT_EQ(enter(), std::nullopt);
    EXPECT_EQ(enter(), std::nullopt);
    EXPECT_EQ(enter(), std::nullopt);
    model.state().httpUse = false;
    EXPECT_EQ(enter(), std::nullopt);
    EXPECT_EQ(server.requests.size(), 3u);
    EXPECT_TRUE(port.messages.isEmpty());
}

TEST_F(ServerList, AFailedRequestEndsTheEntryInTheErrorDisplay)
{
    server.failWith = u"host not found"_s;
    EXPECT_EQ(enter(), std::nullopt);
    EXPECT_EQ(port.errors, QStringList{u"host not found"_s});
    EXPECT_TRUE(port.keyFaces.empty());
}

TEST(ServerListSource, OnlyThePhpKeywordAsksTheServer)
{
    EXPECT_TRUE(isServerListSource(uR"(php:"K","s.php")"_s));
    EXPECT_TRUE(isServerListSource(uR"(PHP:"K","s.php")"_s));
    EXPECT_FALSE(isServerListSource(uR"(Php:"K","s.php")"_s));
    EXPECT_FALSE(isServerListSource(uR"("A","B")"_s));
}

} // namespace

// The list a list cell gets when the screen is built, from its source text.
TEST(FixedList, QuotesGoAndOnlyCommasSeparate)
{
    const struct {
        QString params;
        QStringList entries;
    } cases[] = {
        {uR"("A","B","C")"_s, {u"A"_s, u"B"_s, u"C"_s}},
        {u"A,B,"_s, {u"A"_s, u"B"_s, QString()}},
        {uR"("Tokyo Office","x")"_s, {u"Tokyo Office"_s, u"x"_s}},
        {uR"(php:"K1","s.php")"_s, {u"php:K1"_s, u"s.php"_s}}, // a server source's placeholder
        {QString(), {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.params.toStdString());
        EXPECT_EQ(cellListItems(c.params), c.entries);
    }
}
