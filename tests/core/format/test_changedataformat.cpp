/*
 * These tests cover ChangeDataFormat, which turns a cell's stored data into the text shown from
 * its cell type, a format definition and a clock, and cleanUpEntry, which strips a type's
 * separators from entered text. Each test gives a table of cases to expectFormats or to a loop of
 * its own. Each case runs with the fixed clock Now, so the NOWDATE and NOWTIME keywords give known
 * text. The cases cover time and date shapes, number rounding and layout, inputs returned
 * unchanged, the exact error messages, and entering and leaving a cell again.
 */
#include "core/common/error.h"
#include "core/format/changedataformat.h"
#include "core/format/entrycleanup.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Sunday 5 March 2017, 13:27:45: the clock the tests hand in.
const QDateTime Now(QDate(2017, 3, 5), QTime(13, 27, 45));

struct FormatCase {
    QString cellType;
    QString data;
    QString format; // as a definition writes it: quoted items joined by commas
    QString expected;
};

// expectFormats runs each case under a trace naming its type, data and format. An Error thrown by
// a case is recorded as that case's failure, and the remaining cases still run.
void expectFormats(const std::initializer_list<FormatCase> &cases)
{
    for (const FormatCase &c : cases) {
        SCOPED_TRACE(QString(u"type "_s + c.cellType + u" data ["_s + c.data + u"] format ["_s +
                             c.format + u"]"_s)
                         .toStdString());
        try {
            EXPECT_EQ(ChangeDataFormat(c.cellType, c.data, c.format, Now), c.expected);
        } catch (const Error &error) {
            ADD_FAILURE() << "threw " << error.what();
        }
    }
}

TEST(ChangeDataFormat, TimesFromFourDigits)
{
    // Four digits are read as hhnn. Six digits keep only hours and minutes: 093045 gives 09:30:00,
    // not 09:30:45.
    expectFormats({
        {u"T"_s, u"0930"_s, u"\"T\",\"hh:nn\""_s, u"09:30"_s},
        {u"C"_s, u"0930"_s, u"\"T\",\"hh:nn\""_s, u"09:30"_s}, // the keyword overrides the type
        {u"T"_s, u"0930"_s, u"hh:nn"_s, u"09:30"_s},           // a lone picture: the cell's type
        {u"T"_s, u"093045"_s, u"\"T\",\"hh:nn:ss\""_s, u"09:30:00"_s},
        {u"T"_s, u"2359"_s, u"\"T\",\"h時n分\""_s, u"23時59分"_s},
        {u"T"_s, u"0000"_s, u"\"T\",\"hh:nn\""_s, u"00:00"_s},
        {u"T"_s, u""_s, u"\"T\",\"hh:nn\""_s, u""_s}, // a cleared time stays empty
    });
}

TEST(ChangeDataFormat, DatesFromEightSixOrFourCharacters)
{
    // Eight characters are yyyymmdd, six are yyyymm with day 01, and four are mmdd with year 9999.
    // Five characters fit no shape and come back as they are. The "gg" and "ee" items give the era
    // and its year, so 2024 becomes 令和06.
    expectFormats({
        {u"D"_s, u"20170305"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"2017/03/05"_s},
        {u"D"_s, u"201703"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"2017/03/01"_s},
        {u"D"_s, u"0305"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"9999/03/05"_s},
        {u"D"_s, u"17035"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"17035"_s},
        {u"D"_s, u""_s, u"\"D\",\"yyyy/mm/dd\""_s, u""_s},
        {u"D"_s, u"20170305"_s, u"yyyy年m月d日"_s, u"2017年3月5日"_s},
        {u"D"_s, u"20240229"_s, u"\"D\",\"ggee/mm/dd\""_s, u"令和06/02/29"_s},
        {u"D"_s, u"20170305"_s, u"\"D\""_s, u"2017/03/05"_s}, // empty picture: short date
    });
}

TEST(ChangeDataFormat, NowKeywordsStampTheClock)
{
    // NOWDATE and NOWTIME ignore the data and stamp the clock. Only the picture chooses between
    // date and time, so NOWDATE with "hh:nn" gives 13:27.
    expectFormats({
        {u"C"_s, u"x"_s, u"\"NOWDATE\",\"yyyy/mm/dd\""_s, u"2017/03/05"_s},
        {u"N"_s, u"12"_s, u"\"NOWDATE\",\"hh:nn\""_s, u"13:27"_s}, // the picture decides
        {u"T"_s, u"0930"_s, u"\"NOWTIME\",\"hh:nn:ss\""_s, u"13:27:45"_s},
        {u"T"_s, u"－"_s, u"\"NOWTIME\",\"hh:nn\""_s, u"－"_s}, // the mark is never replaced
    });
}

