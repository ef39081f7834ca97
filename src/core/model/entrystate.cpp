/*
 * Maps the header's codes to the entry screen's enums and keypad flag. "L"/"P" and "C"/"K" must
 * match exactly, case included, and anything else gives Unknown; only the keypad setting ignores
 * case.
 */
#include "core/model/entrystate.h"

namespace velmora {

ScreenOrientation screenOrientationOf(const QString &code)
{
    if (code == u"L")
        return ScreenOrientation::Landscape;
    if (code == u"P")
        return ScreenOrientation::Portrait;
    return ScreenOrientation::Unknown;
}

KeyTarget keyTargetOf(const QString &code)
{
    if (code == u"C")
        return KeyTarget::Cell;
    if (code == u"K")
        return KeyTarget::KeyPadBuffer;
    return KeyTarget::Unknown;
}

bool keyPadShownOf(const QString &code)
{
    return code.compare(u"show", Qt::CaseInsensitive) == 0;
}

} // namespace velmora
