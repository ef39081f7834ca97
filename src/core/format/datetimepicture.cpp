/*
 * Lays out a date and time by walking a picture once and appending to one output string.
 * formatDateTime builds a fresh DateTimeWriter per call, whose append reads the picture element by
 * element. Regional elements (t, tt, c, ddddd, dddddd) call append again on a regional picture one
 * nesting level deeper, so the output, the twelve-hour flag and the last-was-hour flag are shared
 * across levels. The twelve-hour flag is settled for a whole picture before any element is
 * written, because an hour that stands before its am/pm marker must already know the mode.
 */
#include "core/format/datetimepicture.h"

namespace velmora {

namespace {

// Regional pictures may name other regional pictures; this bounds a table that names itself.
constexpr int MaxNesting = 3;

bool isQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Case-insensitive, so "AM/PM", "A/P" and "AmPm" count as markers too.
bool startsWithAt(QStringView text, qsizetype i, QLatin1String word)
{
    return text.mid(i).startsWith(word, Qt::CaseInsensitive);
}

// Length of the am/pm marker at i ("am/pm", "a/p", "ampm"), or 0.
qsizetype amPmLengthAt(QStringView text, qsizetype i)
{
    for (QLatin1String marker :
         {QLatin1String("am/pm"), QLatin1String("a/p"), QLatin1String("ampm")}) {
        // Returns the full marker length so the caller skips all its letters at once.
        if (startsWithAt(text, i, marker))
            return marker.size();
    }
    return 0;
}

bool hasAmPm(QStringView picture)
{
    for (qsizetype i = 0; i < picture.size(); ++i) {
        // Quoted text is skipped, so a literal "am/pm" inside quotes does not switch to
        // twelve-hour; an unclosed quote ends the search with false, as appendElement copies
        // everything after it literally.
        if (isQuote(picture[i])) {
            const qsizetype close = picture.indexOf(picture[i], i + 1);
            if (close < 0)
                return false;
            i = close;
        } else if (amPmLengthAt(picture, i) > 0) {
            return true;
        }
    }
    return false;
}

QString number(int value, int width)
{
    // Pads with zeros to the width but never cuts: number(2024, 2) stays "2024", which is why
    // two-letter years take % 100 first.
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

class DateTimeWriter
{
public:
    DateTimeWriter(QDate date, QTime time, const RegionalSettings &settings)
        : m_date(date), m_time(time), m_settings(settings)
    {}

    QString result() const { return m_out; }

    void append(QStringView picture, int nesting = 0)
    {
        // Levels deeper than MaxNesting write nothing, so a regional picture that names itself
        // stops after a few rounds.
        if (nesting > MaxNesting)
            return;
        if (picture.isEmpty())
            picture = u"c";
        // Saved and restored so a nested regional time picture with its own marker does not change
        // how the outer picture's later hours are written.
        const bool outerTwelveHour = m_twelveHour;
        m_twelveHour = hasAmPm(picture);
        for (qsizetype i = 0; i < picture.size();)
            i = appendElement(picture, i, nesting);
        m_twelveHour = outerTwelveHour;
    }

private:
    // Writes the element that starts at i and returns the index after it.
    qsizetype appendElement(QStringView picture, qsizetype i, int nesting)
    {
        const QChar c = picture[i];
        if (isQuote(c)) {
            const qsizetype close = picture.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the picture and ends it.
            const qsizetype end = close < 0 ? picture.size() : close;
            m_out += picture.mid(i + 1, end - i - 1);
            return close < 0 ? end : end + 1;
        }
        if (c == QLatin1Char('/')) {
            m_out += m_settings.dateSeparator;
            return i + 1;
        }
        if (c == QLatin1Char(':')) {
            m_out += m_settings.timeSeparator;
            return i + 1;
        }
        // Checked before the letters, otherwise the m of "am/pm" would be read as a month element.
        if (const qsizetype marker = amPmLengthAt(picture, i)) {
            appendAmPm(picture.mid(i, marker));
            return i + marker;
        }
        // Copied at once so that a non-ASCII character whose uppercase form is an ASCII letter is
        // never taken for an element.
        if (c.unicode() > 0x7F) { // only ASCII letters are elements
            m_out += c;
            return i + 1;
        }
        const char letter = char(c.toUpper().unicode());
        // The run counts following ASCII characters equal in either case, so "Mm" is a two-letter
        // month run; the count picks the variant.
        qsizetype count = 1;
        while (i + count < picture.size() && picture[i + count].unicode() <= 0x7F &&
               picture[i + count].toUpper() == c.toUpper())
            ++count;
        // When the letter is no element only its first character is copied; the scan resumes at
        // the next one, which takes the same path.
        if (!appendLetters(letter, int(count), nesting)) {
            m_out += c;
            return i + 1;
        }
        return i + count;
    }

    // Writes a run of `count` equal element letters; false when the letter is no element.
    bool appendLetters(char letter, int count, int nesting)
    {
        // m_lastWasHour changes only on element letters, so separators and literals keep it:
        // "hh:mm" writes minutes, while in "hh dd mm" the "dd" clears it and "mm" writes the
        // month.
        const bool afterHour = m_lastWasHour;
        m_lastWasHour = letter == 'H';
        switch (letter) {
        case 'Y':
            // Up to two y's give the last two digits (2024 -> "24"); three or more give the full
            // year.
            m_out += count <= 2 ? number(m_date.year() % 100, 2) : number(m_date.year(), 4);
            return true;
        case 'M':
            // Only one- and two-letter runs after an hour become minutes; "mmm" after an hour is
            // still a month name.
            if (count <= 2 && afterHour)
                m_out += number(m_time.minute(), count);
            else
                appendMonth(count);
            return true;
        case 'D':
            appendDay(count, nesting);
            return true;
        case 'G':
            appendEraName(count);
            return true;
        case 'E':
            appendEraYear(count);
            return true;
        case 'H':
            // One letter means no padding (9 -> "9"); two or more pad to two (9 -> "09").
            m_out += number(hour(), count >= 2 ? 2 : 1);
            return true;
        case 'N':
            m_out += number(m_time.minute(), count >= 2 ? 2 : 1);
            return true;
        case 'S':
            m_out += number(m_time.second(), count >= 2 ? 2 : 1);
            return true;
        case 'Z':
            // Three or more z's pad to three places (5 -> "005"); fewer write the milliseconds
            // unpadded.
            m_out += number(m_time.msec(), count >= 3 ? 3 : 1);
            return true;
        case 'T':
            append(count == 1 ? m_settings.shortTimeFormat : m_settings.longTimeFormat,
                   nesting + 1);
            return true;
        case 'C':
            appendShortDateLongTime(nesting);
            return true;
        default:
            // Restores the flag so an unknown letter between "h" and "m" does not break the minute
            // reading.
            m_lastWasHour = afterHour;
            return false;
        }
    }

    int hour() const
    {
        if (!m_twelveHour)
            return m_time.hour();
        // Both 0 and 12 show as 12; 13 shows as 1.
        const int hour = m_time.hour() % 12;
        return hour == 0 ? 12 : hour;
    }

    void appendMonth(int count)
    {
        const int index = m_date.month() - 1;
        if (count <= 2)
            m_out += number(m_date.month(), count);
        else
            m_out += count == 3 ? m_settings.shortMonthNames.value(index)
                                : m_settings.longMonthNames.value(index);
    }

    void appendDay(int count, int nesting)
    {
        // QDate numbers Monday 1 through Sunday 7; % 7 makes Sunday 0, the first index of the
        // regional day lists.
        const int weekday = m_date.dayOfWeek() % 7; // Sunday first
        switch (count) {
        case 1:
        case 2:
            m_out += number(m_date.day(), count);
            break;
        case 3:
            m_out += m_settings.shortDayNames.value(weekday);
            break;
        case 4:
            m_out += m_settings.longDayNames.value(weekday);
            break;
        case 5:
            append(m_settings.shortDateFormat, nesting + 1);
            break;
        // Six or more d's.
        default:
            append(m_settings.longDateFormat, nesting + 1);
            break;
        }
    }

    void appendEraName(int count)
    {
        // A date no era covers writes nothing; one g gives the short name, more give the full one.
        if (const Era *era = m_settings.eraOf(m_date))
            m_out += count == 1 ? era->shortName : era->name;
    }

    // Year within the era; the calendar year where no era applies.
    void appendEraYear(int count)
    {
        const Era *era = m_settings.eraOf(m_date);
        // Years count from 1 in the era's starting calendar year: a 2024 date in an era starting
        // in 2019 gives 6.
        const int year = era ? m_date.year() - era->start.year() + 1 : m_date.year();
        m_out += number(year, count >= 2 ? 2 : 1);
    }

    void appendShortDateLongTime(int nesting)
    {
        append(m_settings.shortDateFormat, nesting + 1);
        // An exact midnight, which formatDate always passes, leaves the time part out.
        if (m_time != QTime(0, 0)) {
            m_out += QLatin1Char(' ');
            append(m_settings.longTimeFormat, nesting + 1);
        }
    }

    void appendAmPm(QStringView marker)
    {
        // Taken from the 24-hour clock, independent of m_twelveHour.
        const bool pm = m_time.hour() >= 12;
        // Size 4 occurs only for "ampm", matched in any letter case.
        if (marker.size() == 4) { // ampm: the regional markers
            m_out += pm ? m_settings.timePmString : m_settings.timeAmString;
            return;
        }
        // am/pm and a/p: the half of the marker that applies, in the picture's own letter case.
        const qsizetype slash = marker.indexOf(QLatin1Char('/'));
        // "AM/PM" at 15:00 writes "PM"; "a/p" at 09:00 writes "a".
        m_out += pm ? marker.mid(slash + 1) : marker.left(slash);
    }

    QDate m_date;
    QTime m_time;
    const RegionalSettings &m_settings;
    QString m_out;
    bool m_twelveHour = false;
    bool m_lastWasHour = false;
};

} // namespace

QDate timeOnlyDate()
{
    return QDate(1899, 12, 30);
}

QString formatDateTime(const QString &picture, QDate date, QTime time,
                       const RegionalSettings &settings)
{
    DateTimeWriter writer(date, time, settings);
    writer.append(picture);
    return writer.result();
}

} // namespace velmora
