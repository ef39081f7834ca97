/*
 * Checks the server formula path in two parts. serverDialect rewrites hyperbolic, cube-root and
 * "^" syntax into calls MariaDB has. The ServerCalc fixture runs calc scripts against a scratch
 * MariaDB through a ServerFormulaEngine handed to the calc runner. SetUp must open the data module
 * before the engine is built on it and given to the runner. Each test then puts cells, runs a calc
 * script and reads the result from the session extra "%R", a cell or stored rows, while a missing
 * MariaDB fixture skips the tests.
 */
#include "core/commands/calcfixture.h"
#include "core/commands/extradata.h"
#include "core/commands/formulacheck.h"
#include "core/commands/serverformulaengine.h"
#include "core/config/terminalconfig.h"
#include "core/records/datamodule.h"
#include "core/terminal/fileopen.h"
#include "support/mariadbserver.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

TEST(ServerDialect, WritesOutWhatTheServerLacks)
{
    // Each pair is a formula and the text sent to the server. A rewritten call copies its argument
    // text unchanged. For "^" the right side takes the rest of the formula, so 2^3+1 becomes
    // power(2,3+1), which is 16, and a whole call before "^" is its left operand. Text with
    // nothing to rewrite passes through as written.
    const std::pair<QString, QString> cases[] = {
        {u"sinh(1)+2"_s, u"(EXP(1)-EXP(-(1)))/2+2"_s},
        {u"sinh(1)+sinh(2)"_s, u"(EXP(1)-EXP(-(1)))/2+sinh(2)"_s},
        {u"sinh(1)*sinh(1)"_s, u"(EXP(1)-EXP(-(1)))/2*(EXP(1)-EXP(-(1)))/2"_s},
        {u"cosh(1+1)"_s, u"(EXP(1+1)+EXP(-(1+1)))/2"_s},
        {u"tanh(0.5)"_s, u"(EXP(0.5)-EXP(-(0.5)))/(EXP(0.5)+EXP(-(0.5)))"_s},
        {u"cbrt(27)-1"_s, u"power(27,1/3)-1"_s},
        {u"sinh((-2))"_s, u"(EXP((-2))-EXP(-((-2))))/2"_s}, // a call ends at its own bracket
        {u"cbrt(abs(-8)) + 1"_s, u"power(abs(-8),1/3) + 1"_s},
        {u"2^3+1"_s, u"power(2,3+1)"_s},
        {u"2^3^2"_s, u"power(2,3^2)"_s},
        {u"cbrt(8)^2"_s, u"power(power(8,1/3),2)"_s},
        {u"(3+4)/2"_s, u"(3+4)/2"_s},
    };
    // Streaming the formula names the failing case in the test output.
    for (const auto &[formula, expected] : cases)
        EXPECT_EQ(serverDialect(formula), expected) << formula.toStdString();
}

// Calculations in server mode against the fixture's MariaDB.
class ServerCalc : public CalcFixture
{
protected:
    // The scratch database writes the server ini into the temporary folder before File_Open is
    // given a program path in that same folder. The engine needs the opened module. The runner
    // gets the engine before any calc runs.
    void SetUp() override
    {
        scratch = ScratchDatabase::onFixture();
        // GTEST_SKIP in SetUp also skips the test body, so no test needs its own check for the
        // fixture.
        if (!scratch)
            GTEST_SKIP() << "the mariadb fixture is not running";
        scratch->writeServerIni(dir.path());
        dataModule = std::make_unique<TvelmoraDBFrm>(dir.filePath(u"server-vm.db"_s));
        TerminalConfig config;
        ASSERT_TRUE(File_Open(*dataModule, config, dir.filePath(u"velmora"_s)));
        serverFormulas = std::make_unique<ServerFormulaEngine>(*dataModule);
        calcRunner.setServerFormulas(serverFormulas.get());
        model.state().httpUse = true;
    }

