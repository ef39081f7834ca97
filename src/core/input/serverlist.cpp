#include "core/input/serverlist.h"

#include "core/common/delimitedlist.h"
#include "core/exchange/serverlink.h"

namespace velmora {
namespace {

const QString kSeparator = QStringLiteral("\",\"");

} // namespace

bool isServerListSource(const QString &params)
{
    return params.contains(QStringLiteral("php:")) || params.contains(QStringLiteral("PHP:"));
}

ServerListFill ShowListByCellType(const ServerLink &link, const QString &params)
{
    // The key starts two characters after the first ":" (past the opening quote) and ends at
    // the first quote-comma-quote; the script name is the rest without quotes.
    const qsizetype colon = params.indexOf(u':');
    const qsizetype separator = params.indexOf(kSeparator);
    const qsizetype keyStart = colon + 2;
    const QString key =
        separator >= keyStart ? params.mid(keyStart, separator - keyStart) : QString();
    QString script = separator >= 0 ? params.mid(separator + 2) : QString();
    script.remove(u'"');

    ServerListFill fill;
    const QString answer =
        da_execPHP(link, QStringLiteral("read"), key, script, QString(), false).payload();
    if (answer.isEmpty())
        return fill;
    QStringList entries;
    for (const QString &piece : splitDelimited(answer, u'~', u'\t')) {
        if (piece == u"N")
            fill.found = false;
        else
            entries << piece;
    }
    fill.entries = entries;
    return fill;
}

} // namespace velmora
