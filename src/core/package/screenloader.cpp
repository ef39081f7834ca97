/*
 * Loads one screen of a group into the model. The header.txt line for state.ScrnID fills the form
 * state and the layout, then the cells of data.txt for that screen go into the grid, and a pass
 * over the grid measures the header height and the scroll range.
 */
#include "core/package/screenloader.h"

#include "core/model/entrymodel.h"
#include "core/package/celldefinition.h"
#include "core/package/packagefolder.h"

namespace velmora {

ScreenLayout loadScreenDefinition(EntryModel &model, const QString &packageFolder,
                                  const QString &groupId)
{
    EntryFormState &state = model.state();
    ScreenLayout layout;
    const HeaderFile headerFile =
        HeaderFile::read(groupFilePath(packageFolder, groupId, QStringLiteral("header.txt")));
    // For an empty ScrnID this takes the first line, and writing its ScreenID back makes the cell
    // load below read that screen.
    if (const HeaderLine *line = headerFile.lineForScreen(state.ScrnID)) {
        const ScreenHeader header = ScreenHeader::fromLine(*line);
        layout.headerFound = true;
        layout.portrait = header.docOrt == ScreenOrientation::Portrait;
        state.DocVer = header.DocVer;
        // A portrait form swaps the columns: FormLong 800 and FormShort 600 with "P" give a width
        // of 600 and a height of 800.
        state.FOWidth = layout.portrait ? header.formShort : header.formLong;
        state.FOHeight = layout.portrait ? header.formLong : header.formShort;
        state.StartAddress = header.StartAddress;
        state.keyPadAtStart = header.keyPadAtStart;
        state.docOrt = header.docOrt;
        state.inpPos = header.inpPos;
        state.ScrnID = header.ScreenID;
        layout.headerBorderColor = header.headerBorderColor;
        layout.dataBorderColor = header.borderColor;
    }
    const DefinitionFile data =
        DefinitionFile::read(groupFilePath(packageFolder, groupId, QStringLiteral("data.txt")));
    loadScreenCells(data, state.ScrnID, model.grid());
    model.grid().forEachCell([&](const TCellAttr &cell) {
        // Rows of any other type count toward neither height.
        const int bottom = cell.Y + cell.Height;
        if (cell.RowType == u"H")
            layout.headerHeight = std::max(layout.headerHeight, bottom);
        else if (cell.RowType == u"D")
            layout.scrollRange = std::max(layout.scrollRange, bottom);
    });
    return layout;
}

} // namespace velmora
