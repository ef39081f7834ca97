// An inspection workbook made with libxlsxwriter becomes a package that the checker passes and
// that the screen loader reads into cells of the right kind, look, place and focus order.
#include "checksheetbook.h"
#include "core/check/packagecheck.h"
#include "core/model/entrymodel.h"
#include "core/model/session.h"
#include "core/package/screenloader.h"
#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookreader.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Each test gets a fresh temporary folder with the inspection workbook already made and imported
// into G900 there.
class WorkbookImportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bookPath = dir.filePath(u"inspection.xlsx"_s);
        package = test::importInspectionBook(dir.path(), bookPath);
    }

    // The screen as the terminal loads it.
    void load(const QString &screen)
    {
        // The group and screen go into the model state first, since loadScreenDefinition is given
        // only the model, the folder and the group.
        model.state().GrpID = u"G900"_s;
        model.state().ScrnID = screen;
        loadScreenDefinition(model, dir.path(), u"G900"_s);
    }

    // GetCellInfoTemp leaves the found row and column in session.CellInfoTemp, which is readable
    // here because the model was built on this same session.
    const TCellAttr &cell(const QString &address)
    {
        EXPECT_TRUE(model.GetCellInfoTemp(address, kNoTag)) << address.toStdString();
        return model.grid().at(session.CellInfoTemp.Row, session.CellInfoTemp.Column);
    }

    QStringList findingTexts() const
    {
        QStringList texts;
        for (const ImportFinding &finding : package.findings)
            texts << finding.text();
        return texts;
    }

    QTemporaryDir dir;
    QString bookPath;
    ImportedPackage package;
    // Declared before model, so it exists when model is constructed with it.
    Session session;
    EntryModel model{session};
};

TEST_F(WorkbookImportTest, PackageChecksCleanAndNamesTheDocument)
{
    // Every finding of the package checker is reported as its own failure, so a clean package
    // means none at all.
    const check::Findings findings = check::checkPackage(dir.filePath(u"G900"_s));
    for (const check::Finding &finding : findings)
        ADD_FAILURE() << check::findingText(finding).toStdString();
    EXPECT_EQ(package.documentId, u"KS-9001"_s);
    EXPECT_EQ(package.documentName, u"ブラケット検査"_s);
    EXPECT_EQ(package.screens, 2);
    load(u"S01"_s);
    EXPECT_EQ(model.state().docOrt, ScreenOrientation::Landscape);
    // The start address is the first input cell in reading order, B2.
    EXPECT_EQ(model.state().StartAddress, u"@B2"_s);
    load(u"S02"_s);
    EXPECT_EQ(model.state().docOrt, ScreenOrientation::Portrait);
    // Portrait screens are expected to be 800 pixels wide.
    EXPECT_EQ(model.state().FOWidth, 800);
}

TEST_F(WorkbookImportTest, InputCellsTakeTheirKindFromTheDataValidation)
{
    load(u"S01"_s);
    struct Case {
        QString address, type, format, lower, lowerCheck, upper, upperCheck;
        int maxLength;
        QString params;
    };
    // Empty strings mean the field must stay empty; B11's maximum length is 0 because a list gives
    // choices rather than typed text, and B12 takes its 20 from the length validation.
    const Case cases[] = {
        {u"@B2"_s, u"J"_s, {}, {}, {}, {}, {}, 64},
        {u"@D2"_s, u"N"_s, {}, u"1"_s, u"<="_s, u"9999"_s, u">="_s, 15},
        {u"@B3"_s, u"D"_s, uR"~("D","yyyy/mm/dd")~"_s, u"20200101"_s, u"<="_s, u"20301231"_s,
         u">="_s, 8},
        {u"@D3"_s, u"T"_s, uR"~("T","h:nn")~"_s, u"600"_s, u"<="_s, u"2200"_s, u">="_s, 4},
        {u"@B4"_s, u"N"_s, uR"~("N","0.00","2","R")~"_s, u"24.95"_s, u"<="_s, u"25.05"_s, u">="_s,
         15},
        {u"@B6"_s, u"N"_s, uR"~("N","0.00","2","R")~"_s, u"0"_s, u"<="_s, {}, {}, 15},
        {u"@B11"_s, u"L"_s, {}, {}, {}, {}, {}, 0, uR"~("合格","不合格","保留")~"_s},
        {u"@B12"_s, u"J"_s, {}, {}, {}, {}, {}, 20},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const TCellAttr &input = cell(c.address);
        EXPECT_EQ(input.CellType, c.type);
        EXPECT_EQ(input.Format, c.format);
        EXPECT_EQ(input.Data1Lower, c.lower);
        EXPECT_EQ(input.Data1LowerCheck, c.lowerCheck);
        EXPECT_EQ(input.Data1Upper, c.upper);
        EXPECT_EQ(input.Data1UpperCheck, c.upperCheck);
        EXPECT_EQ(input.InputMaxLength, c.maxLength);
        EXPECT_EQ(input.Params, c.params);
        // A range check is expected in onClick exactly when some bound check is set, so B2, B11
        // and B12 must have none.
        EXPECT_EQ(input.onClick.contains(u"checkdatarange(\"" + c.address),
                  !c.lowerCheck.isEmpty() || !c.upperCheck.isEmpty());
    }
    EXPECT_TRUE(cell(u"@B4"_s).onClick.contains(u"規格 25.00±0.05 を外れています"_s));
    // The description joins the label to the left of the cell with the cell's own address.
    EXPECT_EQ(cell(u"@B2"_s).Desc, u"品番 (B2)"_s);
}

