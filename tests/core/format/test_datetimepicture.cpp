/*
 * Drives formatDateTime through tables of pictures, each with the text it must give for a fixed
 * date and time. expectPictures runs every entry under a trace naming the picture and the instant,
 * so a failure points to its own row. The settings default to defaultRegionalSettings unless a
 * test passes a changed copy or another locale's table. The tests cover date and time letters,
 * twelve-hour markers, era names, the empty picture, quoted literals and separators taken from the
 * settings.
 */
#include "core/format/datetimepicture.h"

#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

struct PictureCase {
    QString picture;
    QString expected;
};

void expectPictures(QDate date, QTime time, const std::initializer_list<PictureCase> &cases,
                    const RegionalSettings &settings = defaultRegionalSettings())
{
    for (const PictureCase &c : cases) {
        SCOPED_TRACE(QString(u"picture ["_s + c.picture + u"] at "_s + date.toString(Qt::ISODate) +
                             u" "_s + time.toString(Qt::ISODateWithMs))
                         .toStdString());
        EXPECT_EQ(formatDateTime(c.picture, date, time, settings), c.expected);
    }
}

// Sunday 5 March 2017, 09:05:07.045.
const QDate Sunday(2017, 3, 5);
// 45 milliseconds, so z gives 45 and zzz pads it to 045; hour, minute and second are single
// digits, so the padded and unpadded letters give different text.
const QTime Morning(9, 5, 7, 45);

TEST(DateTimePicture, DateElements)
{
    expectPictures(Sunday, Morning,
                   {
                       {u"yyyy"_s, u"2017"_s},
                       {u"yy"_s, u"17"_s},
                       {u"m"_s, u"3"_s},
                       {u"mm"_s, u"03"_s},
                       {u"mmm"_s, u"3月"_s},
                       {u"mmmm"_s, u"3月"_s},
                       {u"d"_s, u"5"_s},
                       {u"dd"_s, u"05"_s},
                       {u"ddd"_s, u"日"_s},
                       {u"dddd"_s, u"日曜日"_s},
                       {u"ddddd"_s, u"2017/03/05"_s},
                       {u"dddddd"_s, u"2017年3月5日"_s},
                       {u"yyyy/mm/dd"_s, u"2017/03/05"_s},
                       {u"yyyy年m月d日(ddd)"_s, u"2017年3月5日(日)"_s},
                       {u"YYYY/MM/DD"_s, u"2017/03/05"_s}, // letters match in either case
                   });
    // With two-digit month and day values, m and d print both digits just as mm and dd would.
    expectPictures(QDate(2017, 11, 25), QTime(), {{u"yy-m-d dddd"_s, u"17-11-25 土曜日"_s}});
}

TEST(DateTimePicture, TimeElements)
{
    // An m right after an hour element is read as minutes, so h:m gives 9:5 and hh mm gives 09 05,
    // while in mm/dd it is still the month.
    expectPictures(Sunday, Morning,
                   {
                       {u"h"_s, u"9"_s},
                       {u"hh"_s, u"09"_s},
                       {u"n"_s, u"5"_s},
                       {u"nn"_s, u"05"_s},
                       {u"s"_s, u"7"_s},
                       {u"ss"_s, u"07"_s},
                       {u"z"_s, u"45"_s},
                       {u"zzz"_s, u"045"_s},
                       {u"hh:nn:ss.zzz"_s, u"09:05:07.045"_s},
                       {u"h:m"_s, u"9:5"_s}, // m after h is the minute
                       {u"hh'時'mm'分'"_s, u"09時05分"_s},
                       {u"hh mm"_s, u"09 05"_s},
                       {u"mm/dd hh:nn"_s, u"03/05 09:05"_s},
                       {u"t"_s, u"9:05"_s},
                       {u"tt"_s, u"9:05:07"_s},
                   });
}

