/*
 * Turns a cell's type letter into a CellKind and answers two questions about a kind: whether its
 * control is an edit, and whether the range check takes it. Callers read the kind once through
 * setCellType and then use these predicates instead of comparing letters.
 */
#include "core/model/cellkind.h"

namespace velmora {

CellKind cellKindOf(const QString &letter)
{
    if (letter.isEmpty())
        return CellKind::None;
    // Text longer than one letter counts as an edit (OtherEdit), not as "no cell"; only the empty
    // text gives None.
    if (letter.size() != 1)
        return CellKind::OtherEdit;
    // The match is case-sensitive: a lower-case "n" falls through to OtherEdit, not Number.
    switch (letter.front().unicode()) {
    case u'N':
        return CellKind::Number;
    case u'K':
        return CellKind::Keyed;
    case u'T':
        return CellKind::Time;
    case u'D':
        return CellKind::Date;
    case u'C':
        return CellKind::Code;
    case u'J':
        return CellKind::FreeText;
    case u'M':
        return CellKind::Plain;
    case u'A':
        return CellKind::Picture;
    case u'S':
        return CellKind::Caption;
    case u'B':
        return CellKind::Button;
    case u'G':
        return CellKind::Toggle;
    case u'X':
        return CellKind::CheckBox;
    case u'L':
        return CellKind::List;
    default:
        return CellKind::OtherEdit;
    }
}

bool isEditKind(CellKind kind)
{
    // None, Picture, Caption, Button, Toggle, CheckBox and List are the kinds left out.
    switch (kind) {
    case CellKind::Number:
    case CellKind::Keyed:
    case CellKind::Time:
    case CellKind::Date:
    case CellKind::Code:
    case CellKind::FreeText:
    case CellKind::Plain:
    case CellKind::OtherEdit:
        return true;
    default:
        return false;
    }
}

bool isRangeCheckable(CellKind kind)
{
    // Code, FreeText and OtherEdit are edits but are refused here. Picture is not an edit but is
    // accepted.
    switch (kind) {
    case CellKind::Number:
    case CellKind::Keyed:
    case CellKind::Time:
    case CellKind::Date:
    case CellKind::Picture:
    case CellKind::Plain:
        return true;
    default:
        return false;
    }
}

} // namespace velmora
