// velmora-report --xlsx: a stored record written into a copy of the workbook its package was
// imported from (the demo package G003), through the program as a plant would run it.
#include "core/workbook/cellref.h"
#include "core/workbook/workbookreader.h"
#include "support/qstringprinter.h"
#include "support/testpaths.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// The row is built by plain concatenation, so screen, address and data go in unescaped and must
// hold no quote or backslash. Cnt defaults to 1, and RowNum and ColNum are fixed at 0.
QByteArray row(const char *screen, const char *address, const char *data, int cnt = 1)
{
    return QByteArray(R"({"ScrnID":")") + screen + R"(","Address":")" + address + R"(","Cnt":)" +
           QByteArray::number(cnt) + R"(,"RowNum":0,"ColNum":0,"CellType":"N","Dat":")" + data +
           R"(","DataDef":"","DataFmt":"","ParamId":0,"Param":"","PsnEnt":"","RsnCode":""})";
}

TEST(RecordWorkbook, ARecordGoesIntoACopyOfItsImportedWorkbook)
{
    QTemporaryDir dir;
    QFile json(dir.filePath(u"record.json"_s));
    ASSERT_TRUE(json.open(QIODevice::WriteOnly));
    // @B6 comes twice, with Cnt 1 and Cnt 2, and the test expects the Cnt 2 value 12.001. The key
    // SH-12;7 is split at the semicolon into B2 and D2. @S2_B3 lands in B3 of the second sheet.
    json.write(R"({"DocID":"KS-3050","DocVer":"1.0","KeyDat":"SH-12;7","rows":[)" +
               row("S01", "@B6", "12.004") + ',' + row("S01", "@B6", "12.001", 2) + ',' +
               row("S01", "@F2", "20261212") + ',' + row("S01", "@E6", "良") + ',' +
               row("S02", "@S2_B3", "120") + "]}");
    json.close();
    const QString copy = dir.filePath(u"record.xlsx"_s);
    QProcess report;
    report.start(QStringLiteral(VELMORA_BINARY_DIR "/velmora-report"),
                 {u"--packages"_s, test::sourcePath(u"demo/VelmoraDataV4"_s), u"--values"_s,
                  json.fileName(), u"--xlsx"_s, copy});
    // A timeout after 60 seconds fails here, before the exit code is read.
    ASSERT_TRUE(report.waitForFinished(60000));
    ASSERT_EQ(report.exitCode(), 0) << report.readAllStandardError().toStdString();

    const Workbook book = readWorkbookFile(copy);
    // An absent cell reads as "(none)", so a failed expectation says the cell was missing. The
    // cell reference is dereferenced unchecked, so every reference given must parse.
    const auto value = [&](int sheet, const QString &cell) {
        const SheetCell *found = book.sheets[sheet].cell(*parseCellRef(cell));
        return found ? found->value : u"(none)"_s;
    };
    EXPECT_EQ(value(0, u"B2"_s), u"SH-12"_s); // the key's parts
    EXPECT_EQ(value(0, u"D2"_s), u"7"_s);
    EXPECT_EQ(value(0, u"B6"_s), u"12.001"_s); // the latest value
    // The entered digits 20261212 are expected back as a date serial, not as text.
    EXPECT_EQ(value(0, u"F2"_s), u"46368"_s);  // 2026-12-12
    EXPECT_EQ(value(0, u"E6"_s), u"良"_s);
    EXPECT_EQ(value(1, u"B3"_s), u"120"_s);
    // The formula in B5 shows that the copy keeps the imported workbook's own formulas beside the
    // written values.
    EXPECT_EQ(book.sheets[1].cell(*parseCellRef(u"B5"_s))->formula, u"B3*B4"_s);
}

} // namespace
