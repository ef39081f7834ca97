/*
 * Applies the entry screen's rules to a grid's cells and definitions. Tag and group lookups go
 * through the grid's index, which is rebuilt if the definitions changed. The colour functions only
 * pick between a cell's normal, focused, entered and out-of-range pairs. An entered or focused
 * pair whose two texts are equal counts as unset.
 */
#include "core/model/cellrules.h"

#include "core/model/cellgrid.h"

namespace velmora {

bool findCellByTag(const CellGrid &grid, int tagId, CellPlace *place)
{
    // index() rebuilds the lists first if the definitions changed, so the tag list reflects the
    // current cells.
    const std::vector<CellPlace> &tagged = grid.index().byTag(tagId);
    if (tagged.empty())
        return false;
    *place = tagged.front();
    return true;
}

std::vector<CellPlace> groupMembers(const CellGrid &grid, CellKind kind, const QString &groupId,
                                    CellPlace self)
{
    std::vector<CellPlace> members;
    // Only cells with a group ID are visited, not the whole grid.
    for (const CellPlace place : grid.index().grouped()) {
        const TCellAttr &cell = grid.at(place.row, place.column);
        // The kind is compared too, so a check box and a toggle that share an ID belong to
        // separate groups.
        if (place != self && cell.Kind == kind && cell.CheckBoxGroupID == groupId)
            members.push_back(place);
    }
    return members;
}

ColorPair normalColors(const TCellAttr &cell)
{
    return {cell.Color, cell.FontColor};
}

ColorPair focusedColors(const TCellAttr &cell)
{
    // Equal texts, both empty included, mean no focused pair was set.
    if (cell.ColorFocused == cell.FontColorFocused)
        return normalColors(cell);
    return {cell.ColorFocused, cell.FontColorFocused};
}

ColorPair enteredColors(const TCellAttr &cell)
{
    if (cell.ColorEntered == cell.FontColorEntered)
        return normalColors(cell);
    return {cell.ColorEntered, cell.FontColorEntered};
}

namespace {

ColorPair outOfRangeOr(const TCellAttr &cell, const ColorPair &otherwise)
{
    // cmdID 3 chooses the first out-of-range pair and 4 the second; any other value keeps the
    // fallback.
    if (cell.cmdID == ENTRY_OUT_OF_RANGE_ACCEPTED)
        return {cell.ColorOutRange1, cell.FontColorOutRange1};
    if (cell.cmdID == ENTRY_OUT_OF_RANGE_APPROVED)
        return {cell.ColorOutRange2, cell.FontColorOutRange2};
    return otherwise;
}

} // namespace

ColorPair editExitColors(const TCellAttr &cell, bool empty)
{
    // An emptied edit shows the normal pair even when cmdID still marks it out of range.
    if (empty)
        return normalColors(cell);
    return outOfRangeOr(cell, enteredColors(cell));
}

ColorPair valueColors(const TCellAttr &cell)
{
    return cell.Data.isEmpty() ? normalColors(cell) : enteredColors(cell);
}

ColorPair choiceColors(const TCellAttr &cell, bool marked)
{
    // Unlike enteredColors, the entered pair is used even when its two texts are equal.
    if (marked)
        return {cell.ColorEntered, cell.FontColorEntered};
    return normalColors(cell);
}

ColorPair listExitColors(const TCellAttr &cell, bool selected)
{
    // Unlike editExitColors, an entered pair of equal texts here also suppresses the out-of-range
    // colours.
    if (!selected || cell.ColorEntered == cell.FontColorEntered)
        return normalColors(cell);
    return outOfRangeOr(cell, {cell.ColorEntered, cell.FontColorEntered});
}

} // namespace velmora
