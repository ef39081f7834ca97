/*
 * Tests Decimal, an exact decimal value: parsing text or rejecting it, rounding to a number of
 * places under each Rounding mode, shifting by powers of ten and reading digits out. dec wraps
 * Decimal::parse for inputs meant to be valid; on a parse failure it records the failure and
 * returns a default Decimal, so the test goes on. Most checks compare through toString, which the
 * parse table shows drops surplus leading and trailing zeros.
 */
#include "core/format/decimal.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

Decimal dec(const QString &text)
{
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value)
        ADD_FAILURE() << "not a number: " << text.toStdString();
    return value.value_or(Decimal());
}

struct ParseCase {
    QString text;
    QString plain; // empty: the text must be rejected
};

TEST(Decimal, ParsesExactlyAndRejectsWhatIsNoNumber)
{
    // Accepted rows show a sign, extra zeros, surrounding spaces and an exponent all folded away,
    // with 0.1 kept exactly. Rejected rows cover a lone point, sign or exponent marker, doubled
    // signs or points, inner spaces, a comma, hex, full-width digits and an oversized exponent.
    const ParseCase cases[] = {
        {u"1.50"_s, u"1.5"_s},
        {u"-0"_s, u"0"_s},
        {u".5"_s, u"0.5"_s},
        {u"-.5"_s, u"-0.5"_s},
        {u"5."_s, u"5"_s},
        {u"+3"_s, u"3"_s},
        {u"  12  "_s, u"12"_s},
        {u"007.0100"_s, u"7.01"_s},
        {u"1e3"_s, u"1000"_s},
        {u"1.5E-3"_s, u"0.0015"_s},
        {u"0.1"_s, u"0.1"_s}, // no binary approximation
        {u"123456789012345678901234567890.123456789"_s,
         u"123456789012345678901234567890.123456789"_s},
        {u""_s, {}},
        {u"."_s, {}},
        {u"-"_s, {}},
        {u"1e"_s, {}},
        {u"1..2"_s, {}},
        {u"--1"_s, {}},
        {u"1 2"_s, {}},
        {u"1,5"_s, {}},
        {u"abc"_s, {}},
        {u"0x10"_s, {}},
        {u"１２"_s, {}}, // full-width digits
        {u"1e99999"_s, {}},
    };
    for (const ParseCase &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const std::optional<Decimal> value = Decimal::parse(c.text);
        if (c.plain.isEmpty()) {
            EXPECT_FALSE(value.has_value());
        } else {
            // ASSERT returns from the test on a missing value, so value-> is never reached on an
            // empty optional.
            ASSERT_TRUE(value.has_value());
            EXPECT_EQ(value->toString(), c.plain);
        }
    }
}

struct RoundCase {
    QString value;
    int places;
    Rounding mode;
    QString expected;
};