    // The MariaDB word lists whose examples TheServerListRunsOnTheServer evaluates one by one.
    static const FormulaLanguage &language() { return formulaLanguage(FormulaDialect::MariaDb); }

    // Members are destroyed in reverse order of declaration, so the engine built on the data
    // module goes before it, and the module goes before the scratch database.
    std::unique_ptr<ScratchDatabase> scratch;
    std::unique_ptr<TvelmoraDBFrm> dataModule;
    std::unique_ptr<ServerFormulaEngine> serverFormulas;
};

TEST_F(ServerCalc, EvaluatesOnTheServerInItsDialect)
{
    // @A is 3, @OUT is empty with a two-decimal format, @N is -2, and @T is text holding quotes.
    // In length('[@T]') the substituted quotes must count as characters: "i't's" is 5 long.
    put(1, 0, u"N"_s, u"@A"_s, u"3"_s);
    put(1, 1, u"N"_s, u"@OUT"_s).Format = u"0.00"_s;
    put(1, 2, u"N"_s, u"@N"_s, u"-2"_s);
    put(1, 3, u"M"_s, u"@T"_s, u"i't's"_s);
    // [@A]/0 reads back as an empty value. round(sinh(-2),6) is -3.626860, shown without its
    // trailing zero. [@A]-[@N] is 3-(-2), which is 5.
    const std::pair<QString, QString> cases[] = {
        {u"([@A]+4)/2"_s, u"3.5"_s}, // the server divides exactly
        {u"2^[@A]+1"_s, u"16"_s},
        {u"round(sinh(0)+cosh(0)+1,1)"_s, u"2"_s},
        {u"round(cbrt(27),6)"_s, u"3"_s},
        {u"[@A]/0"_s, QString()},
        {u"CASE WHEN [@A]>2 THEN '合格' ELSE '不合格' END"_s, u"合格"_s},
        // "--" before a digit is two minus signs here, and a negated argument keeps its brackets
        {u"round(sinh([@N]),6)"_s, u"-3.62686"_s},
        {u"[@A]-[@N]"_s, u"5"_s},
        {u"round(cosh(1+1),4)"_s, u"3.7622"_s},
        {u"length('[@T]')"_s, u"5"_s},
    };
    for (const auto &[formula, expected] : cases) {
        // %1 is replaced by the formula inside the quoted calc argument, and the result goes to
        // the session extra %R.
        calc(uR"~(calc("%R","%1","F"))~"_s.arg(formula));
        EXPECT_EQ(extraValue(session, u"%R"_s), expected) << formula.toStdString();
    }
    // A cell target: 3*2 is 6, shown through the cell's 0.00 format and stored as one row of
    // name=value|formatted|.
    calc(uR"~(calc("@OUT","[@A]*2","F"))~"_s);
    EXPECT_EQ(cellAt(u"@OUT"_s).DataFormatted, u"6.00"_s);
    EXPECT_EQ(storedRows(u"k"_s), QStringList{u"@OUT=6|6.00|"_s});
    // An empty message list shows no case above raised a message, the division by zero included.
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
}

