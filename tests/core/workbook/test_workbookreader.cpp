// Workbooks written the way Excel itself writes them (shared strings with phonetic readings,
// inline strings, theme and indexed colours, protection inherited from cell styles, validation
// ranges of several areas, extension-list validations, shared formulas, quoted sheet names in
// defined names), and hostile workbooks, which velmora-import refuses without writing anything.
#include "core/model/entrymodel.h"
#include "core/model/session.h"
#include "core/package/screenloader.h"
#include "core/workbook/cellref.h"
#include "core/workbook/workbookimport.h"
#include "core/workbook/workbookreader.h"
#include "core/workbook/workbookwriteback.h"
#include "core/workbook/xlsxarchive.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

using Parts = QList<std::pair<QString, QByteArray>>;

// Packs the given parts into a new ZIP at path, replacing any existing file; an ASSERT failure
// returns only from this helper.
void makeZip(const QString &path, const Parts &parts)
{
    int code = 0;
    zip *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(archive, nullptr);
    for (const auto &[name, bytes] : parts) {
        zip_source_t *source = zipSourceOf(archive, bytes);
        ASSERT_GE(zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Root relationships pointing to the workbook part.
const QByteArray kRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";

// The relationship ids are out of order and the worksheet target is written as an absolute path
// with a leading slash, so the import test passes only if the reader follows each target by id and
// accepts that form.
const QByteArray kWorkbookRels = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/theme" Target="theme/theme1.xml"/><Relationship Id="rId4" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/><Relationship Id="rId5" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet1.xml"/></Relationships>)";

// The sheet name holds apostrophes, so both defined names quote it with doubled apostrophes; the
// print area stops at column D, leaving out the list source in column E.
const QByteArray kWorkbook = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="Insp 'A'" sheetId="1" r:id="rId1"/></sheets><definedNames><definedName name="_xlnm.Print_Area" localSheetId="0">'Insp ''A'''!$A$1:$D$4</definedName><definedName name="VM_KEY">'Insp ''A'''!$B$2</definedName></definedNames><calcPr calcId="191029"/></workbook>)";

// Colour scheme entries count from dk1 at 0, so theme index 4 is accent1, 112233, which the import
// test expects as the label's font colour.
const QByteArray kTheme = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office"><a:themeElements><a:clrScheme name="Office"><a:dk1><a:sysClr val="windowText" lastClr="000000"/></a:dk1><a:lt1><a:sysClr val="window" lastClr="FFFFFF"/></a:lt1><a:dk2><a:srgbClr val="44546A"/></a:dk2><a:lt2><a:srgbClr val="E7E6E6"/></a:lt2><a:accent1><a:srgbClr val="112233"/></a:accent1><a:accent2><a:srgbClr val="ED7D31"/></a:accent2><a:accent3><a:srgbClr val="A5A5A5"/></a:accent3><a:accent4><a:srgbClr val="FFC000"/></a:accent4><a:accent5><a:srgbClr val="5B9BD5"/></a:accent5><a:accent6><a:srgbClr val="70AD47"/></a:accent6><a:hlink><a:srgbClr val="0563C1"/></a:hlink><a:folHlink><a:srgbClr val="954F72"/></a:folHlink></a:clrScheme></a:themeElements></a:theme>)";

// Format 2 has no protection of its own and takes locked="0" from cell style 1, while format 3 is
// unlocked directly and uses number format 164, "0.0"; format 1 gives the label a bold
// theme-coloured font, an indexed fill and a thin border on every side.
const QByteArray kStyles = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts count="1"><numFmt numFmtId="164" formatCode="0.0"/></numFmts><fonts count="2"><font><sz val="11"/><color theme="1"/><name val="Yu Gothic"/></font><font><b/><sz val="11"/><color theme="4"/><name val="Yu Gothic"/></font></fonts><fills count="3"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill><fill><patternFill patternType="solid"><fgColor indexed="13"/><bgColor indexed="64"/></patternFill></fill></fills><borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border><border><left style="thin"><color indexed="64"/></left><right style="thin"><color indexed="64"/></right><top style="thin"><color indexed="64"/></top><bottom style="thin"><color indexed="64"/></bottom><diagonal/></border></borders><cellStyleXfs count="2"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/><xf numFmtId="0" fontId="0" fillId="0" borderId="0" applyProtection="1"><protection locked="0"/></xf></cellStyleXfs><cellXfs count="4"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/><xf numFmtId="0" fontId="1" fillId="2" borderId="1" xfId="0" applyFont="1" applyFill="1" applyBorder="1"/><xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="1"/><xf numFmtId="164" fontId="0" fillId="0" borderId="1" xfId="0" applyNumberFormat="1" applyProtection="1"><protection locked="0"/></xf></cellXfs><dxfs count="1"><dxf><font><b/></font><fill><patternFill patternType="solid"><fgColor rgb="FFFF0000"/></patternFill></fill></dxf></dxfs></styleSheet>)";

