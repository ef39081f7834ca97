#include "core/commands/calcfixture.h"
#include "core/commands/extradata.h"
#include "core/commands/formulacheck.h"
#include "core/commands/localformulaengine.h"

#include <QFile>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CalcFixture;

namespace {

TEST(FormulaCheck, AcceptsExpressionsOnly)
{
    const QString accepted[] = {
        u"(3+4)/2"_s,
        u"-.5*2.5e-3 % 7"_s,
        uR"~(CASE WHEN 1 >= 2 AND NOT 0 THEN 'it''s' ELSE "検査" END)~"_s,
        u"CAST(1.5 AS INTEGER) || 'mm'"_s,
        u"power (2, 3+1)^2"_s,
        u"1 DIV 2 <> 3 xor 1 IS NULL"_s,
    };
    for (const QString &formula : accepted)
        EXPECT_NO_THROW(checkFormula(formula)) << formula.toStdString();

    const QString refused[] = {
        u"round(not_a_function(1),1)"_s,
        u"select 1"_s,
        u"(SELECT Dat FROM vmData)"_s,
        u"vmData"_s,
        u"1;"_s,
        u"1 -- rest"_s,
        u"1 /* x */"_s,
        u"1 # x"_s,
        u"@@version"_s,
        u"@x := 1"_s,
        u"?1"_s,
        u"$x"_s,
        u"`t`"_s,
        u"t.x"_s,
        u"sleep(5)"_s,
        u"benchmark(1000000000,1)"_s,
        u"randomblob(1e9)"_s,
        u"load_extension('x')"_s,
        u"abs"_s,
        u"CAST(1 AS vmData)"_s,
        uR"~('a\' , (select 1), ')~"_s,
        u"'open"_s,
        u"１＋１"_s,
        u"1"_s.repeated(kMaxFormulaLength + 1),
    };
    for (const QString &formula : refused)
        EXPECT_THROW(checkFormula(formula), Error) << formula.left(60).toStdString();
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
        u"1 AS TEXT) as calc; ATTACH 'x.db' AS y; select (1"_s,
        u"1 AS TEXT) as calc; select (1"_s,
        u"(select 1 from pragma_table_info('x'))"_s,
        // 2 * 10^6 characters: past the largest value
        u"length(replace(replace(replace(replace(replace(replace('xx','x','xxxxxxxxxx'),'x',"
        u"'xxxxxxxxxx'),'x','xxxxxxxxxx'),'x','xxxxxxxxxx'),'x','xxxxxxxxxx'),'x','xxxxxxxxxx'))"_s,
    };
    for (const QString &formula : refused)
        EXPECT_THROW(sandbox.evaluate(formula), Error) << formula.toStdString();
    EXPECT_EQ(sandbox.evaluate(u"1+1"_s), u"2"_s); // still usable
}

TEST(FormulaSandbox, StopsAnEvaluationPastItsTime)
{
    FormulaSandbox sandbox({.timeMs = -1}); // already past: stopped at the first look
    QString longSum = u"1"_s;
    for (int i = 0; i < 300; ++i)
        longSum += u"+1"_s;
    EXPECT_THROW(sandbox.evaluate(longSum), Error);
    EXPECT_EQ(FormulaSandbox().evaluate(longSum), u"301"_s);
}

// A worker types SQL into a cell that a formula reads.
TEST_F(CalcFixture, ValuesTypedIntoCellsNeverBecomeQueries)
{
    put(1, 0, u"N"_s, u"@OUT"_s, u"9"_s);
    records.write(1, 0, ENTRY_ORDINARY, QString());
    put(1, 1, u"M"_s, u"@V"_s);
    const QStringList before = storedRows(u"k"_s);
    const QString attacks[] = {
        u"(select count(*) from vmData)"_s,
        u"1 AS TEXT) as calc; delete from vmData; select CAST(1"_s,
        u"1 AS TEXT) as calc; ATTACH 'evil.db' AS e; select CAST(1"_s,
        u"(WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT max(x) FROM c)"_s,
        u"length(randomblob(1e9))"_s,
        u"1 -- the rest is gone"_s,
    };
    expectEachRefused(u"@V"_s, attacks);
    EXPECT_EQ(storedRows(u"k"_s), before);
    EXPECT_FALSE(QFile::exists(dir.filePath(u"evil.db"_s)));
    EXPECT_FALSE(QFile::exists(u"evil.db"_s));
}

} // namespace