TEST_F(WorkbookImportTest, FormulasBecomeCalculationLinesThatInputsRerun)
{
    load(u"S01"_s);
    EXPECT_EQ(cell(u"@B7"_s).CellType, u"A"_s);
    // Average and sum take a group id starting with G, not a translated expression, while the
    // range on B9 becomes a calc of a round expression.
    EXPECT_TRUE(cell(u"@B7"_s).onClick.startsWith(u"average(\"@B7\",\"G"_s))
        << cell(u"@B7"_s).onClick.toStdString();
    EXPECT_TRUE(cell(u"@B8"_s).onClick.startsWith(u"sum(\"@B8\",\"G"_s));
    EXPECT_TRUE(cell(u"@B9"_s).onClick.startsWith(u"calc(\"@B9\",\"round("_s));
    EXPECT_TRUE(cell(u"@B10"_s).onClick.contains(u"'合格'"_s));
    EXPECT_EQ(cell(u"@B7"_s).Format, uR"~("N","0.000","3","R")~"_s);
    EXPECT_EQ(cell(u"@B10"_s).Format, QString()); // a text result takes no number format
    // Each measurement re-runs its average, sum and range, and the judgement after the average.
    EXPECT_TRUE(cell(u"@B4"_s).onClick.startsWith(
        u"docalc(\"onEnter.F1_B7,onEnter.F1_B8,onEnter.F1_B9,onEnter.F1_B10\")"_s))
        << cell(u"@B4"_s).onClick.toStdString();
    // The measurement's group id is the one that the average and sum lines refer to.
    EXPECT_TRUE(cell(u"@B4"_s).CheckBoxGroupID.contains(u"G00"_s));
}

TEST_F(WorkbookImportTest, UnsupportedFormulasAreReportedAndKeepTheirLastValue)
{
    const QStringList findings = findingTexts();
    const auto reported = [&](const QString &prefix) {
        return std::any_of(findings.begin(), findings.end(),
                           [&](const QString &text) { return text.startsWith(prefix); });
    };
    // Each finding starts with sheet!cell and the formula, so a prefix match is enough to find the
    // two unsupported formulas.
    EXPECT_TRUE(reported(u"検査記録!B13: 式 =VLOOKUP("_s)) << findings.join(u'\n').toStdString();
    EXPECT_TRUE(reported(u"検査記録!B14: 式 =測定!B1*2 は変換できません: 他のシート"_s));
    load(u"S01"_s);
    // B13 is turned into a label rather than an input or calculation cell, so it cannot be found
    // by address.
    EXPECT_FALSE(model.GetCellInfoTemp(u"@B13"_s, kNoTag)); // a label has no address
    bool shown = false;
    model.grid().forEachCell(
        [&](const TCellAttr &label) { shown = shown || label.DataDefault == u"42"_s; });
    EXPECT_TRUE(shown);
}