// Entry 0 carries a phonetic reading that must not reach the label text, entry 1 is split into two
// formatted runs that must be joined, and entries 2 and 3 are the list choices.
const QByteArray kStrings = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4" uniqueCount="4"><si><t>品番</t><rPh sb="0" eb="2"><t>ヒンバン</t></rPh><phoneticPr fontId="1"/></si><si><r><t>寸</t></r><r><rPr><b/></rPr><t>法</t></r></si><si><t>良</t></si><si><t>否</t></si></sst>)";

// A2 is an inline string, B2 and B4 are unlocked through their cell style, D3 holds a shared
// formula over D3:D4 that D4 only refers to, and one decimal rule covers the two areas "B3 C3:C4";
// B4's list rule sits in the extension list and points at E1:E2 on the quoted sheet.
const QByteArray kSheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships" xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:x14ac="http://schemas.microsoft.com/office/spreadsheetml/2009/9/ac" mc:Ignorable="x14ac"><dimension ref="A1:E4"/><sheetFormatPr defaultRowHeight="18.75" x14ac:dyDescent="0.4"/><sheetData><row r="1"><c r="A1" s="1" t="s"><v>0</v></c><c r="E1" t="s"><v>2</v></c></row><row r="2"><c r="A2" t="inlineStr"><is><t>ロット</t></is></c><c r="B2" s="2"/><c r="E2" t="s"><v>3</v></c></row><row r="3"><c r="A3" t="s"><v>1</v></c><c r="B3" s="3"/><c r="C3" s="3"/><c r="D3"><f t="shared" ref="D3:D4" si="0">C3+1</f><v>1</v></c></row><row r="4"><c r="B4" s="2"/><c r="C4" s="3"/><c r="D4"><f t="shared" si="0"/><v>1</v></c></row></sheetData><sheetProtection sheet="1" objects="1" scenarios="1"/><dataValidations count="1"><dataValidation type="decimal" allowBlank="1" showInputMessage="1" showErrorMessage="1" sqref="B3 C3:C4"><formula1>1</formula1><formula2>2</formula2></dataValidation></dataValidations><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/><extLst><ext uri="{CCE6A557-97BC-4b89-ADB6-D9C93CAAB3DF}" xmlns:x14="http://schemas.microsoft.com/office/spreadsheetml/2009/9/main"><x14:dataValidations count="1" xmlns:xm="http://schemas.microsoft.com/office/excel/2006/main"><x14:dataValidation type="list" allowBlank="1"><x14:formula1><xm:f>'Insp ''A'''!$E$1:$E$2</xm:f></x14:formula1><xm:sqref>B4</xm:sqref></x14:dataValidation></x14:dataValidations></ext></extLst></worksheet>)";

// The [Content_Types].xml part holds only an empty element.
Parts excelParts()
{
    return {{u"[Content_Types].xml"_s, QByteArray("<Types/>")},
            {u"_rels/.rels"_s, kRels},
            {u"xl/workbook.xml"_s, kWorkbook},
            {u"xl/_rels/workbook.xml.rels"_s, kWorkbookRels},
            {u"xl/theme/theme1.xml"_s, kTheme},
            {u"xl/styles.xml"_s, kStyles},
            {u"xl/sharedStrings.xml"_s, kStrings},
            {u"xl/worksheets/sheet1.xml"_s, kSheet}};
}

// Replaces the bytes of the part with the same name, or appends the part when none matches; parts
// is taken by value, so the caller's list is left untouched.
Parts withPart(Parts parts, const QString &name, const QByteArray &bytes)
{
    for (auto &part : parts)
        if (part.first == name) {
            part.second = bytes;
            return parts;
        }
    parts.append({name, bytes});
    return parts;
}

class WorkbookReaderTest : public ::testing::Test
{
protected:
    const TCellAttr &cell(const QString &address)
    {
        EXPECT_TRUE(model.GetCellInfoTemp(address, kNoTag)) << address.toStdString();
        return model.grid().at(session.CellInfoTemp.Row, session.CellInfoTemp.Column);
    }