TEST(ChangeDataFormat, NumbersRoundedAndLaidOut)
{
    // The third item chooses the rounding: R rounds half up, D rounds down and U rounds up. A
    // second item with a digit count overrides the picture, so 1.99 cut to 1 digit is 1.9 and is
    // then shown as 1.90.
    expectFormats({
        {u"N"_s, u"1234.56"_s, u"\"#,##0.0\",\"\",\"R\""_s, u"1,234.6"_s},
        {u"N"_s, u"1234.56"_s, u"\"#,##0.0\",\"\",\"D\""_s, u"1,234.5"_s},
        {u"N"_s, u"1234.56"_s, u"\"#,##0.0\",\"\",\"U\""_s, u"1,234.6"_s},
        {u"N"_s, u"1234.56"_s, u"#,##0.0"_s, u"1,234.5"_s}, // no keyword rounds down
        {u"N"_s, u"1234.56"_s, u"\"#,##0.0\",\"\",\"ROUND_HALF_UP\""_s, u"1,234.6"_s},
        {u"N"_s, u"1234.51"_s, u"\"#,##0.0\",\"\",\"ROUND_UP\""_s, u"1,234.6"_s},
        {u"N"_s, u"1234.59"_s, u"\"#,##0.0\",\"\",\"ROUND_DOWN\""_s, u"1,234.5"_s},
        {u"N"_s, u"1234.59"_s, u"\"#,##0.0\",\"\",\"r\""_s, u"1,234.5"_s}, // keywords are exact
        {u"C"_s, u"3.14159"_s, u"\"N\",\"0.00\",\"2\",\"R\""_s, u"3.14"_s},
        {u"N"_s, u"1,234"_s, u"\"0\",\"\",\"R\""_s, u"1234"_s},
        {u"N"_s, u"1.5E3"_s, u"0"_s, u"1500"_s},
        {u"N"_s, u"1.99"_s, u"\"0.00\",\"1\""_s, u"1.90"_s}, // the digits item wins
        {u"N"_s, u"1.26"_s, u"\"0.0円\",\"\",\"D\""_s, u"1.2円"_s},
        {u"N"_s, u"-1.56"_s, u"\"0.0;▲0.0\",\"\",\"D\""_s, u"▲1.6"_s},
        // The digits come from the first section's placeholders, not from every character after
        // the point (which would count ten and round to a whole number, 1,234.0).
        {u"N"_s, u"1234.56"_s, u"\"#,##0.0;-#,##0.0\",\"\",\"R\""_s, u"1,234.6"_s},
        {u"N"_s, u"-1234.56"_s, u"\"#,##0.0;-#,##0.0\",\"\",\"R\""_s, u"-1,234.6"_s},
        {u"N"_s, u"2.75"_s, u"\"0.0\",\"1\",\"R\",\"extra\""_s,
         u"2.8"_s}, // a fifth item is ignored
    });
}