TEST_F(WorkbookImportTest, CellsLieWhereTheWorkbookPutsThemScaledToTheDisplay)
{
    load(u"S01"_s);
    // Landscape 1280 × 800 less the top bar and the keypad; the sheet is columns A..E, rows 1..14.
    double left[6] = {0};
    // Running sums of the column pixels give edges 0, 89, 206, 323, 398 and 501.
    for (int c = 0; c < 5; ++c)
        left[c + 1] = left[c] + test::columnPixelsOf(test::kInspectionColumns[c]);
    const double top[] = {0, 40, 60, 80, 100, 120};
    const double sheetHeight = 40 + 13 * 20;
    // The sheet is 40 + 13 × 20 = 300 pixels high; fit is min(1264 / 501 ≈ 2.52, 573 / 300 = 1.91)
    // = 1.91, so the height limits the scale.
    const double fit = std::min((1280 - 16) / left[5], (800 - 41 - 170 - 16) / sheetHeight);
    // The second term, min(2.52, 28 / 20 = 1.4), is 1.4, so scale stays 1.91; it would win only if
    // fitting the height gave a smaller scale than 1.4.
    const double scale = std::max(fit, std::min((1280 - 16) / left[5], 28.0 / 20));
    struct Case {
        QString address;
        int column, row, columns, rows;
    };
    const Case cases[] = {{u"@B2"_s, 1, 1, 1, 1},
                          {u"@D2"_s, 3, 1, 1, 1},
                          {u"@D3"_s, 3, 2, 1, 1},
                          {u"@B5"_s, 1, 4, 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address.toStdString());
        const TCellAttr &placed = cell(c.address);
        // Positions carry an 8-pixel offset, and one pixel of tolerance absorbs rounding.
        EXPECT_NEAR(placed.X, 8 + left[c.column] * scale, 1);
        EXPECT_NEAR(placed.Y, 8 + top[c.row] * scale, 1);
        EXPECT_NEAR(placed.Width, (left[c.column + c.columns] - left[c.column]) * scale, 1);
        EXPECT_NEAR(placed.Height, (top[c.row + c.rows] - top[c.row]) * scale, 1);
    }
    // The merged title spans A1:E1, with its look.
    const TCellAttr *title = nullptr;
    model.grid().forEachCell([&](const TCellAttr &c) {
        if (c.DataDefault == u"外観・寸法検査記録"_s)
            title = &c;
    });
    ASSERT_NE(title, nullptr);
    EXPECT_NEAR(title->Width, left[5] * scale, 1);
    EXPECT_NEAR(title->Height, 40 * scale, 1);
    EXPECT_EQ(title->Color, u"#1F4E78"_s);
    EXPECT_EQ(title->FontColor, u"#FFFFFF"_s);
    EXPECT_EQ(title->TextArrangeHorizontal, u"C"_s);
    EXPECT_EQ(title->TextArrangeVertical, u"C"_s);
    EXPECT_EQ(title->RulerType, u"F"_s);
    // 16 × 1.91 ≈ 30.6 rounds to 31, and the expected size adds 6, giving 37.
    EXPECT_EQ(title->FontSize, int(std::lround(16 * scale)) + 6);
    // Ruler type F stands for the title's thin border on every side and 8 for a bottom border
    // alone.
    EXPECT_EQ(cell(u"@B4"_s).RulerType, u"8"_s); // a bottom border only
}

TEST_F(WorkbookImportTest, APictureIsCopiedIntoThePackageAndDrawnWhereItLies)
{
    QFile copied(dir.filePath(u"G900/img/picture1.png"_s));
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    EXPECT_EQ(copied.readAll(), test::onePixelPng());
    load(u"S01"_s);
    const TCellAttr &picture = cell(u"@PICTURE1"_s);
    // The image path inside the drawing command uses backslashes.
    EXPECT_EQ(picture.onLoad, uR"~(drawimage("@PICTURE1","sd","G900\img\picture1.png"))~"_s);
    // The picture's X and Y must equal those of input cells in column D and row 5, matching the
    // anchor at D5.
    EXPECT_EQ(picture.X, cell(u"@D2"_s).X); // column D
    EXPECT_EQ(picture.Y, cell(u"@B5"_s).Y); // row 5
}

TEST_F(WorkbookImportTest, FocusRunsInReadingOrderAndOnToTheNextSheet)
{
    load(u"S01"_s);
    const QStringList order = {u"@B2"_s, u"@D2"_s, u"@B3"_s,  u"@D3"_s, u"@B4"_s,
                               u"@B5"_s, u"@B6"_s, u"@B11"_s, u"@B12"_s};
    // Each input must point to the next one in reading order, row by row and left to right within
    // a row, by both tag id and address.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) {
        SCOPED_TRACE(order[i].toStdString());
        EXPECT_EQ(cell(order[i]).TagIDNextPos, cell(order[i + 1]).TagID);
        EXPECT_EQ(cell(order[i]).AddressNextPos, order[i + 1]);
    }
    // The last input of the first sheet ends by changing to the second screen.
    EXPECT_TRUE(cell(u"@B12"_s).onClick.endsWith(u"changescreen(\"S02\")"_s));
    EXPECT_TRUE(cell(u"@B2"_s).onClick.contains(u"read()"_s)); // a key cell reads the record back
    load(u"S02"_s);
    // The key cells of the first sheet are carried onto the second as hidden copies.
    EXPECT_EQ(cell(u"@B2"_s).CellType, u"A"_s);
    // The temperature input B1 on the second sheet is addressed with the S2_ prefix.
    EXPECT_TRUE(cell(u"@S2_B1"_s).CellType == u"N"_s);
}

} // namespace
