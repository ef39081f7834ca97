/*
 * Tests formatNumber, which lays out a Decimal by a picture made of digit placeholders, grouping
 * commas, a point, quoted text, semicolon sections and an exponent. expectPictures parses each
 * value with Decimal::parse, stops the test if one fails to parse, and compares the result under
 * the default regional settings. Further tests cover pictureDecimals and separators taken from the
 * settings.
 */
#include "core/format/numberpicture.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

struct PictureCase {
    QString picture;
    QString value;
    QString expected;
};

void expectPictures(const std::initializer_list<PictureCase> &cases)
{
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(QString(u"picture ["_s + c.picture + u"] value "_s + c.value).toStdString());
        const std::optional<Decimal> value = Decimal::parse(c.value);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(formatNumber(c.picture, *value), c.expected);
    }
}

TEST(NumberPicture, DigitPlaceholdersAndDecimalPoint)
{
    // 0 forces a digit and # prints one only when it is significant, so # on zero gives nothing;
    // rounding to the placeholders is half away from zero on the exact value.
    expectPictures({
        {u"0"_s, u"0"_s, u"0"_s},
        {u"#"_s, u"0"_s, u""_s},
        {u"0"_s, u"1234.5"_s, u"1235"_s}, // half away from zero
        {u"0"_s, u"-2.5"_s, u"-3"_s},
        {u"0.00"_s, u"1.005"_s, u"1.01"_s}, // exact, not 1.00499...
        {u"00000"_s, u"42"_s, u"00042"_s},
        {u"#0"_s, u"7"_s, u"7"_s},
        {u"0#"_s, u"7"_s, u"07"_s}, // digits from the leftmost 0 on are kept
        {u"#.##"_s, u"1.5"_s, u"1.5"_s},
        {u"#.##"_s, u"1"_s, u"1"_s}, // no point without decimals
        {u"0.##"_s, u"0.5"_s, u"0.5"_s},
        {u"#.00"_s, u"0.5"_s, u".50"_s},
        {u"0.0#"_s, u"2.10"_s, u"2.1"_s},
        {u"0.#0"_s, u"2.1"_s, u"2.10"_s},    // decimals up to the rightmost 0 are kept
        {u".00"_s, u"12.345"_s, u"12.35"_s}, // integer digits before the first placeholder
        {u"0.0.0"_s, u"1.25"_s, u"1.25"_s},  // only the first point counts
        {u"0"_s, u"123456789012345678901234"_s, u"123456789012345678901234"_s},
    });
}

TEST(NumberPicture, ThousandsGrouping)
{
    // A comma between placeholders groups all integer digits by three, however few placeholders
    // there are; #,# on 1234 gives 1,234.
    expectPictures({
        {u"#,##0"_s, u"1234567"_s, u"1,234,567"_s},
        {u"#,##0"_s, u"999"_s, u"999"_s},
        {u"#,##0"_s, u"0"_s, u"0"_s},
        {u"#,##0.00"_s, u"-1234.5"_s, u"-1,234.50"_s},
        {u"#,#"_s, u"1234"_s, u"1,234"_s},
        {u"0,000"_s, u"5"_s, u"0,005"_s},
        {u"#,##0"_s, u"1234567890123"_s, u"1,234,567,890,123"_s},
        {u"0,"_s, u"1234"_s, u"1234,"_s}, // outside the placeholders: a plain comma
        {u",0"_s, u"1234"_s, u",1234"_s},
    });
}

TEST(NumberPicture, LiteralsKeepTheirPlace)
{
    // Text outside placeholders keeps its place, and integer digits beyond the placeholders spill
    // in front of the first one, so 0-00 on 12345 gives 123-45.
    expectPictures({
        {u"\"¥\"#,##0"_s, u"1500"_s, u"¥1,500"_s},
        {u"#,##0円"_s, u"1500"_s, u"1,500円"_s},
        {u"0'個'"_s, u"3"_s, u"3個"_s},
        {u"0.0 kg"_s, u"12.34"_s, u"12.3 kg"_s},
        {u"'#'0"_s, u"5"_s, u"#5"_s},         // a quoted placeholder is text
        {u"\"0.0;\"0"_s, u"5"_s, u"0.0;5"_s}, // so is a quoted point and semicolon
        {u"0-00"_s, u"12345"_s, u"123-45"_s},
        {u"'unclosed"_s, u"5"_s, u"unclosed"_s},
        {u"\"¥\"0"_s, u"-5"_s, u"-¥5"_s}, // the sign leads the text
    });
}

