// "if" conditions under hostile or careless input: typed values never become code, and no script
// can freeze or take down the terminal.
#include "core/commands/commandfixture.h"
#include "core/commands/conditionscript.h"
#include "core/commands/extradata.h"
#include "core/commands/scriptcondition.h"
#include "core/conditionprotocol/conditionprotocol.h"

#include <QElapsedTimer>
#include <QFile>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace velmora;
using velmora::test::CommandFixture;

namespace {

// The values under test sit in cells @V (0,0) and @W (0,1), which the condition templates
// reference.
class ConditionSafety : public CommandFixture
{
protected:
    // Both cells are put on every call, so leaving out w empties @W instead of keeping the
    // previous case's value.
    void setValues(const QString &v, const QString &w = QString())
    {
        put(0, 0, u"M"_s, u"@V"_s, v);
        put(0, 1, u"M"_s, u"@W"_s, w);
    }

    // The branch that ran ("t", "f", or "" when the condition failed) and the time it took.
    std::pair<QString, qint64> branchOf(const QString &condition)
    {
        // Clearing first makes calls.front() this condition's branch and makes port.errors hold
        // only its errors.
        calls.clear();
        port.errors.clear();
        QElapsedTimer timer;
        timer.start();
        // The condition becomes if("<cond>","rec("t")","rec("f")"). The branch is the first
        // argument of the first recorded call, and value(1) turns "no call" into an empty string
        // when the condition failed.
        run(u"if(\""_s + condition + uR"~(","rec("t")","rec("f")"))~"_s);
        const qint64 elapsed = timer.elapsed();
        return {calls.empty() ? QString() : calls.front().value(1), elapsed};
    }
};

