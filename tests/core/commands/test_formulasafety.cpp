#include "core/commands/calcfixture.h"
#include "core/commands/extradata.h"
#include "core/commands/formulacheck.h"
#include "core/commands/formulatext.h"
#include "core/commands/localformulaengine.h"
#include "support/slowformulas.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CalcFixture;

namespace {

bool accepts(const QString &formula, FormulaDialect dialect)
{
    try {
        checkFormula(formula, dialect);
        return true;
    } catch (const Error &) {
        return false;
    }
}

TEST(FormulaCheck, ReadsAFormulaAsEachEngineDoes)
{
    struct Case {
        QString formula;
        bool sqlite;
        bool mariaDb;
    };
    const Case cases[] = {
        {u"(3+4)/2"_s, true, true},
        {u"-.5*2.5e-3 % 7"_s, true, true},
        {uR"~(CASE WHEN 1 >= 2 AND NOT 0 THEN 'it''s' ELSE '検査' END)~"_s, true, true},
        {u"CAST(1.5 AS INTEGER) + 1 IN (1, 2)"_s, true, true},
        {u"round(power(2, 3), 1) + 'a\n b'"_s, true, true},
        // one token for the engine: a name, hex or binary
        {u"1abs(-1)"_s, false, false},
        {u"0x1F"_s, false, false},
        {u"1e5e"_s, false, false},
        {u"1.2.3"_s, false, false},
        {u"abs$x(1)"_s, false, false},
        // a string or name where the engine reads a table or function
        {u"1 in 'sqlite_master'"_s, false, false},
        {u"false() + true (1) + null(2)"_s, false, false},
        {u"NOT (TRUE) + (FALSE) + (NULL)"_s, true, true},
        {uR"~('json_each'('[1]'))~"_s, false, false},
        {uR"~("load_extension"('x'))~"_s, false, false},
        {u"`abs`(1)"_s, false, false},
        {u"[abs](1)"_s, false, false},
        // what only one engine has
        {u"'a' like 'a'"_s, false, false},
        // MariaDB reads "->" as "-" and ">" (a syntax error there)
        {u"'[1]' -> '$'"_s, false, true},
        {u"'[1]' ->> '$'"_s, false, true},
        {u"greatest(1, 2) + least(1, 2) + char_length('a')"_s, false, true},
        {u"concat('a', 'b')"_s, false, true},
        {u"if(1, 2, 3)"_s, false, true},
        {u"7 div 2 xor 1"_s, false, true},
        {u"7 mod 2"_s, false, true},
        {u"NULL <=> NULL"_s, true, true}, // SQLite reads "<=" and ">", a syntax error there
        {u"max(1, 2) + iif(1, 2, 3) + julianday('2024-01-01') + typeof(1)"_s, true, false},
        {u"replace('a', 'a', 'aa')"_s, true, false}, // text that grows
        {u"2 == 2"_s, true, true}, // MariaDB reads "=" twice, a syntax error there
        {u"2^3"_s, false, true},
        // comments: "--" is one in SQLite, in MariaDB only before a blank or at the end
        {u"--3"_s, false, true},
        {u"5--3"_s, false, true},
        {u"1 -- rest"_s, false, false},
        {u"1 --\trest"_s, false, false},
        {u"1 --"_s, false, false},
        {u"1 # x"_s, false, false},
        {u"1 /* x */"_s, false, false},
        // MariaDB calls a stored function when a blank stands before "("
        {u"abs (1)"_s, true, false},
        // a backslash escapes in MariaDB's strings only
        {uR"~('a\' + 1)~"_s, true, false},
        // AS only in CAST, commas only in parentheses, parentheses balanced
        // CASE words only in a CASE at their own depth: elsewhere END names a column
        {u"end"_s, false, false},
        {u"1 + (CASE WHEN 1 THEN (2) END)"_s, true, true},
        {u"CASE WHEN 1 THEN (2 END)"_s, false, false},
        {u"CASE WHEN 1 THEN 2"_s, false, false},
        {u"1 then 2"_s, false, false},
        {u"1 as x"_s, false, false},
        {u"CAST(1 AS vmData)"_s, false, false},
        {u"CAST(1 AS)"_s, false, false},
        {u"1, 2"_s, false, false},
        {u"1)"_s, false, false},
        {u"(1"_s, false, false},
        // no query, variable, parameter or name
        {u"(SELECT Dat FROM vmData)"_s, false, false},
        {u"vmData"_s, false, false},
        {u"1;"_s, false, false},
        {u"@@version"_s, false, false},
        {u"@x := 1"_s, false, false},
        {u"?1"_s, false, false},
        {u":x"_s, false, false},
        {u"sleep(5)"_s, false, false},
        {u"benchmark(1000000000,1)"_s, false, false},
        {u"randomblob(1e9)"_s, false, false},
        {u"load_extension('x')"_s, false, false},
        {u"abs"_s, false, false},
        {u"'open"_s, false, false},
        {u"１＋１"_s, false, false},
        {u"1"_s.repeated(kMaxFormulaLength + 1), false, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(accepts(c.formula, FormulaDialect::Sqlite), c.sqlite)
            << "SQLite: " << c.formula.left(60).toStdString();
        EXPECT_EQ(accepts(c.formula, FormulaDialect::MariaDb), c.mariaDb)
            << "MariaDB: " << c.formula.left(60).toStdString();
    }
}

// Every word and symbol of the local list passes the check and evaluates on the local engine;
// what the server's list names beyond it is refused here. The server side walks its list in
// test_servercalc.
TEST(FormulaLanguage, TheLocalListRunsOnTheLocalEngine)
{
    const FormulaLanguage &language = formulaLanguage(FormulaDialect::Sqlite);
    LocalFormulaEngine engine;
    for (const auto *list :
         {&language.functions, &language.keywords, &language.castTypes, &language.operators}) {
        for (const FormulaWord &entry : *list) {
            EXPECT_TRUE(entry.example.contains(entry.word, Qt::CaseInsensitive))
                << entry.word.toStdString();
            try {
                engine.evaluate(entry.example);
            } catch (const Error &error) {
                ADD_FAILURE() << entry.example.toStdString() << ": "
                              << error.message().toStdString();
            }
        }
    }
    for (const FormulaWord &function : formulaLanguage(FormulaDialect::MariaDb).functions) {
        if (!isAllowedFormulaFunction(function.word, FormulaDialect::Sqlite)) {
            EXPECT_THROW(engine.evaluate(function.example), Error) << function.word.toStdString();
        }
    }
}

// The sandbox refuses on its own too, without the expression check in front of it.
TEST(FormulaSandbox, ReachesNoDataAndStaysSmall)
{
    FormulaSandbox sandbox;
    EXPECT_EQ(sandbox.evaluate(u"(3+4)/2"_s), u"3"_s);
    const QString refused[] = {
        u"(select count(*) from sqlite_master)"_s,
        u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT max(x) FROM c)"_s,
        u"length(randomblob(1000000000))"_s,
        u"1) as calc; ATTACH 'x.db' AS y; select (1"_s,
        u"1) as calc; select (1"_s,
        u"(select 1 from pragma_table_info('x'))"_s,
        u"1 in 'sqlite_master'"_s,
        u"'[1]' -> '$'"_s,
        u"'a' like 'a'"_s,
        // 10^4 characters: past the largest value
        u"length(replace(replace(replace(replace('x','x','xxxxxxxxxx'),'x','xxxxxxxxxx'),'x',"
        u"'xxxxxxxxxx'),'x','xxxxxxxxxx'))"_s,
    };
    for (const QString &formula : refused)
        EXPECT_THROW(sandbox.evaluate(formula), Error) << formula.toStdString();
    EXPECT_EQ(sandbox.evaluate(u"printf('%9000d', 1)"_s), QString()); // too long: NULL
    EXPECT_EQ(sandbox.evaluate(u"1+1"_s), u"2"_s);                    // still usable
    EXPECT_FALSE(QFile::exists(u"x.db"_s));
}

TEST(FormulaSandbox, StopsAnEvaluationPastItsTime)
{
    FormulaSandbox sandbox({.timeMs = -1}); // already past: stopped at the first look
    EXPECT_THROW(sandbox.evaluate(u"1+1"_s), Error);
    EXPECT_EQ(FormulaSandbox().evaluate(u"1+1"_s), u"2"_s);
}

// The calls whose cost grows with the product of their arguments, at the bounds: each formula
// passes the check, and none holds the terminal for 2 seconds.
// The bound holds for the program as built for the terminal. An AddressSanitizer build runs
// SQLite's own loops (a trim's set is one step, which no clock check can cut) several times
// slower, so it is held to the same bound scaled by that slowdown.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kInstrumentedSlowdown = 5;
#else
constexpr int kInstrumentedSlowdown = 1;
#endif

TEST(FormulaSandbox, NoFormulaHoldsTheTerminalForTwoSeconds)
{
    LocalFormulaEngine engine;
    for (const test::SlowFormula &slow :
         test::slowFormulas(FormulaSandbox::Limits{}.maxValueBytes)) {
        EXPECT_NO_THROW(checkFormula(slow.formula, FormulaDialect::Sqlite))
            << slow.name.toStdString();
        QElapsedTimer clock;
        clock.start();
        try {
            engine.evaluate(slow.formula);
        } catch (const Error &) {
            // stopped or refused: either way it ended
        }
        EXPECT_LT(clock.elapsed(), 2000 * kInstrumentedSlowdown) << slow.name.toStdString();
    }
}

TEST_F(CalcFixture, ValuesStayDataInFormulas)
{
    put(1, 0, u"M"_s, u"@T"_s);
    put(1, 1, u"N"_s, u"@A"_s, u"5"_s);
    put(1, 2, u"N"_s, u"@B"_s, u"-3"_s);
    const QString values[] = {
        u"x') || (select count(*) from vmData) || ('"_s,
        u"'||ltrim(replace(printf('%7000s',''),' ','a'),printf('%600s',''))||'"_s,
        u"it's \"quoted\" [@A] -- not a comment"_s,
        u"1) OR (1"_s,
        u"'"_s,
    };
    TCellAttr &text = model.grid().cell(1, 0);
    for (const QString &value : values) {
        text.Data = value;
        QElapsedTimer clock;
        clock.start();
        calc(uR"~(calc("%L","length('[@T]')","F");calc("%V","[@T]","F"))~"_s);
        EXPECT_LT(clock.elapsed(), 1000) << value.toStdString();
        EXPECT_EQ(extraValue(session, u"%L"_s), QString::number(value.size()))
            << value.toStdString();
        EXPECT_EQ(extraValue(session, u"%V"_s), value);
    }
    // Numbers stay numbers, a sign in parentheses: no "--" for SQLite to read as a comment.
    const std::pair<QString, QString> numbers[] = {
        {u"[@A]-[@B]"_s, u"8"_s}, {u"[@B]*[@B]"_s, u"9"_s},
        {u"[@A]-[@T]"_s, u"5"_s},                        // an empty cell reads 0
        {u"'[@B]'"_s, u"-3"_s},   {u"[5]*2"_s, u"10"_s}, // the author's own bracketed text
    };
    text.Data.clear();
    for (const auto &[formula, expected] : numbers) {
        calc(uR"~(calc("%R","%1","F"))~"_s.arg(formula));
        EXPECT_EQ(extraValue(session, u"%R"_s), expected) << formula.toStdString();
    }
    EXPECT_TRUE(port.messages.isEmpty()) << port.messages.join(u'\n').toStdString();
    EXPECT_TRUE(port.messageTitles.isEmpty());
}

TEST_F(CalcFixture, AnInfiniteResultIsACalculationError)
{
    put(1, 0, u"N"_s, u"@OUT"_s, u"9"_s);
    for (const QString &formula : {u"1e400"_s, u"-1e400"_s, u"exp(1000)"_s, u"1e308*10"_s}) {
        port.messageTitles.clear();
        port.messages.clear();
        calc(uR"~(calc("@OUT","%1","F"))~"_s.arg(formula));
        EXPECT_EQ(port.messageTitles, QStringList{u"計算エラー"_s}) << formula.toStdString();
        EXPECT_TRUE(port.messages.value(0).contains(u"Inf"_s)) << formula.toStdString();
        EXPECT_EQ(cellAt(u"@OUT"_s).Data, QString());
    }
}

TEST_F(CalcFixture, DatesAndPrintfEvaluateLocally)
{
    put(1, 0, u"D"_s, u"@D1"_s, u"2024-02-28"_s);
    put(1, 1, u"D"_s, u"@D2"_s, u"2024-03-01"_s);
    calc(uR"~(calc("%DAYS","julianday('[@D2]')-julianday('[@D1]')","F");)~"
         uR"~(calc("%NEXT","date('[@D1]','+1 day')","F");)~"
         uR"~(calc("%P","printf('%.2f mm', 3.14159)","F"))~"_s);
    EXPECT_EQ(extraValue(session, u"%DAYS"_s), u"2.0"_s);
    EXPECT_EQ(extraValue(session, u"%NEXT"_s), u"2024-02-29"_s);
    EXPECT_EQ(extraValue(session, u"%P"_s), u"3.14 mm"_s);
    EXPECT_TRUE(port.messageTitles.isEmpty()) << port.messages.join(u'\n').toStdString();
}

// A worker types SQL into a cell that a formula reads: it stays the text it was.
TEST_F(CalcFixture, ValuesTypedIntoCellsNeverBecomeQueries)
{
    put(1, 0, u"N"_s, u"@OUT"_s, u"9"_s);
    records.write(1, 0, ENTRY_ORDINARY, QString());
    put(1, 1, u"M"_s, u"@V"_s);
    const QStringList before = storedRows(u"k"_s);
    const QString attacks[] = {
        u"(select count(*) from vmData)"_s,
        u"1 AS TEXT) as calc; delete from vmData; select CAST(1"_s,
        u"1) as calc; ATTACH 'evil.db' AS e; select (1"_s,
        u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT max(x) FROM c)"_s,
        u"length(randomblob(1e9))"_s,
        u"1 -- the rest is gone"_s,
    };
    TCellAttr &cell = model.grid().cell(1, 1);
    for (const QString &attack : attacks) {
        cell.Data = attack;
        calc(uR"~(calc("%R","[@V]","F"))~"_s);
        EXPECT_EQ(extraValue(session, u"%R"_s), attack);
    }
    EXPECT_TRUE(port.messageTitles.isEmpty()) << port.messages.join(u'\n').toStdString();
    EXPECT_EQ(storedRows(u"k"_s), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"evil.db"_s)));
    EXPECT_FALSE(QFile::exists(u"evil.db"_s));
}

