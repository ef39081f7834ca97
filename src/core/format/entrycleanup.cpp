/*
 * Removes formatting separators by exact, case-sensitive type: date marks for "D", colons for "T",
 * commas for anything else, an empty type included.
 */
#include "core/format/entrycleanup.h"

namespace velmora {

QString cleanUpEntry(const QString &cellType, const QString &text)
{
    QString cleaned = text;
    if (cellType == QLatin1String("D")) {
        for (const char16_t *mark : {u"/", u"年", u"月", u"日"})
            cleaned.remove(QString::fromUtf16(mark));
    } else if (cellType == QLatin1String("T")) {
        cleaned.remove(QLatin1Char(':'));
    } else {
        cleaned.remove(QLatin1Char(','));
    }
    return cleaned;
}

} // namespace velmora
