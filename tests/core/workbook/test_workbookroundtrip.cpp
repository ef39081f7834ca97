// The way there and back: a workbook imported, a record filled through the input cycle on the
// imported screen, written into a copy of the workbook and read back from that copy.
#include "checksheetbook.h"
#include "core/entry/entrydocument.h"
#include "core/input/cellinput.h"
#include "core/model/entrymodel.h"
#include "core/model/session.h"
#include "core/package/screenloader.h"
#include "core/records/recordstore.h"
#include "core/records/sqlitedatabase.h"
#include "core/workbook/cellref.h"
#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookreader.h"
#include "core/workbook/workbookwriteback.h"
#include "core/workbook/xlsxarchive.h"
#include "support/fakescreen.h"
#include "support/qstringprinter.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Each test gets a fresh temporary folder holding the imported inspection workbook, a database
// file beside it, and an entry document showing screen S01 of group G900.
class WorkbookRoundTripTest : public ::testing::Test
{
protected:
    // Order matters here: the model state is set before loadScreenDefinition reads the screen, and
    // the records table is created before runOnLoad runs the screen's on-load lines.
    void SetUp() override
    {
        bookPath = dir.filePath(u"inspection.xlsx"_s);
        package = test::importInspectionBook(dir.path(), bookPath);
        model.state().DocID = package.documentId;
        model.state().GrpID = u"G900"_s;
        model.state().ScrnID = u"S01"_s;
        model.state().extSDpath = dir.path() + u'/';
        port.watch(model);
        loadScreenDefinition(model, dir.path(), u"G900"_s);
        document.records().createTable();
        document.runOnLoad();
    }

    // GetCellInfoTemp leaves its result in session.CellInfoTemp; a failed lookup marks the test
    // failed but still returns whatever place that field holds.
    CellPlace place(const QString &address)
    {
        EXPECT_TRUE(model.GetCellInfoTemp(address, kNoTag)) << address.toStdString();
        return {session.CellInfoTemp.Row, session.CellInfoTemp.Column};
    }

    // Fills a cell as a user would: enter edit mode with an empty text, then commit the given
    // text, so the input cycle's conversions and follow-up calculations run.
    void type(const QString &address, const QString &text)
    {
        input.enterEdit(place(address), QString());
        input.commitEdit(place(address), text);
    }

    // Reads the stored data straight from the grid, as the input cycle left it.
    QString data(const QString &address)
    {
        const CellPlace at = place(address);
        return model.grid().at(at.row, at.column).Data;
    }

    // Declaration order is construction order: dir exists before bookPath and db use its paths,
    // and session, db and port exist before document takes them; model and input refer into
    // document.
    QTemporaryDir dir;
    QString bookPath;
    ImportedPackage package;
    SqliteDatabase db{dir.filePath(u"vm.db"_s)};
    Session session;
    test::FakeScreen port;
    EntryDocument document{session, db, port};
    EntryModel &model = document.model();
    CellInput &input = document.input();
};

