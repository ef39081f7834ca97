#pragma once

#include "core/package/screenheader.h"

namespace velmora {

class EntryModel;

// What the screen builder learns from a screen's definition before it makes controls.
struct ScreenLayout {
    bool headerFound = false;
    bool portrait = false;     // header column 13 is "P"
    QString headerBorderColor; // border colour of "H" rows
    QString dataBorderColor;   // border colour of the other rows
    int headerHeight = 0;      // bottom of the lowest "H" cell
    int scrollRange = 0;       // bottom of the lowest "D" cell
};

// Reads the screen's header line and cell definitions from a group folder into the model:
// header values into the form state (DocVer, FOWidth/FOHeight by orientation, StartAddress,
// keypad at start, docOrt, inpPos, ScrnID), every definition line of the screen into the grid, and
// the header height and scroll range from the cells in scan order. When no header line matches,
// the state keeps its values. Throws velmora::Error naming file, line and field, and when the
// group's folder or files lead out of the package folder.
ScreenLayout loadScreenDefinition(EntryModel &model, const QString &packageFolder,
                                  const QString &groupId);

} // namespace velmora