// The check passes once for a kept statement; a refused formula is refused every time it comes,
// although SQLite itself would run it.
TEST(LocalFormulaEngine, ARefusedFormulaStaysRefused)
{
    const QString refused = u"1 /* note */ + 1"_s;
    EXPECT_EQ(FormulaSandbox().evaluate(refused), u"2"_s);
    LocalFormulaEngine engine;
    for (int time = 0; time < 2; ++time) {
        EXPECT_EQ(engine.evaluate(u"1+1"_s), u"2"_s);
        EXPECT_THROW(engine.evaluate(refused), Error) << time;
    }
}

// A value in code is a number only when it is one plain decimal number; anything else is quoted.
TEST_F(CalcFixture, ValuesInCodeAreNumbersOrQuotedText)
{
    put(1, 0, u"M"_s, u"@V"_s);
    const std::pair<QString, QString> cases[] = {
        {u"5"_s, u"5"_s},           {u" 5.25\t"_s, u"5.25"_s},  {u"5."_s, u"5."_s},
        {u".5"_s, u".5"_s},         {u"-3"_s, u"(-3)"_s},       {u"+2.5e-3"_s, u"(+2.5e-3)"_s},
        {u"1E9"_s, u"1E9"_s},       {u"7\n"_s, u"7"_s},         {u"."_s, u"'.'"_s},
        {u"1e"_s, u"'1e'"_s},       {u"- 3"_s, u"'- 3'"_s},     {u"0x1F"_s, u"'0x1F'"_s},
        {u"1,000"_s, u"'1,000'"_s}, {u"7\n\n"_s, u"'7\n\n'"_s}, {u"3 4"_s, u"'3 4'"_s},
        {u"1'2"_s, u"'1''2'"_s},    {u"－"_s, u"0"_s},
    };
    TCellAttr &cell = model.grid().cell(1, 0);
    for (const auto &[value, code] : cases) {
        cell.Data = value;
        EXPECT_EQ(formulaText(model, u"[@V]"_s), code) << value.toStdString();
    }
}

} // namespace