TEST(NumberPicture, NegativeAndZeroSections)
{
    // Sections cover positive, negative and zero, chosen after rounding: 0.04 at one decimal
    // counts as zero. A negative section prints the absolute value with no sign of its own, and
    // -1.25 in 0.0;(0.0) gives (1.3).
    expectPictures({
        {u"0.0;(0.0)"_s, u"-1.25"_s, u"(1.3)"_s},
        {u"0.0;(0.0)"_s, u"1.25"_s, u"1.3"_s},
        {u"0;▲0;\"ゼロ\""_s, u"0"_s, u"ゼロ"_s},
        {u"0;▲0;\"ゼロ\""_s, u"-7"_s, u"▲7"_s},
        {u"0.0;-0.0;\"ゼロ\""_s, u"0.04"_s, u"ゼロ"_s}, // rounds to zero
        {u"0.0;(0.0);\"ゼロ\""_s, u"-0.04"_s, u"ゼロ"_s},
        {u"0.0;;\"ゼロ\""_s, u"-1.5"_s, u"-1.5"_s}, // empty negative: positive with a sign
        {u"0.0;(0.0);"_s, u"0"_s, u"0.0"_s},        // empty zero: the positive section
        {u"0.0"_s, u"-0.04"_s, u"0.0"_s},           // never "-0.0"
        {u"0;(0)"_s, u"-0.4"_s, u"0"_s},
        {u"0;(0);z;extra"_s, u"0"_s, u"z"_s}, // a fourth section is ignored
    });
}

TEST(NumberPicture, ScientificNotation)
{
    // The exponent digits in the picture set its minimum width; E+ always prints the sign and E-
    // only a minus. The integer placeholders set the digits before the point, so 00.0E+0 gives
    // 12.3E+3.
    expectPictures({
        {u"0.00E+00"_s, u"12345"_s, u"1.23E+04"_s},
        {u"0.00E+00"_s, u"0.000123"_s, u"1.23E-04"_s},
        {u"0.00E-00"_s, u"12345"_s, u"1.23E04"_s},
        {u"0.00e-0"_s, u"0.000123"_s, u"1.23e-4"_s},
        {u"00.0E+0"_s, u"12345"_s, u"12.3E+3"_s},
        {u"0.0E+00"_s, u"9.96"_s, u"1.0E+01"_s}, // the carry moves the exponent
        {u"0.0E+00"_s, u"-9.96"_s, u"-1.0E+01"_s},
        {u"0E+0"_s, u"0"_s, u"0E+0"_s},
        {u"0.##E+000"_s, u"1500"_s, u"1.5E+003"_s},
        {u"0E"_s, u"5"_s, u"5E"_s}, // E without a sign is text
    });
}

TEST(NumberPicture, EmptyPictureIsTheGeneralForm)
{
    // Fifteen integer digits print in full, sixteen switch to exponent form rounded to fifteen
    // significant digits, and trailing zeros are dropped, as in 1E20; 0.00001 stays plain while
    // 0.0000015 goes to exponent form.
    expectPictures({
        {u""_s, u"1234.5"_s, u"1234.5"_s},
        {u""_s, u"0"_s, u"0"_s},
        {u""_s, u"-0.25"_s, u"-0.25"_s},
        {u""_s, u"1234567890.12345"_s, u"1234567890.12345"_s},
        {u""_s, u"123456789012345"_s, u"123456789012345"_s},
        {u""_s, u"1234567890123456"_s, u"1.23456789012346E15"_s},
        {u""_s, u"100000000000000000000"_s, u"1E20"_s},
        {u""_s, u"0.00001"_s, u"0.00001"_s},
        {u""_s, u"0.0000015"_s, u"1.5E-6"_s},
        {u";(0)"_s, u"-3"_s, u"-3"_s}, // an empty positive section: general
    });
}

TEST(NumberPicture, DecimalsOfThePositiveSection)
{
    // Only the first section counts; every placeholder after the point counts, # and 0 alike, even
    // before an exponent, while a point inside quotes does not.
    EXPECT_EQ(pictureDecimals(u"#,##0.0"_s), 1);
    EXPECT_EQ(pictureDecimals(u"0"_s), 0);
    EXPECT_EQ(pictureDecimals(u"0.00円"_s), 2);
    EXPECT_EQ(pictureDecimals(u"0.0;(0.000)"_s), 1);
    EXPECT_EQ(pictureDecimals(u"0.0##E+00"_s), 3);
    EXPECT_EQ(pictureDecimals(u"\"1.5\"0"_s), 0);
}

TEST(NumberPicture, SeparatorsComeFromTheRegionalSettings)
{
    // The picture still writes , and . but the output uses the separators from the settings, here
    // swapped.
    RegionalSettings settings = defaultRegionalSettings();
    settings.decimalSeparator = QLatin1Char(',');
    settings.thousandSeparator = QLatin1Char('.');
    EXPECT_EQ(formatNumber(u"#,##0.00"_s, *Decimal::parse(u"1234567.891"_s), settings),
              u"1.234.567,89"_s);
    EXPECT_EQ(formatGeneralNumber(*Decimal::parse(u"0.5"_s), settings), u"0,5"_s);
}

} // namespace
