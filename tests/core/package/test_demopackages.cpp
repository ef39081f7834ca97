// The bundled demo packages are what the terminal shows first: every screen must load cleanly.
#include "core/input/keyfaces.h"
#include "core/model/cellgrid.h"
#include "core/package/celldefinition.h"
#include "core/package/screenheader.h"
#include "support/testpaths.h"

#include <QDir>
#include <QSet>

#include <algorithm>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

TEST(DemoPackages, EveryScreenLoadsAndEveryCellTypeIsShown)
{
    // Each subfolder of the demo root is one group with its own header.txt and data.txt; fewer
    // than two groups fails at once.
    const QDir root(test::sourcePath(u"demo/VelmoraDataV4"_s));
    const QStringList groups = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_GE(groups.size(), 2);
    QSet<QString> types;
    std::set<ScreenOrientation> orientations;
    for (const QString &group : groups) {
        const HeaderFile header = HeaderFile::read(root.filePath(group + u"/header.txt"_s));
        const DefinitionFile data = DefinitionFile::read(root.filePath(group + u"/data.txt"_s));
        ASSERT_FALSE(header.lines.empty()) << group.toStdString();
        for (const HeaderLine &line : header.lines) {
            const ScreenHeader screen = ScreenHeader::fromLine(line);
            orientations.insert(screen.docOrt);
            CellGrid grid;
            // loadScreenCells returns how many definition lines it placed for this screen; that
            // count is compared after the scan with the number of cells forEachCell visits.
            const int loaded = loadScreenCells(data, screen.ScreenID, grid);
            int scanned = 0;
            grid.forEachCell([&](const TCellAttr &cell) {
                ++scanned;
                types << cell.CellType;
                EXPECT_EQ(cell.DocVer, screen.DocVer);
                if (cell.CellType == u"K") {
                    // A choice cell must offer at least one labelled key.
                    const KeyFaces faces = keyFaces(cell.CellType, cell.Params, 0);
                    EXPECT_TRUE(std::any_of(faces.begin(), faces.end(), [](const KeyFace &f) {
                        return f.enabled && !f.caption.isEmpty();
                    })) << cell.Address.toStdString();
                }
            });
            // Every cell of the data area stays above the keypad, so none is hidden behind it.
            int headerHeight = 0;
            grid.forEachCell([&](const TCellAttr &cell) {
                // The header band is as tall as the lowest bottom edge among cells whose RowType
                // is H, or 0 when the screen has none.
                if (cell.RowType == u"H")
                    headerHeight = std::max(headerHeight, cell.Y + cell.Height);
            });
            const bool portrait = screen.docOrt == ScreenOrientation::Portrait;
            const int formHeight = portrait ? screen.formLong : screen.formShort;
            // Worked example: a portrait form whose long side is 1274, with a header band 60 high,
            // leaves 1274 - 41 - 60 - 250 = 923 for the bottom edge of any data cell; landscape
            // takes its short side and subtracts 170 instead of 250.
            const int visible = formHeight - 41 - headerHeight - (portrait ? 250 : 170);
            grid.forEachCell([&](const TCellAttr &cell) {
                if (cell.RowType != u"H") {
                    EXPECT_LE(cell.Y + cell.Height, visible)
                        << screen.ScreenID.toStdString() << " " << cell.Address.toStdString();
                }
            });
            // No cell hides behind a gap in the scan order.
            EXPECT_EQ(scanned, loaded)
                << group.toStdString() << " " << screen.ScreenID.toStdString();
            // Counts the cells whose address equals the screen's start address, so a start address
            // that is missing and one that is used twice both fail.
            const int start = [&] {
                int found = 0;
                grid.forEachCell(
                    [&](const TCellAttr &c) { found += c.Address == screen.StartAddress; });
                return found;
            }();
            EXPECT_EQ(start, 1) << "start cell of " << screen.ScreenID.toStdString();
        }
    }
    // These fourteen types must each appear somewhere across all groups and screens, not on every
    // screen; both orientations must likewise appear on at least one screen.
    for (const QString &type : {u"N"_s, u"K"_s, u"T"_s, u"D"_s, u"C"_s, u"J"_s, u"M"_s, u"A"_s,
                                u"S"_s, u"B"_s, u"G"_s, u"X"_s, u"L"_s, u"E"_s})
        EXPECT_TRUE(types.contains(type)) << type.toStdString();
    EXPECT_TRUE(orientations.contains(ScreenOrientation::Landscape));
    EXPECT_TRUE(orientations.contains(ScreenOrientation::Portrait));
}

} // namespace