TEST(ChangeDataFormat, RoundingOnNegativesAndBoundaries)
{
    // Half up takes floor(x·10+0.5). For -1.25 that is floor(-12.0) = -12, giving -1.2. For -1.26
    // it is floor(-12.1) = -13, giving -1.3. D takes the floor, so -1.21 becomes -1.3, and U takes
    // the ceiling, so -1.29 becomes -1.2.
    expectFormats({
        // Half up takes the floor after adding half a unit: cutting toward zero instead would
        // give -1.2 for -1.26 and -0.9 for -1.0.
        {u"N"_s, u"-1.25"_s, u"\"0.0\",\"1\",\"R\""_s, u"-1.2"_s},
        {u"N"_s, u"-1.26"_s, u"\"0.0\",\"1\",\"R\""_s, u"-1.3"_s},
        {u"N"_s, u"-1.3"_s, u"\"0.0\",\"1\",\"R\""_s, u"-1.3"_s},
        {u"N"_s, u"-1"_s, u"\"0.0\",\"1\",\"R\""_s, u"-1.0"_s},
        {u"N"_s, u"1.25"_s, u"\"0.0\",\"1\",\"R\""_s, u"1.3"_s},
        {u"N"_s, u"-1.21"_s, u"\"0.0\",\"1\",\"D\""_s, u"-1.3"_s},
        {u"N"_s, u"-1.29"_s, u"\"0.0\",\"1\",\"U\""_s, u"-1.2"_s},
        {u"N"_s, u"0.29"_s, u"\"0.0\",\"1\",\"D\""_s, u"0.2"_s}, // 2.9 in binary is 2.8999...
        {u"N"_s, u"1.234565"_s, u"\"0.00000\",\"5\",\"R\""_s,
         u"1.23460"_s}, // 1.23457 held as 1.2346
        {u"N"_s, u"1.234565"_s, u"\"0.#####\",\"5\",\"R\""_s, u"1.2346"_s},
        {u"N"_s, u"1.234545"_s, u"\"0.#####\",\"5\",\"R\""_s, u"1.2346"_s}, // held ties to even
        {u"N"_s, u"2.5"_s, u"\"0.######\",\"6\",\"R\""_s, u"3"_s}, // six digits: whole number
        {u"N"_s, u"2.5"_s, u"\"0.######\",\"6\",\"D\""_s, u"2"_s},
        {u"N"_s, u"2.5"_s, u"\"0.##\",\"0\",\"U\""_s, u"3"_s},
        {u"N"_s, u"2.25"_s, u"\"0.##\",\"-1\",\"R\""_s, u"2"_s},
        {u"N"_s, u"1.25"_s, u"\"0.0\",\"2\",\"R\""_s, u"1.3"_s}, // the picture rounds half away
        // Beyond the ranges of a 32-bit or 64-bit scaled integer and of the fixed-point value.
        {u"N"_s, u"30000000.129"_s, u"\"#,##0.00\",\"2\",\"D\""_s, u"30,000,000.12"_s},
        {u"N"_s, u"-30000000.121"_s, u"\"#,##0.00\",\"2\",\"U\""_s, u"-30,000,000.12"_s},
        {u"N"_s, u"12345678901234567.5"_s, u"\"0\",\"\",\"R\""_s, u"12345678901234568"_s},
        {u"N"_s, u"98765432109876543210.99"_s, u"\"0.0\",\"1\",\"R\""_s,
         u"98765432109876543211.0"_s},
    });
}

TEST(ChangeDataFormat, ReturnedUnchanged)
{
    // Empty data, a lone dash mark, no format at all, or a type without formatting ("C", "J")
    // returns the data untouched.
    expectFormats({
        {u"N"_s, u"1234.5"_s, u""_s, u"1234.5"_s}, // no format
        {u"N"_s, u"-"_s, u"\"0.0\""_s, u"-"_s},
        {u"N"_s, u"－"_s, u"\"0.0\""_s, u"－"_s},
        {u"N"_s, u""_s, u"\"0.0\""_s, u""_s},
        {u"D"_s, u"－"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"－"_s},
        {u"C"_s, u"abc"_s, u"0.0"_s, u"abc"_s}, // a type without formatting
        {u"J"_s, u"1,234"_s, u"#,##0"_s, u"1,234"_s},
    });
}

struct ErrorCase {
    QString cellType;
    QString data;
    QString format;
    QString message;
};

