#pragma once

#include "core/common/notapplicable.h"
#include "core/model/cellkind.h"

#include <QString>

#include <array>

namespace velmora {

// Limits of the cell model. Every table is indexed from 0 up to and including its limit.
inline constexpr int MAX_ROW = 512;
inline constexpr int MAX_COLUMN = 64;
inline constexpr int MAX_CMD = 100;
inline constexpr int MAX_EXTRA_DATA = 256;
inline constexpr int COUNT_OF_KEY = 128;

// The tag that lookups by address pass: it matches no cell.
inline constexpr int kNoTag = -999;

// Kinds of stored entry (ParamId of the record table, cmdID of a cell).
inline constexpr int ENTRY_ORDINARY = 0;
inline constexpr int ENTRY_OUT_OF_RANGE_ACCEPTED = 3;
inline constexpr int ENTRY_OUT_OF_RANGE_APPROVED = 4;
inline constexpr int ENTRY_PICTURE = 7;

// One cell of an entry screen: its definition line and its current value.
struct TCellAttr {
    QString DocID;
    QString DocVer;
    QString ScreenID;
    QString RowType;
    int Row = 0;
    int Column = 0;
    QString PrtType;
    QString CellType;               // the type letter; empty: no cell here
    CellKind Kind = CellKind::None; // what the letter means, set with it by setCellType
    QString Desc;
    QString Address;
    QString AddressNextPos;
    int TagID = -1;
    int TagIDNextPos = -1;
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
    QString TextArrangeHorizontal;
    QString TextArrangeVertical;
    QString TextAngle;
    QString RulerType;
    int FontSize = 0;
    QString Color;
    QString FontColor;
    QString KbdShowFocused;
    QString ColorFocused;
    QString FontColorFocused;
    QString ColorEntered;
    QString FontColorEntered;
    QString ColorOutRange1;
    QString FontColorOutRange1;
    QString ColorOutRange2;
    QString FontColorOutRange2;
    int Margins = 0;
    int InputMaxLength = 0;
    QString Format;
    QString DataDefault;
    QString Data1Lower;
    QString Data1LowerCheck;
    QString Data1Upper;
    QString Data1UpperCheck;
    QString Data2Lower;
    QString Data2LowerCheck;
    QString Data2Upper;
    QString Data2UpperCheck;
    QString DaFieldName;
    QString DaFieldType;
    QString DaGroupID;
    QString onClick;
    QString onLoad;
    QString onClose;
    QString CheckBoxGroupID;
    QString CndInp;
    QString CndCan;
    QString Params;
    QString AutoScroll;
    int cmdID = 0;
    QString cmd;
    QString PhotoID;
    int Cnt = 0;
    QString Data;
    QString DataFormatted;
    QString Person;
    QString RC;
    QString DateInputted;
    QString TimeInputted;
    QString DevID;
    int RowCtrl = -1;

    bool exists() const { return !CellType.isEmpty(); }
    void setCellType(const QString &type)
    {
        CellType = type;
        Kind = cellKindOf(type);
    }
    // Empties the values a cell carries (done when its definition line is loaded).
    void clearValues();
};

// Copy of the identifying fields of one cell, filled by a lookup.
struct TCellInfo {
    QString CurrAddress;
    int TagID = -1;
    QString AddressNextPos;
    int TagIDNextPos = -1;
    int Row = -1;
    int Column = -1;
    QString Data;
    QString CellType;
    int Width = -1;
    int Height = -1;
    QString GroupID;
    int CurrRow = 0; // kept across failed lookups

    // The values after a failed lookup; CurrRow is left alone.
    void resetKeepingCurrRow();
    void copyFrom(const TCellAttr &cell);
};

// One parsed command of a command line.
struct TCmd {
    QString Name;
    QString Param;
    bool Checked = false;
    int No = 0;
};
using TCmdTable = std::array<TCmd, MAX_CMD + 1>;

// One named extra value.
struct TExtraData {
    QString Id;
    QString Value;
    QString CellType;
};

} // namespace velmora
