// Formatting throughput of ChangeDataFormat over a mix of number, date and time pictures, against
// Qt's own number and date-time formatting of the same values, measured side by side in one run.
// The baseline reads and formats with binary doubles and fixed Qt patterns: it does less (no
// exact rounding, no sections, no eras) and marks the cost floor of turning text into text.
#include "core/format/changedataformat.h"
#include "support/rounds.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>
#include <vector>

using namespace velmora;

namespace {

struct Item {
    QString cellType;
    QString data;
    QString format;
};

enum class Kind { Number, Date, Time, Now };

struct MixEntry {
    Kind kind;
    const char16_t *format;
    int digits; // decimals of the baseline's number formatting
};

const MixEntry Mix[] = {
    {Kind::Number, u"\"N\",\"#,##0.0\",\"\",\"R\"", 1},
    {Kind::Number, u"\"N\",\"0.00\",\"2\",\"D\"", 2},
    {Kind::Number, u"\"N\",\"#,##0.000;▲#,##0.000;'ゼロ'\",\"3\",\"U\"", 3},
    {Kind::Number, u"\"N\",\"0.00E+00\",\"4\",\"R\"", 4},
    {Kind::Number, u"\"N\",\"\",\"5\",\"R\"", 5},
    {Kind::Date, u"\"D\",\"yyyy/mm/dd\"", 0},
    {Kind::Date, u"\"D\",\"gge年m月d日(ddd)\"", 0},
    {Kind::Time, u"\"T\",\"hh:nn\"", 0},
    {Kind::Time, u"\"T\",\"h:nn ampm\"", 0},
    {Kind::Now, u"\"NOWDATE\",\"c\"", 0},
};

QString numberText(int i)
{
    const int sign = i % 3 == 0 ? -1 : 1;
    return QString::number(sign * (i * 7919 % 10000000)) + QLatin1Char('.') +
           QString::number(i * 31 % 100000).rightJustified(5, QLatin1Char('0'));
}

QString dataFor(Kind kind, int i)
{
    const QDate date = QDate(2000, 1, 1).addDays(i % 9000);
    switch (kind) {
    case Kind::Number:
        return numberText(i);
    case Kind::Date:
        return date.toString(QStringLiteral("yyyyMMdd"));
    case Kind::Time:
        return QTime(i % 24, i % 60).toString(QStringLiteral("hhmm"));
    case Kind::Now:
        return QStringLiteral("x");
    }
    return QString();
}

// The same value through Qt's formatting: toDouble/number for numbers, fromString/toString for
// dates and times.
QString baseline(Kind kind, int digits, const QString &data, const QDateTime &now)
{
    switch (kind) {
    case Kind::Number:
        return QString::number(data.toDouble(), 'f', digits);
    case Kind::Date:
        return QDate::fromString(data, QStringLiteral("yyyyMMdd"))
            .toString(QStringLiteral("yyyy/MM/dd"));
    case Kind::Time:
        return QTime::fromString(data, QStringLiteral("hhmm")).toString(QStringLiteral("hh:mm"));
    case Kind::Now:
        return now.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    return QString();
}

bench::Rounds measure(const std::vector<int> &entries, int count, const QDateTime &now)
{
    std::vector<Item> items;
    std::vector<int> entryOf;
    for (int i = 0; i < count; ++i) {
        const int e = entries[size_t(i) % entries.size()];
        const MixEntry &entry = Mix[e];
        items.push_back(
            {QStringLiteral("N"), dataFor(entry.kind, i), QString::fromUtf16(entry.format)});
        entryOf.push_back(e);
    }
    qsizetype sink = 0;
    const bench::Rounds rounds = bench::interleaveTimes(
        [&] {
            for (const Item &item : items)
                sink += ChangeDataFormat(item.cellType, item.data, item.format, now).size();
        },
        [&] {
            for (size_t i = 0; i < items.size(); ++i) {
                const MixEntry &entry = Mix[entryOf[i]];
                sink += baseline(entry.kind, entry.digits, items[i].data, now).size();
            }
        });
    if (sink == 0)
        std::puts("(nothing formatted)");
    return rounds;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = 20000;
    const QDateTime now(QDate(2026, 12, 12), QTime(13, 27, 45));
    std::vector<int> all, numbers, dates;
    for (int e = 0; e < int(std::size(Mix)); ++e) {
        all.push_back(e);
        (Mix[e].kind == Kind::Number ? numbers : dates).push_back(e);
    }
    std::printf("ChangeDataFormat against Qt's number and date-time formatting, %d items each\n",
                count);
    const bench::Rounds mix = measure(all, count, now);
    bench::printComparison("mix of pictures", "baseline", "ms", mix);
    bench::printComparison("number pictures", "baseline", "ms", measure(numbers, count, now));
    bench::printComparison("date and time pictures", "baseline", "ms", measure(dates, count, now));
    bench::printRatioLine(mix.medianRatio());
    return 0;
}