// Values typed into cells stay the texts they are; formulas that would run long are refused or
// stopped by the server.
TEST_F(ServerCalc, ValuesTypedIntoCellsNeverReachTheServerAsQueries)
{
    // Exactly one row, so the count at the end shows that no text below deleted anything.
    scratch->exec(u"INSERT INTO docgrp VALUES ('G1','g','DOC1','d','1','2026.1.1')"_s);
    put(1, 0, u"M"_s, u"@V"_s);
    const QString attacks[] = {
        u"(select count(*) from docgrp)"_s,
        u"1; delete from docgrp; select 1"_s,
        u"1+@@version"_s, // a result that begins with "@" would name a cell in "%R"
        u"sleep(10)"_s,
        u"1 # comment"_s,
        u"\\' , (select GrpID from docgrp) , '"_s,
        u"x') || (select 1) || ('"_s,
    };
    // The same cell is rewritten for each text, so [@V] is substituted afresh on every run.
    TCellAttr &cell = model.grid().cell(1, 0);
    for (const QString &attack : attacks) {
        // Each text is tried bare and inside a string literal, and both must come back as the
        // literal text.
        for (const QString &formula : {u"[@V]"_s, u"concat('[@V]')"_s}) {
            cell.Data = attack;
            // Cleared on each run so the check sees only the messages of this calc.
            port.messageTitles.clear();
            calc(uR"~(calc("%R","%1","F"))~"_s.arg(formula));
            // A backslash is refused inside a string, as MariaDB reads it as an escape.
            if (attack.contains(u'\\')) {
                EXPECT_EQ(port.messageTitles, QStringList{u"計算エラー"_s});
                EXPECT_EQ(extraValue(session, u"%R"_s), QString());
            } else {
                EXPECT_EQ(extraValue(session, u"%R"_s), attack) << formula.toStdString();
            }
        }
    }
    // Still one row: no text reached the server as a statement of its own.
    QSqlQuery rows = scratch->exec(u"SELECT count(*) FROM docgrp"_s);
    ASSERT_TRUE(rows.next());
    EXPECT_EQ(rows.value(0).toInt(), 1);
}

// Every example in the function, keyword, cast-type and operator lists must evaluate without an
// Error. Failures are added one by one so a single bad entry does not hide the rest.
TEST_F(ServerCalc, TheServerListRunsOnTheServer)
{
    for (const auto *list : {&language().functions, &language().keywords, &language().castTypes,
                             &language().operators}) {
        for (const FormulaWord &entry : *list) {
            try {
                serverFormulas->evaluate(entry.example);
            } catch (const Error &error) {
                ADD_FAILURE() << entry.example.toStdString() << ": "
                              << error.message().toStdString();
            }
        }
    }
}

TEST_F(ServerCalc, FormulasEndWithinTheBound)
{
    // Text that grows past the formula is refused before it reaches the server.
    const QString growing = u"instr(replace(replace(replace('aaaaaaaaaa','a','aaaaaaaaaa'),'a',"
                            u"'aaaaaaaaaa'),'a','aaaaaaaaaa'),concat('aaaaaaaaaa','b'))"_s;
    // One clock covers both the refused formula and sleep(5). Staying under 2500 ms shows the
    // refusal is quick and the sleep is cut well short of five seconds.
    QElapsedTimer clock;
    clock.start();
    calc(uR"~(calc("%R","%1","F"))~"_s.arg(growing));
    EXPECT_EQ(port.messageTitles, QStringList{u"計算エラー"_s});
    // A statement that runs long anyway is stopped by the server after the bound.
    EXPECT_THROW(selectWithinTimeBound(dataModule->mysql(), u"sleep(5)"_s), Error);
    EXPECT_LT(clock.elapsed(), 2500);
    // A statement stopped by the time bound leaves the connection usable.
    EXPECT_EQ(selectWithinTimeBound(dataModule->mysql(), u"1+1"_s), u"2"_s); // still connected
    // The longest formula of the slowest allowed call.
    const QString text = u"a"_s.repeated(kMaxFormulaLength / 4);
    const QString slowest = u"instr('%1','%2b')"_s.arg(text, text.left(text.size() - 2));
    clock.restart();
    EXPECT_EQ(serverFormulas->evaluate(slowest), u"0"_s);
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST_F(ServerCalc, ALostConnectionIsACalculationError)
{
    // Closing the module drops the connection the engine works through. The calc then raises the
    // calculation-error message, and putextra still runs afterwards, so the error does not end the
    // script.
    File_Close(*dataModule);
    calc(uR"~(calc("%R","1+1","F");putextra("%after","ran"))~"_s);
    EXPECT_EQ(port.messageTitles, QStringList{u"計算エラー"_s});
    EXPECT_EQ(extraValue(session, u"%after"_s), u"ran"_s);
}

} // namespace