// Peak resident memory of this process, in MB.
long peakResidentMb()
{
    // VmHWM is the process's peak resident size in kB, so "VmHWM:  204800 kB" gives 204800 / 1024
    // = 200. The result is -1 when the file cannot be opened or has no such line.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// conditionScript only builds the script text; nothing is evaluated. Inside quotes a value is
// escaped (quotes, backslash, line breaks, brackets, braces, $, backquote, slash). Outside quotes
// a number is normalized (blanks and leading zeros dropped, negatives parenthesized, so -5 becomes
// (-5)), and any other value becomes a quoted string. Inside comments the value is dropped. A
// bracketed literal such as [5] stays as the author wrote it.
TEST_F(ConditionSafety, ValuesAreWrittenIntoTheScriptAsData)
{
    struct Case {
        const char *title;
        QString condition;
        QString v;
        QString expected;
        // Empty by default, so most cases leave @W empty.
        QString w = {};
    };
    const Case cases[] = {
        // Ordinary values read as they always did.
        {"number in code", u"[@V]>10"_s, u"12"_s, u"12>10"_s},
        {"decimal in code", u"[@V]<=1.5"_s, u"0.25"_s, u"0.25<=1.5"_s},
        {"exponent in code", u"[@V]>1"_s, u"1.5e3"_s, u"1.5e3>1"_s},
        {"text in quotes", u"'[@V]'=='OK'"_s, u"OK"_s, u"'OK'=='OK'"_s},
        {"Japanese text in quotes", u"'[@V]'=='合格'"_s, u"合格"_s, u"'合格'=='合格'"_s},
        {"empty value in code adds nothing", u"[@V]>10"_s, QString(), u">10"_s},
        {"empty value in quotes", u"'[@V]'==''"_s, QString(), u"''==''"_s},
        {"two references", u"[@V]+[@W]==5"_s, u"2"_s, u"2+3==5"_s, u"3"_s},
        {"missing extra value reads 0", u"[%none]==0"_s, QString(), u"0==0"_s},
        {"bracketed literal is the author's text", u"[5]>[@V]&&[true]"_s, u"1"_s, u"5>1&&true"_s},
        {"boolean value in code", u"[@V]&&1"_s, u"false"_s, u"false&&1"_s},
        {"double quotes of the template removed", u"\"[@V]>1\""_s, u"2"_s, u"2>1"_s},
        // Numbers that read wrong or broke when spliced raw.
        {"negative number in parentheses", u"10-[@V]>0"_s, u"-5"_s, u"10-(-5)>0"_s},
        {"leading zeros dropped", u"[@V]==12"_s, u"012"_s, u"12==12"_s},
        {"blanks around a number dropped", u"[@V]==12"_s, u" 12 "_s, u"12==12"_s},
        // Values that would have become code or broken the script.
        {"quote breaks out of a string", u"'[@V]'=='OK'"_s, u"x'!='y'||'"_s,
         uR"('x\'!=\'y\'||\''=='OK')"_s},
        {"apostrophe", u"'[@V]'=='it'"_s, u"it's"_s, uR"('it\'s'=='it')"_s},
        {"line breaks and separators", u"'[@V]'"_s, u"a\nb\rc\u2028d\u2029e"_s,
         uR"('a\nb\rc\u2028d\u2029e')"_s},
        {"backslash", u"'[@V]'"_s, u"a\\'"_s, uR"('a\\\'')"_s},
        {"brackets and braces kept", u"'[@V]'"_s, u"a[1]{2}"_s, uR"('a\[1\]\{2\}')"_s},
        {"text in code becomes a string", u"[@V]=='OK'"_s, u"1||true"_s, uR"('1||true'=='OK')"_s},
        {"code in code becomes a string", u"[@V]"_s, u"while(true){}"_s, uR"('while(true)\{\}')"_s},
        {"template literal", u"`[@V]`"_s, u"${f()}`"_s, uR"(`\$\{f()\}\``)"_s},
        {"code part of a template", u"`a${[@V]}`"_s, u"b"_s, u"`a${'b'}`"_s},
        {"regular expression", u"/^[@V]$/.test('a')"_s, u"a/,f(),/"_s,
         uR"(/^a\/,f(),\/$/.test('a'))"_s},
        {"division is code", u"[@W]/[@V]"_s, u"x/2"_s, uR"(6/'x\/2')"_s, u"6"_s},
        {"block comment", u"1/*[@V]*/"_s, u"*/f()/*"_s, u"1/**/"_s},
        {"line comment", u"1//[@V]"_s, u"\nf()"_s, u"1//"_s},
        {"author's backslash before a value", uR"('\[@V]')"_s, u"'"_s, uR"('\ \'')"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        setValues(c.v, c.w);
        // Compared against the model directly, so each case checks the substitution alone.
        EXPECT_EQ(conditionScript(model, c.condition), c.expected);
    }
}

// Runs the values through the if command end to end. Each hostile value must land in the branch
// its plain-text reading gives, raise no error and finish in under a second. For example, the
// huge-array value is just text unequal to 'OK', so the false branch runs.
TEST_F(ConditionSafety, TypedValuesNeverChangeTheBranch)
{
    struct Case {
        const char *title;
        QString condition;
        QString value;
        QString branch;
    };
    const Case cases[] = {
        {"ordinary match", u"'[@V]'=='OK'"_s, u"OK"_s, u"t"_s},
        {"ordinary number", u"[@V]>10"_s, u"12"_s, u"t"_s},
        {"quote flips the comparison", u"'[@V]'=='OK'"_s, u"x'!='y'||'"_s, u"f"_s},
        {"value that builds a huge array", u"'[@V]'=='OK'"_s,
         u"'+new Array(1e8).fill(1).length+'"_s, u"f"_s},
        {"value with a toString that never ends", u"'[@V]'=='OK'"_s,
         u"x'?{toString:function(){for(;;);}}:'"_s, u"f"_s},
        {"apostrophe is ordinary text", u"'[@V]'.length==4"_s, u"it's"_s, u"t"_s},
        {"line break is ordinary text", u"'[@V]'.split('\\n').length==2"_s, u"a\nb"_s, u"t"_s},
        {"code outside quotes is text", u"[@V]=='OK'"_s, u"'OK'||1"_s, u"f"_s},
        {"negative number", u"10-[@V]==15"_s, u"-5"_s, u"t"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        setValues(c.value);
        const auto [branch, elapsed] = branchOf(c.condition);
        EXPECT_EQ(branch, c.branch);
        EXPECT_TRUE(port.errors.isEmpty()) << port.errors.value(0).toStdString();
        EXPECT_LT(elapsed, 1000);
    }
}

// Results come back as text: booleans as true/false, numbers in script formatting (0.1+0.2 gives
// 0.30000000000000004) and strings as they are. The global scope has no Qt or console object and
// no own keys.
TEST(ConditionEvaluatorResults, OnlyBooleansNumbersAndTextsAreResults)
{
    ConditionEvaluator evaluator;
    const std::pair<QString, QString> results[] = {
        {u"12>10"_s, u"true"_s},
        {u"1>2"_s, u"false"_s},
        {u"1+1"_s, u"2"_s},
        {u"'a'+'b'"_s, u"ab"_s},
        {u"0.1+0.2"_s, u"0.30000000000000004"_s},
        {u"typeof Qt + typeof console + Object.keys(this).length"_s, u"undefinedundefined0"_s},
    };
    for (const auto &[script, expected] : results)
        EXPECT_EQ(evaluator.evaluate(script), expected) << script.toStdString();
    // A condition cannot leave anything behind for the next one.
    EXPECT_EQ(evaluator.evaluate(u"var left = 1; left"_s), u"1"_s);
    // The var defined in the previous evaluation is gone here.
    EXPECT_EQ(evaluator.evaluate(u"typeof left"_s), u"undefined"_s);
}

// Hostile scripts end as an error of the condition within the time limit, the terminal's own
// memory stays small, and the next condition evaluates normally.
TEST(ConditionEvaluatorBounds, HostileScriptsEndAsErrorsWithinTheirBounds)
{
    // Times are in milliseconds. The endless loop must last at least the limit minus 50 ms, so it
    // really ran until stopped; every case must end within the limit plus 1500 ms.
    const qint64 limit = kConditionTimeLimit.count();
    struct Case {
        const char *title;
        QString script;
        QString message; // part of the error
        qint64 atLeastMs;
        qint64 atMostMs;
    };
    // Fragments matched with contains(). An empty fragment, as in the native-array case, matches
    // any message.
    const QString notAValue = u"真偽値・数値・文字列のいずれでもありません"_s;
    const QString tooLong = u"制限時間内に終わらない"_s;
    const QString died = u"異常終了しました"_s;
    const Case cases[] = {
        {"result with a toString that never ends", u"({toString:function(){while(true){}}})"_s,
         notAValue, 0, 1000},
        {"proxy result", u"new Proxy({}, {get:function(){for(;;);}})"_s, notAValue, 0, 1000},
        {"undefined result", u"undefined"_s, notAValue, 0, 1000},
        {"array result", u"[1]"_s, notAValue, 0, 1000},
        {"thrown object with a toString that never ends",
         u"throw {toString:function(){for(;;);}}"_s, u"例外"_s, 0, 1000},
        {"thrown error", u"null.x"_s, u"TypeError"_s, 0, 1000},
        {"endless loop", u"(function(){while(true){}})()"_s, tooLong, limit - 50, limit + 1500},
        // Without the address-space limit (a sanitizer build) the time limit ends it instead.
        {"string doubling", u"var s='x';while(true)s+=s;"_s, kHelperLimitsMemory ? died : QString(),
         0, limit + 1500},
        {"array built by a native call", u"new Array(1e9).fill(1).length"_s, QString(), 0,
         limit + 1500},
    };
    // One evaluator serves every case, so the check after each failure shows it survives that
    // failure.
    ConditionEvaluator evaluator;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        QElapsedTimer timer;
        timer.start();
        try {
            evaluator.evaluate(c.script);
            ADD_FAILURE() << "no error";
        } catch (const Error &error) {
            EXPECT_TRUE(error.message().contains(c.message)) << error.message().toStdString();
        }
        const qint64 elapsed = timer.elapsed();
        EXPECT_GE(elapsed, c.atLeastMs);
        EXPECT_LE(elapsed, c.atMostMs);
        EXPECT_EQ(evaluator.evaluate(u"12>10"_s), u"true"_s);
    }
    // VmHWM is a high-water mark over the whole test process, so one reading covers every case
    // above.
    EXPECT_LT(peakResidentMb(), 400);
}

// With the helper's memory limit, 'x'.repeat(2e8) ends the helper. The if then runs neither branch
// and reports one error within the time bound, and the next condition with @V=12 still takes the
// true branch.
TEST_F(ConditionSafety, AConditionThatRunsOutOfMemoryIsAnErrorAndTheNextOneRuns)
{
    if (!kHelperLimitsMemory)
        GTEST_SKIP() << "a sanitizer build of the helper has no address-space limit";
    setValues(u"12"_s);
    const auto [branch, elapsed] = branchOf(u"'x'.repeat(2e8).length>0"_s);
    EXPECT_EQ(branch, QString());
    ASSERT_EQ(port.errors.size(), 1);
    EXPECT_TRUE(port.errors[0].contains(u"異常終了しました"_s)) << port.errors[0].toStdString();
    EXPECT_LT(elapsed, kConditionTimeLimit.count() + 1500);
    EXPECT_EQ(branchOf(u"[@V]>10"_s).first, u"t"_s);
}

// The second constructor argument is the helper's path. A path that cannot be started must surface
// as an Error naming that path, not as a result.
TEST(ConditionEvaluatorStart, AMissingHelperIsAnErrorOfTheCondition)
{
    ConditionEvaluator evaluator(kConditionTimeLimit, u"/nonexistent/velmora-condition"_s);
    try {
        evaluator.evaluate(u"true"_s);
        ADD_FAILURE() << "no error";
    } catch (const Error &error) {
        EXPECT_TRUE(error.message().contains(u"/nonexistent/velmora-condition"_s))
            << error.message().toStdString();
    }
}

} // namespace
