#include "core/commands/calcfixture.h"
#include "core/commands/extradata.h"
#include "core/commands/serverformulaengine.h"
#include "core/records/datamodule.h"
#include "support/mariadbserver.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

TEST(ServerDialect, WritesOutWhatTheServerLacks)
{
    const std::pair<QString, QString> cases[] = {
        {u"sinh(1)+2"_s, u"(EXP(1)-EXP(-1))/2+2"_s},
        {u"sinh(1)+sinh(2)"_s, u"(EXP(1)-EXP(-1))/2+sinh(2)"_s},
        {u"sinh(1)*sinh(1)"_s, u"(EXP(1)-EXP(-1))/2*(EXP(1)-EXP(-1))/2"_s},
        {u"cosh(x)"_s, u"(EXP(x)+EXP(-x))/2"_s},
        {u"tanh(0.5)"_s, u"(EXP(0.5)-EXP(-0.5))/(EXP(0.5)+EXP(-0.5))"_s},
        {u"cbrt(27)-1"_s, u"power(27,1/3)-1"_s},
        {u"2^3+1"_s, u"power(2,3+1)"_s},
        {u"2^3^2"_s, u"power(2,3^2)"_s},
        {u"cbrt(8)^2"_s, u"power(power(8,1/3),2)"_s},
        {u"(3+4)/2"_s, u"(3+4)/2"_s},
    };
    for (const auto &[formula, expected] : cases)
        EXPECT_EQ(serverDialect(formula), expected) << formula.toStdString();
}

// Calculations in server mode against the fixture's MariaDB.
class ServerCalc : public CalcFixture
{
protected:
    void SetUp() override
    {
        server = MariaDbServer::fromFixture();
        if (server.port == 0)
            GTEST_SKIP() << "the mariadb fixture is not running";
        scratch = std::make_unique<ScratchDatabase>(server.port);
        scratch->writeServerIni(dir.path(), server.port, u"tiro"_s);
        dataModule = std::make_unique<TvelmoraDBFrm>(dir.filePath(u"server-vm.db"_s));
        ASSERT_TRUE(File_Open(*dataModule, dir.filePath(u"velmora"_s)));
        serverFormulas = std::make_unique<ServerFormulaEngine>(*dataModule);
        calcRunner.setServerFormulas(serverFormulas.get());
        model.state().httpUse = true;
    }

    MariaDbServer server;
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<TvelmoraDBFrm> dataModule;
    std::unique_ptr<ServerFormulaEngine> serverFormulas;
};

TEST_F(ServerCalc, EvaluatesOnTheServerInItsDialect)
{
    put(1, 0, u"N"_s, u"@A"_s, u"3"_s);
    put(1, 1, u"N"_s, u"@OUT"_s).Format = u"0.00"_s;
    const std::pair<QString, QString> cases[] = {
        {u"([@A]+4)/2"_s, u"3.5"_s}, // the server divides exactly
        {u"2^[@A]+1"_s, u"16"_s},
        {u"round(sinh(0)+cosh(0)+1,1)"_s, u"2"_s},
        {u"round(cbrt(27),6)"_s, u"3"_s},
        {u"[@A]/0"_s, QString()},
        {u"CASE WHEN [@A]>2 THEN '合格' ELSE '不合格' END"_s, u"合格"_s},
    };
    for (const auto &[formula, expected] : cases) {
        calc(uR"~(calc("%R","%1","F"))~"_s.arg(formula));
        EXPECT_EQ(extraValue(session, u"%R"_s), expected) << formula.toStdString();
    }
    calc(uR"~(calc("@OUT","[@A]*2","F"))~"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).DataFormatted, u"6.00"_s);
    EXPECT_EQ(storedRows(u"k"_s), QStringList{u"@OUT=6|6.00|"_s});
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
}

TEST_F(ServerCalc, ValuesTypedIntoCellsNeverReachTheServerAsQueries)
{
    scratch->exec(u"INSERT INTO docgrp VALUES ('G1','g','DOC1','d','1','2026.1.1')"_s);
    put(1, 0, u"M"_s, u"@V"_s);
    const QString attacks[] = {
        u"(select count(*) from docgrp)"_s,
        u"1; delete from docgrp; select 1"_s,
        u"@@version"_s,
        u"sleep(10)"_s,
        u"1 # comment"_s,
        u"'\\' , (select GrpID from docgrp) , '"_s,
        u"unknown_column"_s,
    };
    expectEachRefused(u"@V"_s, attacks);
    QSqlQuery rows = scratch->exec(u"SELECT count(*) FROM docgrp"_s);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 1);
}

TEST_F(ServerCalc, ALostConnectionIsACalculationError)
{
    File_Close(*dataModule);
    calc(uR"~(calc("%R","1+1","F");putextra("%after","ran"))~"_s);
    EXPECT_EQ(port.messageTitles, QStringList{u"計算エラー"_s});
    EXPECT_EQ(extraValue(session, u"%after"_s), u"ran"_s);
}

} // namespace
