#pragma once

#include "core/model/cellkind.h"
#include "core/model/cellplace.h"
#include "core/screen/colorpair.h"

#include <QString>

#include <vector>

namespace velmora {

class CellGrid;
struct TCellAttr;

// Where a cell's control goes next and which colours it shows: the rules the entry screen's
// input handlers apply, kept apart from the widgets.

// The first cell in scan order whose TagID is `tagId` (a cell may name itself); false when none.
bool findCellByTag(const CellGrid &grid, int tagId, CellPlace *place);

// The other cells of a radio group: every cell of `kind` whose CheckBoxGroupID is `groupId`, in
// scan order, leaving out the cell at `self`.
std::vector<CellPlace> groupMembers(const CellGrid &grid, CellKind kind, const QString &groupId,
                                    CellPlace self);

ColorPair normalColors(const TCellAttr &cell);
// The focused pair when its two texts differ, else the normal pair.
ColorPair focusedColors(const TCellAttr &cell);
// The entered pair when its two texts differ, else the normal pair.
ColorPair enteredColors(const TCellAttr &cell);
// A cell showing its value: the entered pair (as enteredColors) when it holds one, else normal.
ColorPair valueColors(const TCellAttr &cell);
// An edit being left: normal when empty, else out of range 1 or 2 by cmdID 3 or 4, else entered.
ColorPair editExitColors(const TCellAttr &cell, bool empty);
// A check box or toggle button: the entered pair as written when marked (checked, on), else the
// normal pair. A check box shows only the background.
ColorPair choiceColors(const TCellAttr &cell, bool marked);
// A list being left: normal with no selection or an entered pair of equal texts, else out of
// range 1 or 2 by cmdID 3 or 4, else the entered pair.
ColorPair listExitColors(const TCellAttr &cell, bool selected);

} // namespace velmora
