/*
 * Builds the two fixed regional settings, Japanese and United States, once into a function-local
 * static table and answers lookups against it. The first entry of the table is the default, and it
 * is also the fallback for any name not in the table. Every returned reference points into that
 * static table, so it stays valid for the rest of the program. eraOf picks a date's era by
 * scanning the era list in its stored order.
 */
#include "core/format/regionalsettings.h"

#include <array>

namespace velmora {

namespace {

// Month names are the month number followed by the suffix, "1" + suffix through "12" + suffix,
// January first.
QStringList numberedNames(const QString &suffix)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << QString::number(month) + suffix;
    return names;
}

RegionalSettings japanese()
{
    RegionalSettings s;
    s.localeName = QStringLiteral("ja-JP");
    s.dateSeparator = QLatin1Char('/');
    s.timeSeparator = QLatin1Char(':');
    s.decimalSeparator = QLatin1Char('.');
    s.thousandSeparator = QLatin1Char(',');
    s.shortDateFormat = QStringLiteral("yyyy/mm/dd");
    s.longDateFormat = QStringLiteral("yyyy\"年\"m\"月\"d\"日\"");
    s.shortTimeFormat = QStringLiteral("h:nn");
    s.longTimeFormat = QStringLiteral("h:nn:ss");
    s.timeAmString = QStringLiteral("午前");
    s.timePmString = QStringLiteral("午後");
    s.shortMonthNames = numberedNames(QStringLiteral("月"));
    // The Japanese calendar uses the same numbered names for the long and the short month forms.
    s.longMonthNames = s.shortMonthNames;
    s.shortDayNames = QStringList{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("火"),
                                  QStringLiteral("水"), QStringLiteral("木"), QStringLiteral("金"),
                                  QStringLiteral("土")};
    // Each long day name is the short one plus a suffix, which keeps the Sunday-first order of the
    // short names.
    for (const QString &day : s.shortDayNames)
        s.longDayNames << day + QStringLiteral("曜日");
    // The eras must stay oldest first, because eraOf keeps the last era whose start is not after
    // the date.
    s.eras = {
        {QStringLiteral("明治"), QStringLiteral("明"), QDate(1868, 1, 1)},
        {QStringLiteral("大正"), QStringLiteral("大"), QDate(1912, 7, 30)},
        {QStringLiteral("昭和"), QStringLiteral("昭"), QDate(1926, 12, 25)},
        {QStringLiteral("平成"), QStringLiteral("平"), QDate(1989, 1, 8)},
        {QStringLiteral("令和"), QStringLiteral("令"), QDate(2019, 5, 1)},
    };
    return s;
}

// A second locale, kept so that nothing in the formatters assumes the Japanese names.
RegionalSettings unitedStates()
{
    RegionalSettings s;
    s.localeName = QStringLiteral("en-US");
    s.dateSeparator = QLatin1Char('/');
    s.timeSeparator = QLatin1Char(':');
    s.decimalSeparator = QLatin1Char('.');
    s.thousandSeparator = QLatin1Char(',');
    s.shortDateFormat = QStringLiteral("m/d/yyyy");
    s.longDateFormat = QStringLiteral("dddd, mmmm d, yyyy");
    s.shortTimeFormat = QStringLiteral("h:nn AMPM");
    s.longTimeFormat = QStringLiteral("h:nn:ss AMPM");
    s.timeAmString = QStringLiteral("AM");
    s.timePmString = QStringLiteral("PM");
    s.longMonthNames = QStringList{
        QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
        QStringLiteral("July"),    QStringLiteral("August"),   QStringLiteral("September"),
        QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    // Short month names are the first three letters of the long ones, e.g. "September" gives
    // "Sep"; the same is done for the day names below.
    for (const QString &month : s.longMonthNames)
        s.shortMonthNames << month.left(3);
    s.longDayNames = QStringList{QStringLiteral("Sunday"),   QStringLiteral("Monday"),
                                 QStringLiteral("Tuesday"),  QStringLiteral("Wednesday"),
                                 QStringLiteral("Thursday"), QStringLiteral("Friday"),
                                 QStringLiteral("Saturday")};
    for (const QString &day : s.longDayNames)
        s.shortDayNames << day.left(3);
    return s;
}

// The static is built on the first call and lives until exit. Its order matters: front() is the
// default settings.
const std::array<RegionalSettings, 2> &allSettings()
{
    static const std::array<RegionalSettings, 2> table{japanese(), unitedStates()};
    return table;
}

} // namespace

// This is a linear scan that ends on the last era whose start is on or before the date. A date
// between the third and the fourth start yields the third era. A date before the first start, or
// an empty list, yields nullptr.
const Era *RegionalSettings::eraOf(QDate date) const
{
    const Era *found = nullptr;
    for (const Era &era : eras) {
        if (date >= era.start)
            found = &era;
    }
    return found;
}

const RegionalSettings &defaultRegionalSettings()
{
    return allSettings().front();
}

const RegionalSettings &regionalSettingsFor(const QString &localeName)
{
    // The match is exact and case-sensitive, so "ja-jp" falls back to the default.
    for (const RegionalSettings &settings : allSettings()) {
        if (settings.localeName == localeName)
            return settings;
    }
    return defaultRegionalSettings();
}

} // namespace velmora
