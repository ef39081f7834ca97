// velmora-report: a record's sheet is the entry screen with the record's values, pixel for
// pixel; its PDF has a page per screen with the fonts embedded; bad input is named.
#include "core/commands/commandrunner.h"
#include "core/common/error.h"
#include "core/entry/entrydocument.h"
#include "core/format/changedataformat.h"
#include "render/renderterminal.h"
#include "report/recordvalues.h"
#include "report/sheetreport.h"
#include "support/fakescreen.h"
#include "support/terminalfixture.h"
#include "support/testpaths.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// The demo package folder is shared by every test here and passed as the packages option to
// renderRecordSheets.
const QString Packages = sourcePath(u"demo/VelmoraDataV4"_s);

// The demo inspection sheet as a worker filled it: values entered, then the button that
// computes the averages and the judgement pressed. Its picture, and its cells with values as
// the record table holds them.
struct FilledScreen {
    QImage picture;
    // The key BR100A;4211 joins the HINBAN and LOT values entered below. The cells are left empty
    // for fillInspectionSheet to fill.
    RecordValues record{u"KS-1021"_s, u"3.2"_s, u"BR100A;4211"_s, {}, {}};
};

FilledScreen fillInspectionSheet()
{
    TerminalFixture terminal;
    FakeScreen dialogs;
    // The terminal config points at the demo folder; File_Open then opens the terminal database
    // from that config.
    EXPECT_TRUE(terminal.writeConfig(u"MYSUSE=OFF\n"_s, sourcePath(u"demo"_s)));
    File_Open(*terminal.db, terminal.config, terminal.exeFile());
    const PictureDisplayScope display;
    Tvelmora02Frm form(terminal.parts(), &dialogs);
    showEntry(form, terminal.config, u"G001"_s, u"S01"_s);
    const std::pair<QString, QString> values[] = {{u"@HINBAN"_s, u"BR100A"_s},
                                                  {u"@LOT"_s, u"4211"_s},
                                                  {u"@KENSABI"_s, u"20261212"_s},
                                                  {u"@KENSASHA"_s, u"山田 太郎"_s},
                                                  {u"@A1"_s, u"25.012"_s},
                                                  {u"@B1"_s, u"12.488"_s},
                                                  {u"@X1"_s, u"1"_s},
                                                  {u"@A2"_s, u"24.987"_s},
                                                  {u"@B2"_s, u"12.505"_s},
                                                  {u"@A3"_s, u"25.061"_s},
                                                  {u"@J1"_s, u"合格"_s}};
    EntryModel &model = form.model();
    // GetCellInfoTemp finds the address and leaves its row and column in the session's
    // CellInfoTemp. Each value is stored with the formatted text ChangeDataFormat makes from the
    // cell's type and format.
    for (const auto &[address, data] : values) {
        EXPECT_TRUE(model.GetCellInfoTemp(address, kNoTag)) << address.toStdString();
        const TCellInfo info = model.session().CellInfoTemp;
        const TCellAttr &cell = model.grid().at(info.Row, info.Column);
        form.document().setValue({info.Row, info.Column}, data,
                                 ChangeDataFormat(cell.CellType, data, cell.Format));
    }
    EXPECT_TRUE(model.GetCellInfoTemp(u"@RECALC"_s, kNoTag));
    const TCellInfo recalc = model.session().CellInfoTemp;
    // Running @RECALC's onClick commands fills the computed cells. Those extra cells later lift
    // the record above the eleven values entered.
    form.runner().ExecCommand(model.grid().at(recalc.Row, recalc.Column).onClick);
    // The form is shown and events are processed before the grab, so the picture is fully laid out
    // and painted.
    form.show();
    QApplication::processEvents();

    FilledScreen filled;
    filled.picture = form.grab().toImage();
    // Only cells with raw or formatted data go into the record, all under screen S01, keeping row,
    // column, Cnt, data, default and formatted text.
    model.grid().forEachCell([&](const TCellAttr &cell) {
        if (cell.Data.isEmpty() && cell.DataFormatted.isEmpty())
            return;
        StoredCellValue stored{cell.Row,  cell.Column,      cell.Cnt,
                               cell.Data, cell.DataDefault, cell.DataFormatted};
        filled.record.cells.push_back({u"S01"_s, cell.Address, cell.CellType, stored});
    });
    return filled;
}

