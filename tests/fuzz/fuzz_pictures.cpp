// Number and date-time pictures and ChangeDataFormat. The input is UTF-8 lines: the cell type,
// the entered text, the cell's Format list. The entered text, read as a number, also goes
// through the number picture, and a date taken from the first bytes through the date-time
// picture, in the Japanese and the US settings.

#include "core/common/error.h"
#include "core/format/changedataformat.h"
#include "core/format/datetimepicture.h"
#include "core/format/decimal.h"
#include "core/format/numberpicture.h"
#include "fuzz/fuzzcheck.h"

#include <QStringList>

using namespace velmora;

namespace {

const QDateTime kNow(QDate(2024, 2, 29), QTime(23, 59, 58, 999));

// A date from 1 Jan 0001 up to about 180 years later, and a time of day, from two input bytes.
QDateTime dateTimeOf(const uint8_t *data, size_t size)
{
    const int days = size >= 2 ? (data[0] << 8 | data[1]) : 0;
    const QDate date = QDate(1, 1, 1).addDays(days);
    const QTime time = QTime(0, 0).addSecs(days * 37);
    return QDateTime(date, time);
}

void checkDecimalReadsBack(const Decimal &value)
{
    const QString text = value.toString();
    const std::optional<Decimal> again = Decimal::parse(text);
    if (!again || again->toString() != text)
        fuzz::propertyBroken("a decimal's text reads back as the same number", text);
}

void formatWith(const RegionalSettings &settings, const QString &picture,
                const std::optional<Decimal> &value, const QDateTime &when)
{
    formatNumber(picture, value.value_or(Decimal()), settings);
    if (value)
        formatGeneralNumber(*value, settings);
    formatDateTime(picture, when.date(), when.time(), settings);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QStringList lines = fuzz::utf8Text(data, size).split(u'\n');
    const QString cellType = lines.value(0);
    const QString entered = lines.value(1);
    const QString format = lines.value(2);

    try {
        ChangeDataFormat(cellType, entered, format, kNow);
    } catch (const Error &) {
        // The worker sees the conversion message; any other exception is a fault.
    }

    const std::optional<Decimal> value = Decimal::parse(entered);
    if (value) {
        checkDecimalReadsBack(*value);
        for (const Rounding mode : {Rounding::HalfUp, Rounding::HalfEven, Rounding::Floor})
            checkDecimalReadsBack(value->rounded(pictureDecimals(format), mode));
    }
    const QDateTime when = dateTimeOf(data, size);
    formatWith(defaultRegionalSettings(), format, value, when);
    formatWith(regionalSettingsFor(QStringLiteral("en-US")), format, value, when);
    return 0;
}