    struct Run {
        int exitCode;
        QString out;
        QString err;
    };
    // Runs the velmora-import program from the build folder with the workbook and output folder as
    // arguments and waits up to 60 seconds; if it has not finished by then, the expectation fails
    // and whatever exit code and output exist are returned.
    Run importProgram(const QString &book, const QString &folder)
    {
        QProcess process;
        process.start(QStringLiteral(VELMORA_BINARY_DIR "/velmora-import"), {book, folder});
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    Session session;
    // Built after session, on which cell() depends for its looked-up position.
    EntryModel model{session};
};

TEST_F(WorkbookReaderTest, AWorkbookAsExcelWritesItImports)
{
    const QString book = dir.filePath(u"excel.xlsx"_s);
    makeZip(book, excelParts());
    const Run run = importProgram(book, dir.filePath(u"G1"_s));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    model.state().ScrnID = u"S01"_s;
    loadScreenDefinition(model, dir.path(), u"G1"_s);

    // Only the label without the phonetic reading should exist, so the lookup succeeds only if the
    // reading was dropped.
    const TCellAttr *label = model.grid().findCell(
        [](const TCellAttr &c) { return c.DataDefault == u"品番"_s; }); // no phonetic reading
    ASSERT_NE(label, nullptr);
    // The fill uses indexed colour 13, which the test expects as yellow.
    EXPECT_EQ(label->Color, u"#FFFF00"_s);     // indexed fill
    EXPECT_EQ(label->FontColor, u"#112233"_s); // theme accent 1
    EXPECT_EQ(label->RulerType, u"F"_s);
    EXPECT_NE(model.grid().findCell([](const TCellAttr &c) { return c.DataDefault == u"寸法"_s; }),
              nullptr);
    EXPECT_NE(
        model.grid().findCell([](const TCellAttr &c) { return c.DataDefault == u"ロット"_s; }),
        nullptr);
    // The print area leaves out the list's source column.
    EXPECT_EQ(model.grid().findCell([](const TCellAttr &c) { return c.DataDefault == u"良"_s; }),
              nullptr);

    // B2's format sets no protection, so it becomes text input only through the unlocked cell
    // style it points to.
    EXPECT_EQ(cell(u"@B2"_s).CellType, u"J"_s); // unlocked through its cell style
    EXPECT_TRUE(cell(u"@B2"_s).onClick.contains(u"read()"_s));
    // All three cells come from the one rule with two areas, each with bounds 1 to 2 and the
    // one-decimal format of style 3.
    for (const QString &address : {u"@B3"_s, u"@C3"_s, u"@C4"_s}) {
        SCOPED_TRACE(address.toStdString());
        EXPECT_EQ(cell(address).CellType, u"N"_s);
        EXPECT_EQ(cell(address).Data1Lower, u"1"_s);
        EXPECT_EQ(cell(address).Data1Upper, u"2"_s);
        EXPECT_EQ(cell(address).Format, uR"~("N","0.0","1","R")~"_s);
    }
    EXPECT_EQ(cell(u"@B4"_s).CellType, u"L"_s);
    EXPECT_EQ(cell(u"@B4"_s).Params, uR"~("良","否")~"_s);
    // D4's formula is the shared C3+1 moved down one row, giving C4+1.
    EXPECT_EQ(cell(u"@D3"_s).onClick, uR"~(calc("@D3","([@C3]+1)","F1_D3"))~"_s);
    EXPECT_EQ(cell(u"@D4"_s).onClick, uR"~(calc("@D4","([@C4]+1)","F1_D4"))~"_s);
    // The first 23 characters are exactly the docalc call, so C4's onClick must start by rerunning
    // D4's calculation.
    EXPECT_EQ(cell(u"@C4"_s).onClick.left(23), uR"~(docalc("onEnter.F1_D4"))~"_s);
}

TEST_F(WorkbookReaderTest, ARecordGoesBackIntoAnExcelWorkbookWhichRecalculatesOnOpening)
{
    const QString book = dir.filePath(u"excel.xlsx"_s);
    makeZip(book, excelParts());
    // Default options, so the links refer to screen S01 as in the earlier import.
    ImportedPackage package = importWorkbook(readWorkbookFile(book), {});
    WorkbookValues values;
    // Key values come from the package links, which here cover only B2, the single VM_KEY cell.
    addKeyValues(package.links, u"LOT-7"_s, values);
    values.insert(recordValueKey(u"S01"_s, u"@C3"_s), u"1.5"_s);
    values.insert(recordValueKey(u"S01"_s, u"@B4"_s), u"否"_s);
    const QString copyPath = dir.filePath(u"copy.xlsx"_s);
    // Three cells are expected to be written: B2 from the key, C3 and B4 from the record values.
    EXPECT_EQ(writeRecordIntoWorkbook(book, package.links, values, copyPath), 3);
    const Workbook copy = readWorkbookFile(copyPath);
    const Sheet &sheet = copy.sheets[0];
    EXPECT_EQ(sheet.cell(*parseCellRef(u"B2"_s))->value, u"LOT-7"_s);
    EXPECT_EQ(sheet.cell(*parseCellRef(u"C3"_s))->value, u"1.5"_s);
    // The written value keeps the cell's original style index 3.
    EXPECT_EQ(sheet.cell(*parseCellRef(u"C3"_s))->style, 3);
    EXPECT_EQ(sheet.cell(*parseCellRef(u"B4"_s))->value, u"否"_s);
    EXPECT_EQ(sheet.cell(*parseCellRef(u"D4"_s))->formula, u"C4+1"_s); // the shared formula stays
    XlsxArchive archive(copyPath);
    // The calcPr element gains fullCalcOnLoad="1" while keeping its calcId, so the workbook
    // recalculates its formulas when opened.
    EXPECT_TRUE(QString::fromUtf8(archive.read(u"xl/workbook.xml"_s))
                    .contains(u"<calcPr calcId=\"191029\" fullCalcOnLoad=\"1\"/>"_s));
    // The shared strings part must come out byte for byte as it went in.
    EXPECT_EQ(archive.read(u"xl/sharedStrings.xml"_s), kStrings);
}

TEST_F(WorkbookReaderTest, HostileWorkbooksAreRefusedAndNothingIsWritten)
{
    // 65 MiB of spaces after an opening tag; the data compresses to a small entry whose expanded
    // size passes the limit the reason refers to.
    QByteArray bomb(65 * 1024 * 1024, ' ');
    bomb.prepend("<worksheet>");
    QByteArray millionCells = "<worksheet><sheetData><row r=\"1\">";
    // Each cell element is about 22 to 28 bytes, so 24 bytes per cell is only a capacity hint.
    millionCells.reserve(24 * 1000000);
    for (int i = 0; i < 1000000; ++i)
        millionCells += "<c r=\"A" + QByteArray::number(i + 1) + "\"><v>1</v></c>";
    millionCells += "</row></sheetData></worksheet>";
    // A DTD that declares nested entities; the expected reason names the DTD, so refusal happens
    // before expansion.
    const QByteArray laughs = R"(<?xml version="1.0"?>
<!DOCTYPE lolz [<!ENTITY lol "lol"><!ENTITY lol2 "&lol;&lol;&lol;&lol;&lol;&lol;&lol;&lol;">]>
<workbook><sheets><sheet name="&lol2;" sheetId="1"/></sheets></workbook>)";
    struct Case {
        const char *name;
        Parts parts; // empty: the file is not a ZIP at all
        QString reason;
    };
    const Case cases[] = {
        {"not a zip", {}, u"ZIP形式"_s},
        {"zip bomb", withPart(excelParts(), u"xl/worksheets/sheet1.xml"_s, bomb), u"上限"_s},
        {"entity expansion", withPart(excelParts(), u"xl/workbook.xml"_s, laughs), u"DTD"_s},
        {"path leaving the archive", withPart(excelParts(), u"../../evil.xml"_s, "x"),
         u"アーカイブの外"_s},
        {"a million cells", withPart(excelParts(), u"xl/worksheets/sheet1.xml"_s, millionCells),
         u"セルが多すぎます"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString book = dir.filePath(QString::fromLatin1(c.name) + u".xlsx"_s);
        // An empty part list stands for a plain text file that is not a ZIP.
        if (c.parts.isEmpty()) {
            QFile file(book);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("name,value\nA,1\n");
        } else {
            makeZip(book, c.parts);
        }
        const QString folder = dir.filePath(u"out-"_s + QString::fromLatin1(c.name));
        const Run run = importProgram(book, folder);
        // Every refusal exits with code 2, names its reason on standard error, adds the same
        // closing message that nothing was written, and leaves the output folder uncreated.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.reason)) << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(u"何も書きませんでした"_s));
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST_F(WorkbookReaderTest, AWorkbookWithNothingToShowWritesNothing)
{
    const QString book = dir.filePath(u"empty.xlsx"_s);
    makeZip(book, withPart(excelParts(), u"xl/worksheets/sheet1.xml"_s,
                           "<worksheet><sheetData/></worksheet>"));
    const Run run = importProgram(book, dir.filePath(u"G2"_s));
    // An empty sheet exits with code 1 instead of 2, with its message on standard output, and
    // still creates no folder.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.contains(u"シートに内容がない"_s)) << run.out.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(u"G2"_s)));
}

} // namespace