TEST(SheetReport, SheetIsTheEntryScreenWithTheRecordsValues)
{
    const FilledScreen filled = fillInspectionSheet();
    // Eleven values were entered, so more than twelve cells means the recalculation added cells.
    ASSERT_GT(filled.record.cells.size(), 12u); // the computed averages came along
    QTemporaryDir out;
    // The options give the packages, a folder for PNG pages, and no PDF.
    const std::vector<SheetPage> pages =
        renderRecordSheets(filled.record, {Packages, out.path(), QString()});
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].screenId, u"S01"_s);
    const QImage sheet(pages[0].pngFile);
    ASSERT_EQ(sheet.size(), filled.picture.size());
    // Both images are converted to RGB32 so that only pixel values are compared, not pixel
    // formats.
    EXPECT_TRUE(sheet.convertToFormat(QImage::Format_RGB32) ==
                filled.picture.convertToFormat(QImage::Format_RGB32));
}

TEST(SheetReport, PdfHasAPagePerScreenWithEmbeddedFontsInScreenOrder)
{
    // S02 is listed before S01 and gives RowNum and ColNum as strings. The pages are still
    // expected in the order S01, S02.
    const QByteArray json = R"({"DocID": "KS-1021", "DocVer": "3.2", "KeyDat": "BR100A;7", "rows": [
        {"ScrnID": "S02", "Address": "@TEMP", "RowNum": "2", "ColNum": "1", "Dat": "21.5"},
        {"ScrnID": "S01", "Address": "@HINBAN", "RowNum": 0, "ColNum": 1, "Dat": "BR100A",
         "DataFmt": "BR100A"}]})";
    const RecordValues record = readRecordJson(json, u"test"_s);
    QTemporaryDir out;
    const QString pdf = out.filePath(u"sheet.pdf"_s);
    const std::vector<SheetPage> pages = renderRecordSheets(record, {Packages, QString(), pdf});
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].screenId, u"S01"_s);
    EXPECT_EQ(pages[1].screenId, u"S02"_s);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A page object is counted by "/Type /Page" followed by a newline or a space, which leaves out
    // the "/Type /Pages" tree.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), 2);
    EXPECT_TRUE(bytes.contains("/BaseFont /IPAGothic"));
    EXPECT_TRUE(bytes.contains("/FontFile2")); // the fonts travel inside the file
}

TEST(SheetReport, InputFaultsNameTheirPlace)
{
    // Messages are compared by prefix: each starts with the source label "test" and, for a row
    // fault, its index, while the rest, such as the byte offset, varies.
    const std::pair<QByteArray, QString> cases[] = {
        {"not json", u"test: not JSON at byte"_s},
        {R"({"DocVer": "1"})", u"test: DocID is empty"_s},
        {R"({"DocID": "D", "rows": [{"ScrnID": "S01", "Cnt": "x"}]})",
         u"test: rows[0]: Cnt is not a whole number"_s},
        {R"({"DocID": "D", "rows": [{"Address": "@A"}]})", u"test: rows[0]: ScrnID is empty"_s},
        {R"({"DocID": "D", "rows": [{"ScrnID": "S", "Dat": 5}]})",
         u"test: rows[0]: Dat is not a text"_s},
    };
    for (const auto &[json, message] : cases) {
        try {
            readRecordJson(json, u"test"_s);
            // Reaching this line means the bad input was accepted.
            ADD_FAILURE() << "accepted " << json.constData();
        } catch (const Error &e) {
            EXPECT_TRUE(e.message().startsWith(message)) << e.message().toStdString();
        }
    }
}

TEST(SheetReport, RefusesAnUnknownDocumentAndAPictureNamedOutsideItsFolder)
{
    // The DocID NO-SUCH is in no package, so rendering must throw.
    RecordValues unknown{u"NO-SUCH"_s, u"1"_s, u"k"_s, {{u"S01"_s, u"@A"_s, u"N"_s, {}}}, {}};
    QTemporaryDir out;
    EXPECT_THROW(renderRecordSheets(unknown, {Packages, out.path(), QString()}), Error);

    // The picture's name climbs out of the output folder with ../.., so rendering must throw
    // instead of writing it.
    RecordValues escaping = readRecordJson(
        R"({"DocID": "KS-1021", "DocVer": "3.2", "rows": [{"ScrnID": "S01", "Address": "@A1"}],
            "pictures": {"../../outside": "/etc/hostname"}})",
        u"test"_s);
    EXPECT_THROW(renderRecordSheets(escaping, {Packages, out.path(), QString()}), Error);
}

} // namespace
