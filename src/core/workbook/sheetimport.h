#pragma once

// The import of one worksheet into the cells of one screen (used by workbookimport.cpp).

#include "core/model/cellattr.h"
#include "core/workbook/sheetlayout.h"
#include "core/workbook/workbookimport.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace velmora {

struct ScreenCell {
    enum class Role { Label, Panel, Input, Calculated, Picture };
    Role role = Role::Label;
    SheetRef ref;
    TCellAttr attr;
    QString linkKind;         // input cells: how the value goes back
    QString formulaId;        // calculated cells
    QList<SheetRef> reads;    // calculated cells: the cells their formula reads
    QStringList calcCommands; // calculated cells: the commands of their line
};

struct ImportedScreen {
    int index = 0;
    QString screenId;
    QString sheetName;
    bool landscape = false;
    std::vector<ScreenCell> cells; // in reading order
    QList<ImportedPicture> pictures;
    QString firstInputAddress;
    QString lastInputAddress;
};

// Counters shared by the screens of one workbook, so group and extra names stay unique.
struct ImportCounters {
    int groups = 0;
    int pictures = 0;
};

// The screen address of a sheet cell: "@B3" on the first screen, "@S2_B3" on the second, ...
QString screenAddress(int screenIndex, SheetRef ref);

ImportedScreen importSheet(const Workbook &book, int sheetIndex, const ImportOptions &options,
                           ImportCounters &counters, QList<ImportFinding> &findings);

// The display text of a value cell as the workbook shows it: numbers through their format.
QString displayText(const Workbook &book, const SheetCell &cell);

} // namespace velmora