TEST(ChangeDataFormat, ConversionErrorsNameTheText)
{
    // Each message quotes the text after it has been reshaped. The data "9" becomes '9::00',
    // "0229" becomes '9999/02/29', and the commas of "1,2x4" are dropped to give '12x4'. A digits
    // item that is not a 32-bit whole number, such as 1.5, 99999999999 or a blank, is refused as
    // not being an integer.
    const ErrorCase cases[] = {
        {u"T"_s, u"2460"_s, u"\"T\",\"hh:nn\""_s, u"'24:60:00' は時刻ではありません"_s},
        {u"T"_s, u"2400"_s, u"\"T\",\"hh:nn\""_s, u"'24:00:00' は時刻ではありません"_s},
        {u"T"_s, u"09a0"_s, u"\"T\",\"hh:nn\""_s, u"'09:a0:00' は時刻ではありません"_s},
        {u"T"_s, u"9"_s, u"\"T\",\"hh:nn\""_s, u"'9::00' は時刻ではありません"_s},
        {u"D"_s, u"20170230"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"'2017/02/30' は日付ではありません"_s},
        {u"D"_s, u"0229"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"'9999/02/29' は日付ではありません"_s},
        {u"D"_s, u"2017ab05"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"'2017/ab/05' は日付ではありません"_s},
        {u"D"_s, u"00000101"_s, u"\"D\",\"yyyy/mm/dd\""_s, u"'0000/01/01' は日付ではありません"_s},
        {u"N"_s, u"12a"_s, u"\"0.0\""_s, u"'12a' は浮動小数点数ではありません"_s},
        {u"N"_s, u"1,2x4"_s, u"\"0.0\""_s, u"'12x4' は浮動小数点数ではありません"_s},
        {u"N"_s, u"1.5"_s, u"\"0.0\",\"x\",\"R\""_s, u"'x' は整数ではありません"_s},
        {u"N"_s, u"1.5"_s, u"\"0.0\",\"1.5\""_s, u"'1.5' は整数ではありません"_s},
        {u"N"_s, u"1.5"_s, u"\"0.0\",\"99999999999\""_s, u"'99999999999' は整数ではありません"_s},
        {u"T"_s, u"0930"_s, u"\"T\",\"hh:nn\",\" \""_s, u"' ' は整数ではありません"_s},
    };
    for (const ErrorCase &c : cases) {
        SCOPED_TRACE(
            QString(u"type "_s + c.cellType + u" data ["_s + c.data + u"]"_s).toStdString());
        try {
            const QString result = ChangeDataFormat(c.cellType, c.data, c.format, Now);
            // Returning a result where an Error was expected counts as a failure, and the text
            // that was produced is shown.
            ADD_FAILURE() << "no error, gave " << result.toStdString();
        } catch (const Error &error) {
            EXPECT_EQ(error.message(), c.message);
        }
    }
}

struct CleanUpCase {
    QString cellType;
    QString text;
    QString expected;
};

TEST(EntryCleanUp, RemovesTheSeparatorsOfTheCellType)
{
    // D drops "/" and 年月日 but keeps ":" and ",". T drops ":" only. N and J drop commas. C keeps
    // everything.
    const CleanUpCase cases[] = {
        {u"D"_s, u"2017/03/05"_s, u"20170305"_s},
        {u"D"_s, u"2017年3月5日"_s, u"201735"_s},
        {u"D"_s, u"12:30,5"_s, u"12:30,5"_s},
        {u"T"_s, u"09:30"_s, u"0930"_s},
        {u"T"_s, u"2017/03/05"_s, u"2017/03/05"_s},
        {u"N"_s, u"1,234,567.5"_s, u"1234567.5"_s},
        {u"J"_s, u"東京,大阪"_s, u"東京大阪"_s},
        {u"C"_s, u"09:30"_s, u"09:30"_s},
        {u"N"_s, u""_s, u""_s},
    };
    for (const CleanUpCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(cleanUpEntry(c.cellType, c.text), c.expected);
    }
}

// A free-text value with commas loses them when the cell is entered and left again: the clean-up
// removes them and, the type having no formatting, nothing puts them back.
TEST(EntryCleanUp, FreeTextLosesItsCommasOnARoundTrip)
{
    // For a number or a date the clean-up and the formatting undo each other. A "J" value loses
    // its commas for good: "a,b,c" comes back as "abc".
    const QString shown = ChangeDataFormat(u"J"_s, u"a,b,c"_s, u"#,##0"_s, Now);
    EXPECT_EQ(ChangeDataFormat(u"J"_s, cleanUpEntry(u"J"_s, shown), u"#,##0"_s, Now), u"abc"_s);
    const QString number = ChangeDataFormat(u"N"_s, u"1234567.5"_s, u"\"#,##0.0\""_s, Now);
    EXPECT_EQ(number, u"1,234,567.5"_s);
    EXPECT_EQ(ChangeDataFormat(u"N"_s, cleanUpEntry(u"N"_s, number), u"\"#,##0.0\""_s, Now),
              number);
    const QString date = ChangeDataFormat(u"D"_s, u"20170305"_s, u"yyyy年mm月dd日"_s, Now);
    EXPECT_EQ(ChangeDataFormat(u"D"_s, cleanUpEntry(u"D"_s, date), u"yyyy年mm月dd日"_s, Now), date);
}

} // namespace
