#pragma once

#include <QString>

namespace velmora {

// What a cell is, from its type letter: the letter decides the control the screen makes for it and
// the way it is entered. Read once when a definition line is read (TCellAttr::setCellType).
enum class CellKind {
    None,      // empty letter: no cell here
    Number,    // "N"
    Keyed,     // "K": keys from the cell's Params
    Time,      // "T"
    Date,      // "D"
    Code,      // "C": pages of letters and digits
    FreeText,  // "J": Japanese free text
    Plain,     // "M"
    OtherEdit, // any other letter: an edit like "M" that the range check refuses
    Picture,   // "A": a panel that commands and stored records fill
    Caption,   // "S": a fixed caption
    Button,    // "B"
    Toggle,    // "G"
    CheckBox,  // "X"
    List,      // "L"
};

CellKind cellKindOf(const QString &letter);

// Cells whose control is an edit box.
bool isEditKind(CellKind kind);
// Cells the range check accepts: "N", "K", "T", "D", "A" and "M".
bool isRangeCheckable(CellKind kind);

} // namespace velmora