TEST(Decimal, RoundsOnTheExactValueInEveryMode)
{
    // Half up sends ties toward plus infinity, so -1.25 gives -1.2 while -1.26 gives -1.3, and
    // -0.05 gives 0 with no sign. Negative places round to tens or hundreds: 1250 at -2 is a tie
    // between 1200 and 1300, and half-even picks 1200.
    const RoundCase cases[] = {
        // Half up: nearest, a tie toward plus infinity.
        {u"1.25"_s, 1, Rounding::HalfUp, u"1.3"_s},
        {u"-1.25"_s, 1, Rounding::HalfUp, u"-1.2"_s},
        {u"-1.26"_s, 1, Rounding::HalfUp, u"-1.3"_s},
        {u"-1.24"_s, 1, Rounding::HalfUp, u"-1.2"_s},
        {u"-1.3"_s, 1, Rounding::HalfUp, u"-1.3"_s},
        {u"-0.05"_s, 1, Rounding::HalfUp, u"0"_s},
        {u"2.5"_s, 0, Rounding::HalfUp, u"3"_s},
        {u"-2.5"_s, 0, Rounding::HalfUp, u"-2"_s},
        {u"9.95"_s, 1, Rounding::HalfUp, u"10"_s},
        {u"1.005"_s, 2, Rounding::HalfUp, u"1.01"_s}, // 1.00499999... in binary
        // Floor and ceiling differ on negatives.
        {u"-1.21"_s, 1, Rounding::Floor, u"-1.3"_s},
        {u"1.29"_s, 1, Rounding::Floor, u"1.2"_s},
        {u"-1.2"_s, 1, Rounding::Floor, u"-1.2"_s},
        {u"-0.01"_s, 1, Rounding::Floor, u"-0.1"_s},
        {u"-9.91"_s, 1, Rounding::Floor, u"-10"_s},
        {u"-1.29"_s, 1, Rounding::Ceiling, u"-1.2"_s},
        {u"1.21"_s, 1, Rounding::Ceiling, u"1.3"_s},
        {u"0.001"_s, 2, Rounding::Ceiling, u"0.01"_s},
        {u"-0.001"_s, 2, Rounding::Ceiling, u"0"_s},
        {u"-1.29"_s, 1, Rounding::TowardZero, u"-1.2"_s},
        // Ties to even, as the fixed-point value is held.
        {u"1.23465"_s, 4, Rounding::HalfEven, u"1.2346"_s},
        {u"1.23455"_s, 4, Rounding::HalfEven, u"1.2346"_s},
        {u"1.23457"_s, 4, Rounding::HalfEven, u"1.2346"_s},
        {u"-1.23465"_s, 4, Rounding::HalfEven, u"-1.2346"_s},
        {u"0.5"_s, 0, Rounding::HalfEven, u"0"_s},
        {u"1.5"_s, 0, Rounding::HalfEven, u"2"_s},
        {u"-1.25"_s, 1, Rounding::HalfAwayFromZero, u"-1.3"_s},
        {u"0.00004"_s, 2, Rounding::HalfAwayFromZero, u"0"_s},
        // Far beyond any 64-bit scaled integer.
        {u"99999999999999999999.5"_s, 0, Rounding::HalfUp, u"100000000000000000000"_s},
        {u"-30000000000.129"_s, 2, Rounding::Floor, u"-30000000000.13"_s},
        // To tens and hundreds.
        {u"1250"_s, -2, Rounding::HalfEven, u"1200"_s},
        {u"1351"_s, -2, Rounding::Floor, u"1300"_s},
    };
    for (const RoundCase &c : cases) {
        SCOPED_TRACE(c.value.toStdString() + " to " + std::to_string(c.places));
        EXPECT_EQ(dec(c.value).rounded(c.places, c.mode).toString(), c.expected);
    }
}

TEST(Decimal, ShiftsAndCountsSignificantDigits)
{
    // magnitude counts the digits before the point and goes to zero or below for fractions: 123.4
    // gives 3, 0.5 gives 0, and 0.004 gives -2.
    EXPECT_EQ(dec(u"123.4"_s).magnitude(), 3);
    EXPECT_EQ(dec(u"0.5"_s).magnitude(), 0);
    EXPECT_EQ(dec(u"0.004"_s).magnitude(), -2);
    EXPECT_EQ(dec(u"1.5"_s).shifted(3).toString(), u"1500"_s);
    EXPECT_EQ(dec(u"1500"_s).shifted(-5).toString(), u"0.015"_s);
    // roundedToSignificant keeps that many digits from the first nonzero one, so 123456 to three
    // gives 123000 and 0.0012345 to two gives 0.0012.
    EXPECT_EQ(dec(u"123456"_s).roundedToSignificant(3, Rounding::HalfAwayFromZero).toString(),
              u"123000"_s);
    EXPECT_EQ(dec(u"0.0012345"_s).roundedToSignificant(2, Rounding::HalfAwayFromZero).toString(),
              u"0.0012"_s);
    EXPECT_EQ(dec(u"12.5"_s).integerDigits(), "12");
    // integerDigits is empty below one; fractionDigits pads with zeros or cuts without rounding,
    // so 1.2345 to two gives 23.
    EXPECT_EQ(dec(u"0.05"_s).integerDigits(), "");
    EXPECT_EQ(dec(u"0.05"_s).fractionDigits(4), "0500");
    EXPECT_EQ(dec(u"1.2345"_s).fractionDigits(2), "23");
    // The most negative long long has no positive counterpart in the type, so fromInteger must
    // take it without overflow.
    EXPECT_EQ(Decimal::fromInteger(std::numeric_limits<long long>::min()).toString(),
              u"-9223372036854775808"_s);
    // Equality compares values, not how they were written.
    EXPECT_EQ(dec(u"-1.50"_s), dec(u"-1.5"_s));
}

} // namespace