TEST(DateTimePicture, TwelveHourClockWithAMarker)
{
    const QTime evening(21, 30);
    // 21:30 shows what a marker does: without one the hour stays on the 24-hour clock, and with
    // am/pm, a/p or ampm it becomes 9, with the marker in the letter case of the picture.
    expectPictures(Sunday, evening,
                   {
                       {u"hh:nn"_s, u"21:30"_s},
                       {u"h:nn am/pm"_s, u"9:30 pm"_s},
                       {u"h:nn AM/PM"_s, u"9:30 PM"_s},
                       {u"h:nn a/p"_s, u"9:30 p"_s},
                       {u"ampm h:nn"_s, u"午後 9:30"_s},
                       {u"h:nn 'am/pm'"_s, u"21:30 am/pm"_s}, // quoted: no marker
                   });
    // Midnight and noon both show as 12 on the twelve-hour clock; midnight takes the morning
    // marker and noon the afternoon one.
    expectPictures(Sunday, QTime(0, 15),
                   {{u"h:nn am/pm"_s, u"12:15 am"_s}, {u"ampm h:nn"_s, u"午前 12:15"_s}});
    expectPictures(Sunday, QTime(12, 0), {{u"h am/pm"_s, u"12 pm"_s}});
}

TEST(DateTimePicture, JapaneseEras)
{
    expectPictures(Sunday, QTime(),
                   {{u"g"_s, u"平"_s}, {u"gg"_s, u"平成"_s}, {u"gge年"_s, u"平成29年"_s}});
    // These pairs are the first and last days on each side of an era change, so the switch happens
    // on the day itself; ee pads the era year to two digits.
    expectPictures(QDate(2019, 5, 1), QTime(), {{u"ggee"_s, u"令和01"_s}, {u"gge"_s, u"令和1"_s}});
    expectPictures(QDate(2019, 4, 30), QTime(), {{u"gge"_s, u"平成31"_s}});
    expectPictures(QDate(1989, 1, 7), QTime(), {{u"gge"_s, u"昭和64"_s}});
    expectPictures(QDate(1989, 1, 8), QTime(), {{u"gge"_s, u"平成1"_s}});
    expectPictures(QDate(1912, 7, 30), QTime(), {{u"gge"_s, u"大正1"_s}});
    // Before the first known era, g prints nothing and e falls back to the Gregorian year.
    expectPictures(QDate(1850, 1, 1), QTime(), {{u"[gg]e"_s, u"[]1850"_s}}); // before any era
}

TEST(DateTimePicture, RegionalCombinationsAndEmptyPicture)
{
    expectPictures(Sunday, Morning,
                   {{u"c"_s, u"2017/03/05 9:05:07"_s}, {u""_s, u"2017/03/05 9:05:07"_s}});
    // At exactly midnight the time part is left out.
    expectPictures(Sunday, QTime(0, 0), {{u"c"_s, u"2017/03/05"_s}, {u""_s, u"2017/03/05"_s}});
    expectPictures(timeOnlyDate(), QTime(9, 30), {{u""_s, u"1899/12/30 9:30:00"_s}});
}

TEST(DateTimePicture, LiteralsAndSeparators)
{
    // Quotes of either kind make text literal; an unclosed quote runs to the end of the picture
    // and the quote mark is dropped.
    expectPictures(Sunday, Morning,
                   {
                       {u"'d'd"_s, u"d5"_s},
                       {u"\"yyyy\"yyyy"_s, u"yyyy2017"_s},
                       {u"yyyy-mm-dd"_s, u"2017-03-05"_s},
                       {u"dd.mm.yy"_s, u"05.03.17"_s},
                       {u"[hh]"_s, u"[09]"_s},
                       {u"x'unclosed"_s, u"xunclosed"_s},
                       {u"yyyy年 午前"_s, u"2017年 午前"_s}, // only ASCII letters are elements
                   });
    // With other separators in the settings, / and : in a picture print the regional date and time
    // separators, not themselves.
    RegionalSettings dotted = defaultRegionalSettings();
    dotted.dateSeparator = QLatin1Char('.');
    dotted.timeSeparator = QLatin1Char('-');
    expectPictures(Sunday, Morning, {{u"yyyy/mm/dd hh:nn"_s, u"2017.03.05 09-05"_s}}, dotted);
}

TEST(DateTimePicture, AnotherLocaleFromTheTable)
{
    const RegionalSettings &us = regionalSettingsFor(u"en-US"_s);
    expectPictures(Sunday, Morning,
                   {
                       {u"mmmm d, yyyy"_s, u"March 5, 2017"_s},
                       {u"ddd mmm"_s, u"Sun Mar"_s},
                       {u"c"_s, u"3/5/2017 9:05:07 AM"_s},
                       {u"gge"_s, u"2017"_s}, // no eras in this calendar
                   },
                   us);
    // An unknown locale name gives back the very object defaultRegionalSettings returns, compared
    // by address.
    EXPECT_EQ(&regionalSettingsFor(u"xx-XX"_s), &defaultRegionalSettings());
}

} // namespace