TEST_F(WorkbookRoundTripTest, ARecordFilledOnTheScreenLandsInACopyOfTheWorkbook)
{
    // B3 and D3 take plain digits; the copy must hold a date serial and a fraction of a day, e.g.
    // 09:30 is 570 of 1440 minutes, 0.395833...
    type(u"@B2"_s, u"P-100"_s);
    type(u"@D2"_s, u"12"_s);
    type(u"@B3"_s, u"20250131"_s);
    type(u"@D3"_s, u"0930"_s);
    type(u"@B4"_s, u"25.01"_s);
    type(u"@B5"_s, u"24.99"_s);
    type(u"@B6"_s, u"25"_s);
    // The list cell is filled by picking an item, not by typing.
    input.enterList(place(u"@B11"_s));
    input.pickListItem(place(u"@B11"_s), u"不合格"_s);
    // Angle brackets and an ampersand check that text survives being written into the sheet's XML.
    type(u"@B12"_s, u"<打痕> & 傷"_s);
    EXPECT_TRUE(port.errors.isEmpty()) << port.errors.join(u'\n').toStdString();
    // The calculations ran as the workbook's would: an exact average, the sum, the range.
    EXPECT_EQ(data(u"@B7"_s).toDouble(), 25.0);
    EXPECT_NEAR(data(u"@B8"_s).toDouble(), 75.0, 1e-9);
    EXPECT_NEAR(data(u"@B9"_s).toDouble(), 0.02, 1e-9);
    EXPECT_EQ(data(u"@B10"_s), u"合格"_s);

    // The record key joins the values typed into B2 and D2 with a semicolon.
    const QString key = u"P-100;12"_s;
    WorkbookValues values =
        readWorkbookValues(db.path(), package.documentId, package.documentVersion, key);
    addKeyValues(package.links, key, values);
    const QString copyPath = dir.filePath(u"record.xlsx"_s);
    // The count 9 matches the nine cells filled above; B5 is written but not among the checked
    // cases.
    EXPECT_EQ(writeRecordIntoWorkbook(bookPath, package.links, values, copyPath), 9);

    const Workbook copy = readWorkbookFile(copyPath);
    const Sheet &sheet = copy.sheets[0];
    struct Case {
        QString cell;
        SheetCell::Kind kind;
        QString value;
    };
    // Each case checks kind and value, and that the copy keeps the original cell's style.
    const Case cases[] = {
        {u"B2"_s, SheetCell::Kind::Text, u"P-100"_s},
        {u"D2"_s, SheetCell::Kind::Number, u"12"_s},
        {u"B3"_s, SheetCell::Kind::Number, u"45688"_s}, // 2025-01-31 as a date serial
        {u"D3"_s, SheetCell::Kind::Number, u"0.395833333333333"_s},
        {u"B4"_s, SheetCell::Kind::Number, u"25.01"_s},
        {u"B6"_s, SheetCell::Kind::Number, u"25"_s},
        {u"B11"_s, SheetCell::Kind::Text, u"不合格"_s},
        {u"B12"_s, SheetCell::Kind::Text, u"<打痕> & 傷"_s},
    };
    const Workbook original = readWorkbookFile(bookPath);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell.toStdString());
        const SheetCell *cell = sheet.cell(*parseCellRef(c.cell));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->kind, c.kind);
        EXPECT_EQ(cell->value, c.value);
        EXPECT_EQ(cell->style, original.sheets[0].cell(*parseCellRef(c.cell))->style);
    }
    // Formulas stay for the workbook to recalculate.
    EXPECT_EQ(sheet.cell(*parseCellRef(u"B7"_s))->formula, u"AVERAGE(B4:B6)"_s);
    // The list's data validation must be carried over, compared here by count.
    EXPECT_EQ(sheet.validations.size(), original.sheets[0].validations.size());

    // Only the first sheet changed (this workbook asks for recalculation on opening already);
    // every other part is byte for byte the same.
    XlsxArchive before(bookPath);
    XlsxArchive after(copyPath);
    EXPECT_EQ(before.names(), after.names());
    for (const QString &name : before.names()) {
        SCOPED_TRACE(name.toStdString());
        // True exactly when a part differs and that part is the first worksheet, so every other
        // part must match byte for byte.
        EXPECT_EQ(before.read(name) != after.read(name), name == u"xl/worksheets/sheet1.xml"_s);
    }
    // The flag comes from the original workbook.xml, which the check above holds unchanged.
    EXPECT_TRUE(
        QString::fromUtf8(after.read(u"xl/workbook.xml"_s)).contains(u"fullCalcOnLoad=\"1\""_s));
}

TEST_F(WorkbookRoundTripTest, TheCopyNeverReplacesTheWorkbookItself)
{
    // Naming the workbook itself as the copy throws Error, even with no values to write.
    EXPECT_THROW(writeRecordIntoWorkbook(bookPath, package.links, {}, bookPath), Error);
}

} // namespace
