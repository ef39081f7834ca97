/*
 * Copies the text and replaces each line feed with the two-character backslash-n marker.
 */
#include "core/format/changelfcode.h"

namespace velmora {

QString ChangeLFCode(const QString &text)
{
    QString result = text;
    result.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return result;
}

} // namespace velmora
