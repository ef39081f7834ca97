/*
 * Reads a workbook number-format code into the terminal's display picture and renders it as a
 * Format field. pictureOfFormat strips locale tags and classifies the code by its bare form, with
 * quoted literals and escapes removed, as date, time, date-time, text or number. It refuses the
 * features its messages list, and for dates and times it rewrites minutes through dateTimePicture.
 * formatField turns an agreeing picture into the quoted field. The two serial helpers turn a
 * workbook serial into the digit strings that date and time cells take.
 */
#include "core/workbook/numberformat.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>

namespace velmora {

namespace {

// Drops a locale or currency prefix such as [$-411] or [$-ja-JP]: the terminal's regional
// settings are Japanese already.
QString withoutLocale(QString code)
{
    // Only a tag where '$' is followed directly by '-' matches, so "[$-411]yyyy/m/d" becomes
    // "yyyy/m/d".
    static const QRegularExpression locale(QStringLiteral("\\[\\$-[0-9A-Za-z-]+\\]"));
    return code.remove(locale);
}

// The code with its quoted literals and backslash escapes removed, for classifying it.
QString bareCode(const QString &code)
{
    QString bare;
    bool quoted = false;
    // A quote toggles the literal state and is itself dropped, and an escaped character is skipped
    // along with its backslash. 0.0"kg" gives 0.0, and an unclosed quote drops the rest of the
    // code.
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (code[i] == u'"') {
            quoted = !quoted;
        } else if (!quoted && code[i] == u'\\') {
            ++i;
        } else if (!quoted) {
            bare += code[i];
        }
    }
    return bare;
}

CellPicture refused(CellPicture::Kind kind, const QString &why)
{
    CellPicture picture;
    picture.kind = kind;
    // The kind is kept so a caller can still tell what the code was meant to show.
    picture.agrees = false;
    picture.why = why;
    return picture;
}

// Date and time codes: minutes become "n", AM/PM "am/pm"; literals stay.
QString dateTimePicture(const QString &code)
{
    QString out;
    // afterHour is set by an h and survives only non-letters and s, so an m run that comes right
    // after hours reads as minutes.
    bool afterHour = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            // A quoted literal is copied with its quotes, and an unclosed one runs to the end of
            // the code.
            const qsizetype end = code.indexOf(u'"', i + 1);
            const qsizetype stop = end < 0 ? code.size() : end + 1;
            out += code.mid(i, stop - i);
            i = stop - 1;
            continue;
        }
        if (c == u'\\' && i + 1 < code.size()) {
            // An escaped character becomes a quoted literal, so \- turns into "-".
            out += u'"' + code[i + 1] + u'"';
            ++i;
            continue;
        }
        const QChar lower = c.toLower();
        if (lower == u'h') {
            afterHour = true;
            out += u'h';
        } else if (lower == u'm') {
            qsizetype run = 1;
            while (i + run < code.size() && code[i + run].toLower() == u'm')
                ++run;
            // rest keeps only the letters of the bare code that follow the run, so in "mm:ss" it
            // is "ss" and the run is minutes.
            QString rest = bareCode(code.mid(i + run)).toLower();
            rest.remove(QRegularExpression(QStringLiteral("[^a-z]")));
            // Runs of three or more are never minutes: "hh:mm" gives "hh:nn", "yyyy/mm/dd" keeps
            // "mm", and "mmm" stays "mmm".
            const bool minutes = run <= 2 && (afterHour || rest.startsWith(u's'));
            out += QString(run, minutes ? u'n' : u'm');
            i += run - 1;
            afterHour = false;
        } else if (code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("am/pm");
            i += 4;
        } else {
            if (lower.isLetter() && lower != u'h')
                afterHour = afterHour && lower == u's';
            // Other letters are lowercased, so "YYYY" becomes "yyyy".
            out += lower.isLetter() ? lower : c;
        }
    }
    return out;
}

} // namespace

CellPicture pictureOfFormat(const QString &rawCode)
{
    using Kind = CellPicture::Kind;
    const QString code = withoutLocale(rawCode).trimmed();
    const QString bare = bareCode(code);
    // An empty or General code returns the default General picture, which has no text.
    if (code.isEmpty() || code.compare(u"General", Qt::CaseInsensitive) == 0)
        return {};
    if (code == u"@")
        return {Kind::Text, QString(), 0, true, QString()};
    const QString lowerBare = bare.toLower();
    // A lone m counts as a date only when there is no h or s, so "mm:ss" is a time and "yyyy/mm/dd
    // hh:mm" is a date-time.
    const bool date =
        lowerBare.contains(u'y') || lowerBare.contains(u'd') ||
        (lowerBare.contains(u'm') && !lowerBare.contains(u'h') && !lowerBare.contains(u's'));
    const bool time = lowerBare.contains(u'h') || lowerBare.contains(u's');
    if (date || time) {
        const Kind kind = date && time ? Kind::DateTime : date ? Kind::Date : Kind::Time;
        // Brackets, g, e and section separators in a date or time code are refused.
        if (bare.contains(u'[') || lowerBare.contains(u'g') || lowerBare.contains(u'e') ||
            bare.contains(u';'))
            return refused(kind,
                           QStringLiteral("書式 %1 (元号・経過時間・区分) は端末の書式にありません")
                               .arg(rawCode));
        return {kind, dateTimePicture(code), 0, true, QString()};
    }
    if (bare.contains(u'[') || bare.contains(u'%') || bare.contains(u'?') || bare.contains(u'_') ||
        bare.contains(u'*') || bare.contains(u'@') || bare.contains(u';'))
        return refused(Kind::Number,
                       QStringLiteral("書式 %1 (色・条件・%・分数・区分) は端末の書式にありません")
                           .arg(rawCode));
    CellPicture picture{Kind::Number, code, 0, true, QString()};
    // digits counts the 0 and # that follow the point: "#,##0.0#" gives 2, and "0.00E+00" gives 2
    // because counting stops at E.
    const qsizetype point = bare.indexOf(u'.');
    if (point >= 0) {
        for (qsizetype i = point + 1; i < bare.size() && (bare[i] == u'0' || bare[i] == u'#'); ++i)
            ++picture.digits;
    }
    return picture;
}

QString formatField(const CellPicture &picture)
{
    // Text and General pictures give no field, the same as refused ones.
    if (!picture.agrees || picture.picture.isEmpty())
        return QString();
    switch (picture.kind) {
    case CellPicture::Kind::Number:
        return QStringLiteral("\"N\",\"%1\",\"%2\",\"R\"").arg(picture.picture).arg(picture.digits);
    case CellPicture::Kind::Date:
    case CellPicture::Kind::DateTime:
        return QStringLiteral("\"D\",\"%1\"").arg(picture.picture);
    case CellPicture::Kind::Time:
        return QStringLiteral("\"T\",\"%1\"").arg(picture.picture);
    default:
        return QString();
    }
}

QString dateDigitsOfSerial(double serial)
{
    // The whole days are added to the epoch and the fraction is ignored, so serial 0.75 gives
    // "18991230".
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(serial)));
    return date.toString(QStringLiteral("yyyyMMdd"));
}

QString timeDigitsOfSerial(double serial)
{
    const double fraction = serial - std::floor(serial);
    // The fraction is rounded to whole minutes and wrapped within a day. 0.395833 gives 570
    // minutes, "0930", and a fraction that rounds to 1440 gives "0000".
    const int minutes = static_cast<int>(std::lround(fraction * 24 * 60)) % (24 * 60);
    return QStringLiteral("%1%2")
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

} // namespace velmora
