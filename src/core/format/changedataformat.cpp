#include "core/format/changedataformat.h"

#include "core/common/error.h"
#include "core/common/notapplicable.h"
#include "core/format/datetimepicture.h"
#include "core/format/decimal.h"
#include "core/format/numberpicture.h"

#include <QStringList>

#include <limits>

namespace velmora {

namespace {

// The fixed-point value every rounded number is held as keeps this many decimals.
constexpr int HeldDecimals = 4;
// Digit counts outside 1..MaxDigits round to a whole number.
constexpr int MaxDigits = 5;

// The items of a Format string with the type keyword resolved.
struct FormatItems {
    QString type;
    QString picture;
    QString digits;
    QString rounding;
};

bool isTypeKeyword(const QString &item)
{
    static const QStringList keywords{QStringLiteral("N"), QStringLiteral("D"), QStringLiteral("T"),
                                      QStringLiteral("NOWTIME"), QStringLiteral("NOWDATE")};
    return keywords.contains(item);
}

// Items are written quoted and comma-joined; a bare comma belongs to a number picture, so only
// the quote-comma-quote sequence separates. Items past the fourth are ignored.
FormatItems splitFormat(const QString &cellType, const QString &cmds)
{
    QString text = cmds;
    text.replace(QStringLiteral("\",\""), QStringLiteral("|"));
    text.remove(QLatin1Char('"'));
    const QStringList items = text.split(QLatin1Char('|'));
    const bool typed = isTypeKeyword(items.value(0));
    const int first = typed ? 1 : 0;
    return {typed ? items.value(0) : cellType, items.value(first), items.value(first + 1),
            items.value(first + 2)};
}

[[noreturn]] void conversionError(const char16_t *message, const QString &text)
{
    throw Error(QString::fromUtf16(message).arg(text));
}

// Reads a whole number: leading blanks, an optional sign, decimal digits; 32-bit signed range.
int readInteger(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    const qsizetype firstDigit = i;
    long long value = 0;
    for (; i < text.size() && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i) {
        value = value * 10 + text[i].digitValue();
        if (value > std::numeric_limits<int>::max() + 1LL)
            break;
    }
    if (negative)
        value = -value;
    if (i == firstDigit || i != text.size() || value > std::numeric_limits<int>::max() ||
        value < std::numeric_limits<int>::min())
        conversionError(u"'%1' は整数ではありません", text);
    return int(value);
}

// Without a digits item the count is the picture's own decimals (its digit placeholders after the
// point of the positive section), so that rounding and the picture agree: counting every character
// after the point would let a literal ("0.0円") or a second section change it. 1234.56 under
// "#,##0.0;-#,##0.0" would count ten digits, round to a whole number and show 1,234.0, not 1,234.6.
int digitCount(const FormatItems &items)
{
    if (!items.digits.isEmpty())
        return readInteger(items.digits);
    return pictureDecimals(items.picture);
}

// "R" is half up: the nearest value, a tie going up (1.25 -> 1.3, -1.25 -> -1.2). Adding half a
// unit and then cutting toward zero agrees on positives but not on negatives: it would give -1.2
// for -1.26 and move every negative that needs no rounding up by one unit (-1.0 -> -0.9). So the
// cut after adding half is a floor: -1.26 -> -1.3, -1.0 -> -1.0.
Rounding roundingOf(const QString &keyword)
{
    if (keyword == QLatin1String("ROUND_HALF_UP") || keyword == QLatin1String("R"))
        return Rounding::HalfUp;
    if (keyword == QLatin1String("ROUND_UP") || keyword == QLatin1String("U"))
        return Rounding::Ceiling;
    return Rounding::Floor;
}

// Reads one field of a rebuilt date or time: leading blanks, then one or more ASCII digits.
bool readField(QStringView field, int &value)
{
    qsizetype i = 0;
    while (i < field.size() && field[i] == QLatin1Char(' '))
        ++i;
    if (i == field.size() || field.size() - i > 9)
        return false;
    value = 0;
    for (; i < field.size(); ++i) {
        if (field[i] < QLatin1Char('0') || field[i] > QLatin1Char('9'))
            return false;
        value = value * 10 + field[i].digitValue();
    }
    return true;
}

// Reads "a<sep>b<sep>c" into three numbers.
bool readTriple(const QString &text, QChar separator, int (&values)[3])
{
    const QList<QStringView> fields = QStringView(text).split(separator);
    if (fields.size() != 3)
        return false;
    for (int i = 0; i < 3; ++i) {
        if (!readField(fields[i], values[i]))
            return false;
    }
    return true;
}

QString formatTime(const QString &data, const QString &picture)
{
    // A cleared time stays empty; there is nothing to read.
    if (data.isEmpty())
        return data;
    const QString text = data.mid(0, 2) + QLatin1Char(':') + data.mid(2, 2) + QStringLiteral(":00");
    int parts[3] = {};
    if (!readTriple(text, QLatin1Char(':'), parts) || parts[0] > 23 || parts[1] > 59 ||
        parts[2] > 59)
        conversionError(u"'%1' は時刻ではありません", text);
    return formatDateTime(picture, timeOnlyDate(), QTime(parts[0], parts[1], parts[2]));
}

QString formatDate(const QString &data, const QString &picture)
{
    QString text;
    switch (data.size()) {
    case 8:
        text =
            data.mid(0, 4) + QLatin1Char('/') + data.mid(4, 2) + QLatin1Char('/') + data.mid(6, 2);
        break;
    case 6:
        text = data.mid(0, 4) + QLatin1Char('/') + data.mid(4, 2) + QStringLiteral("/01");
        break;
    case 4: // month and day only: a fixed placeholder year
        text = QStringLiteral("9999/") + data.mid(0, 2) + QLatin1Char('/') + data.mid(2, 2);
        break;
    default:
        return data;
    }
    int parts[3] = {};
    const QDate date =
        readTriple(text, QLatin1Char('/'), parts) ? QDate(parts[0], parts[1], parts[2]) : QDate();
    if (!date.isValid() || date.year() < 1)
        conversionError(u"'%1' は日付ではありません", text);
    return formatDateTime(picture, date, QTime(0, 0));
}

QString formatNumberText(const QString &data, const QString &picture, int digits, Rounding rounding)
{
    if (data.isEmpty() || data == QLatin1String("-") || data == kNotApplicable)
        return data;
    QString text = data;
    text.remove(QLatin1Char(','));
    const std::optional<Decimal> value = Decimal::parse(text);
    if (!value)
        conversionError(u"'%1' は浮動小数点数ではありません", text);
    const int places = (digits >= 1 && digits <= MaxDigits) ? digits : 0;
    // Exact decimals throughout: no scaled integer can overflow, so a value of any size keeps
    // its digits; the held value has four decimals, a fifth one rounded off with ties to even.
    const Decimal held = value->rounded(places, rounding).rounded(HeldDecimals, Rounding::HalfEven);
    return formatNumber(picture, held);
}

} // namespace

QString formatWorkingType(const QString &CellType, const QString &cmds)
{
    return splitFormat(CellType, cmds).type;
}

namespace {

// now() is called only for a format that shows the clock: reading the local time costs more than
// formatting a number, and a calculation formats every result it stores.
template <typename Now>
QString changeDataFormat(const QString &CellType, const QString &data, const QString &cmds,
                         Now &&now)
{
    if (cmds.isEmpty() || data == kNotApplicable)
        return data;
    const FormatItems items = splitFormat(CellType, cmds);
    const int digits = digitCount(items);
    if (items.type == QLatin1String("T"))
        return formatTime(data, items.picture);
    if (items.type == QLatin1String("D"))
        return formatDate(data, items.picture);
    if (items.type == QLatin1String("NOWTIME") || items.type == QLatin1String("NOWDATE")) {
        const QDateTime at = now();
        return formatDateTime(items.picture, at.date(), at.time());
    }
    if (items.type == QLatin1String("N"))
        return formatNumberText(data, items.picture, digits, roundingOf(items.rounding));
    return data;
}

} // namespace

QString ChangeDataFormat(const QString &CellType, const QString &data, const QString &cmds)
{
    return changeDataFormat(CellType, data, cmds, [] { return QDateTime::currentDateTime(); });
}

QString ChangeDataFormat(const QString &CellType, const QString &data, const QString &cmds,
                         const QDateTime &now)
{
    return changeDataFormat(CellType, data, cmds, [&now] { return now; });
}

} // namespace velmora
