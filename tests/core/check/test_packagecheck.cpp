/*
 * Tests the package checker end to end. Each case writes a two-screen package (header.txt and
 * data.txt) into a temporary folder with the support builder, runs checkPackage on that folder and
 * compares the findings by file name, line, field, severity and part of the message. Package is a
 * sound baseline, and each FaultCase changes one thing in it. A FaultCase also gives the total
 * number of findings that one change must cause, because some faults spread: a lost cell no longer
 * sets a value another cell reads. Further tests cover picture paths and photo IDs, time and
 * memory on a huge header, encoding and line ends, a missing file, the text and JSON forms of
 * findings with the exit status, and finding package folders below a root.
 */
#include "core/check/finding.h"
#include "core/check/packagecheck.h"

#include "support/packagebuilder.h"
#include "support/qstringprinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::check;
using namespace velmora::test;

namespace {

// The largest resident size this process has had, in KB (Linux).
qint64 peakMemoryKb()
{
    // If the status file cannot be opened, as where there is no /proc, the function returns 0, and
    // the memory bound below then passes without measuring anything.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The line reads like "VmHWM:   12345 kB". After the six-character key the rest is trimmed
        // and split at blanks, and the first piece is the number; text that does not parse gives 0
        // from toLongLong.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    // No VmHWM line was found, so this returns the same 0 as an unreadable file.
    return 0;
}

// Column numbers of a definition line that the cases change.
enum Col {
    // These are keys into CellLine::more, one per column of a definition line that some case sets;
    // the fixed leading fields are CellLine's own members.
    TagID = 11,
    TagIDNextPos = 12,
    ColorCol = 26,
    FormatCol = 39,
    Data1Lower = 41,
    Data1LowerCheck = 42,
    OnClick = 52,
    OnLoad = 53,
    CndInp = 56,
    ParamsCol = 58,
};

// Both focus columns are always written, so a cell without a tag carries "-1" in each. For
// example, cell("S1",0,1,"N","@A",1,2) gets tag 1, and its next focus is tag 2, which is @B.
CellLine cell(const QString &screen, int row, int column, const QString &type,
              const QString &address, int tag = -1, int next = -1)
{
    // The remaining columns start empty, so only what a case sets through more differs from the
    // blank line.
    CellLine line{screen, u"D"_s, row, column, type, address, {}};
    line.more[TagID] = QString::number(tag);
    line.more[TagIDNextPos] = QString::number(next);
    return line;
}

QString header(const QString &screen, const QString &start)
{
    // The case names refer to these header columns by their index: column 9 holds the screen ID,
    // 11 the start address, and 15 and 16 two colours. Both colours are "#000000", so the "bad
    // header colour" case, which replaces every such text, corrupts two columns and expects two
    // findings.
    return headerLine({{0, u"DOC1"_s},
                       {1, u"1.0"_s},
                       {2, u"検査記録"_s},
                       {6, u"1280"_s},
                       {7, u"800"_s},
                       {9, screen},
                       {10, u"画面 "_s + screen},
                       {11, start},
                       {12, u"show"_s},
                       {13, u"L"_s},
                       {15, u"#000000"_s},
                       {16, u"#000000"_s},
                       {20, u"C"_s}});
}

// A sound package of two screens: S1 with two numbers, their sum, a button that switches to S2
// and stores an extra value; S2 with a cell whose input condition reads that value.
struct Package {
    // S1 starts at @A; S2 gets an empty start address.
    QStringList headers{header(u"S1"_s, u"@A"_s), header(u"S2"_s, QString())};
    std::vector<CellLine> cells{
        cell(u"S1"_s, 0, 0, u"S"_s, QString()),      // line 1
        cell(u"S1"_s, 0, 1, u"N"_s, u"@A"_s, 1, 2),  // line 2
        cell(u"S1"_s, 0, 2, u"N"_s, u"@B"_s, 2, -1), // line 3
        cell(u"S1"_s, 1, 0, u"A"_s, u"@C"_s),        // line 4
        cell(u"S1"_s, 1, 1, u"B"_s, u"@GO"_s),       // line 5
        cell(u"S2"_s, 0, 0, u"M"_s, u"@D"_s, 1, -1), // line 6
        cell(u"S2"_s, 0, 1, u"L"_s, u"@E"_s, 2, -1), // line 7
    };

    QStringList rawData; // lines after the cells, as written

    // The constructor wires the cross-references that make the package sound. @B's click sums @A
    // and @B into @C. The button @GO stores @A as extra value %LOT and switches to S2. S2's @D
    // reads %LOT as its input condition, and @E gets a two-entry list. Breaking any one of these
    // links is what many fault cases do.
    Package()
    {
        cells[2].more[OnClick] = uR"(calc("@C","[@A]+[@B]","F1"))"_s;
        cells[4].more[OnClick] = uR"(putextra("%LOT","@A");changescreen("S2"))"_s;
        cells[5].more[CndInp] = u"%LOT"_s;
        cells[6].more[ParamsCol] = uR"("A","B")"_s;
    }

    bool write(const QString &folder) const
    {
        // Cell lines come first and raw lines after them. Because of &&, data.txt is not written
        // when header.txt fails, and either failure returns false.
        QStringList data;
        for (const CellLine &c : cells)
            data << definitionLine(c);
        data << rawData;
        return writeLines(folder + u"/header.txt"_s, headers) &&
               writeLines(folder + u"/data.txt"_s, data);
    }
};

// The temporary folder is removed when this returns, so the check has to finish before then. Each
// file path is cut to its last segment because the folder differs from run to run.
Findings checkWritten(const Package &package)
{
    QTemporaryDir dir;
    EXPECT_TRUE(package.write(dir.path()));
    Findings findings = checkPackage(dir.path());
    for (Finding &f : findings)
        f.file = f.file.section(u'/', -1); // the file name is what the cases compare
    return findings;
}

// This joins the text of every finding so that a failing expectation shows the whole list.
QString allText(const Findings &findings)
{
    QStringList lines;
    for (const Finding &f : findings)
        lines << findingText(f);
    return lines.join(u'\n');
}

TEST(PackageCheck, SoundPackageIsClean)
{
    // The fault cases count findings relative to this baseline, so any finding here would throw
    // every count off.
    const Findings findings = checkWritten(Package());
    EXPECT_TRUE(findings.empty()) << allText(findings).toStdString();
}

// One fault and where it must be reported. An empty field means the finding concerns the line as a
// whole or a header column named by number.
struct FaultCase {
    const char *name;
    std::function<void(Package &)> fault;
    const char16_t *file;
    int line;
    const char16_t *field;
    Severity severity;
    const char16_t *message; // a part of the message
    // Some faults cause more than one finding. For example, the "header line too short" case
    // expects 3: the short line itself, plus S2 losing its header line, which leaves its cells and
    // its changescreen target unmatched.
    size_t count = 1;        // findings the one fault causes
};

void setMore(Package &p, size_t index, int column, const QString &text)
{
    p.cells[index].more[column] = text;
}

// Each entry is applied to a fresh Package, so no fault carries over into the next case.
const FaultCase kFaults[] = {
    {"header line too short", [](Package &p) { p.headers[1] = u"\"DOC1\"\t\"1.0\""_s; },
     u"header.txt", 2, u"", Severity::Error, u"2 fields", 3}, // S2 loses its header line
    {"screen without header line",
     [](Package &p) { p.cells.push_back(cell(u"S9"_s, 0, 0, u"M"_s, u"@Z"_s)); }, u"data.txt", 8,
     u"ScreenID", Severity::Error, u"'S9' has no line in header.txt"},
    {"header line without cells", [](Package &p) { p.headers << header(u"S3"_s, QString()); },
     u"header.txt", 3, u"column 9", Severity::Error, u"'S3' has no cells"},
    {"bad header colour",
     [](Package &p) { p.headers[0] = p.headers[0].replace(u"\"#000000\""_s, u"\"#00GG00\""_s); },
     u"header.txt", 1, u"column 15", Severity::Error, u"", 2},
    {"integer column", [](Package &p) { setMore(p, 1, 15, u"12px"_s); }, u"data.txt", 2, u"Width",
     Severity::Error, u"12px"},
    {"too few fields", [](Package &p) { p.rawData << u"\"DOC1\"\t\"1.0\"\t\"S1\""_s; }, u"data.txt",
     8, u"", Severity::Error, u"fields"},
    {"duplicate address", [](Package &p) { p.cells[3].address = u"@A"_s; }, u"data.txt", 4,
     u"Address", Severity::Error, u"also used on line 2", 2}, // and the sum's target is gone
    {"duplicate tag", [](Package &p) { setMore(p, 3, TagID, u"1"_s); }, u"data.txt", 4, u"TagID",
     Severity::Error, u"tag 1 is also used on line 2"},
    {"next tag names no cell", [](Package &p) { setMore(p, 2, TagIDNextPos, u"7"_s); }, u"data.txt",
     3, u"TagIDNextPos", Severity::Error, u"no cell of the screen has tag 7"},
    {"focus chain loops", [](Package &p) { setMore(p, 1, TagIDNextPos, u"1"_s); }, u"data.txt", 2,
     u"TagIDNextPos", Severity::Warning, u"never reaches @B"},
    {"focus loop reported where it closes",
     [](Package &p) {
         setMore(p, 2, TagIDNextPos, u"1"_s); // @A -> @B -> @A
         p.cells[3].type = u"N"_s;            // @C takes input outside the loop
         setMore(p, 3, TagID, u"3"_s);
     },
     u"data.txt", 3, u"TagIDNextPos", Severity::Warning, u"(@A → @B) and never reaches @C"},
    {"focus loop the start never reaches, without an input cell",
     [](Package &p) {
         setMore(p, 3, TagID, u"5"_s); // the panel @C and the button @GO send Enter round
         setMore(p, 3, TagIDNextPos, u"6"_s);
         setMore(p, 4, TagID, u"6"_s);
         setMore(p, 4, TagIDNextPos, u"5"_s);
     },
     u"data.txt", 5, u"TagIDNextPos", Severity::Error, u"without an input cell"},
    {"gap in a row", [](Package &p) { p.cells[4].column = 2; }, u"data.txt", 5, u"Column",
     Severity::Error, u"never shown", 2}, // and the button's extra value is set no more
    {"row without a column-0 cell", [](Package &p) { p.cells[3].column = 3; }, u"data.txt", 4,
     u"Column", Severity::Error, u"never shown", 4}, // all of row 1 is lost, and what it did
    {"unknown cell type", [](Package &p) { p.cells[1].type = u"n"_s; }, u"data.txt", 2, u"CellType",
     Severity::Warning, u"unknown cell type 'n'"},
    {"colour does not parse", [](Package &p) { setMore(p, 1, ColorCol, u"#12XY56"_s); },
     u"data.txt", 2, u"Color", Severity::Error, u"does not parse"},
    {"colour read as another", [](Package &p) { setMore(p, 1, ColorCol, u"red"_s); }, u"data.txt",
     2, u"Color", Severity::Warning, u"not # and six"},
    {"format digits not a number",
     [](Package &p) { setMore(p, 1, FormatCol, uR"("N","0.0","x")"_s); }, u"data.txt", 2, u"Format",
     Severity::Error, u"rejected"},
    {"limit neither number nor address", [](Package &p) { setMore(p, 1, Data1Lower, u"abc"_s); },
     u"data.txt", 2, u"Data1Lower", Severity::Error, u"neither a number nor an address"},
    {"limit names no cell", [](Package &p) { setMore(p, 1, Data1Lower, u"@NONE"_s); }, u"data.txt",
     2, u"Data1Lower", Severity::Error, u"names no cell"},
    {"limit operator", [](Package &p) { setMore(p, 1, Data1LowerCheck, u"=<"_s); }, u"data.txt", 2,
     u"Data1LowerCheck", Severity::Warning, u"always violated"},
    {"server list without script", [](Package &p) { setMore(p, 6, ParamsCol, u"php:\"K1\""_s); },
     u"data.txt", 7, u"Params", Severity::Error, u"php:"},
    {"list with an empty entry", [](Package &p) { setMore(p, 6, ParamsCol, u"A,B,"_s); },
     u"data.txt", 7, u"Params", Severity::Warning, u"empty entry"},
    {"unknown command", [](Package &p) { setMore(p, 2, OnClick, uR"(calcc("@C","1","F"))"_s); },
     u"data.txt", 3, u"onClick", Severity::Error, u"unknown command 'calcc'"},
    {"blank before a command name",
     [](Package &p) { setMore(p, 4, OnClick, uR"(read(); clear())"_s); }, u"data.txt", 5,
     u"onClick", Severity::Error, u"a blank before the name", 2}, // and %LOT is set no more
    {"too few arguments", [](Package &p) { setMore(p, 2, OnClick, uR"(calc("@C","1"))"_s); },
     u"data.txt", 3, u"onClick", Severity::Error, u"calc takes 3 to 4 arguments, not 2"},
    {"too many arguments", [](Package &p) { setMore(p, 0, OnLoad, uR"(read("x"))"_s); },
     u"data.txt", 1, u"onLoad", Severity::Error, u"read takes 0 arguments, not 1"},
    {"missing closing parenthesis",
     [](Package &p) { setMore(p, 0, OnLoad, uR"(setkey("@A"))"_s.chopped(1)); }, u"data.txt", 1,
     u"onLoad", Severity::Error, u"does not end with ')'", 3}, // its quote and "A" go too
    {"address in a formula",
     [](Package &p) { setMore(p, 2, OnClick, uR"(calc("@C","[@A]+[@X]","F1"))"_s); }, u"data.txt",
     3, u"onClick", Severity::Error, u"'@X' names no cell of screen S1"},
    {"address inside an if branch",
     [](Package &p) { setMore(p, 0, OnLoad, uR"x(if("[@A]>1","settext("@Q","x")","read()"))x"_s); },
     u"data.txt", 1, u"onLoad", Severity::Error, u"'@Q' names no cell"},
    {"changescreen to a missing screen",
     [](Package &p) { setMore(p, 4, OnClick, uR"(putextra("%LOT","@A");changescreen("S7"))"_s); },
     u"data.txt", 5, u"onClick", Severity::Error, u"screen 'S7' is not in header.txt"},
    {"photo for a missing cell; \"this\" is the current cell",
     [](Package &p) {
         // "this" stands for the cell itself and passes, so only drawnote's @NO gives a finding,
         // and the count stays 1.
         setMore(p, 2, OnClick, uR"(camerapreview("this","P1");drawnote("@NO","","N1"))"_s);
     },
     u"data.txt", 3, u"onClick", Severity::Error, u"'@NO' names no cell"},
    {"setkey names no cell", [](Package &p) { setMore(p, 0, OnLoad, uR"(setkey("@A,@NO"))"_s); },
     u"data.txt", 1, u"onLoad", Severity::Error, u"'@NO' names no cell"},
    {"start address names no cell", [](Package &p) { p.headers[0] = header(u"S1"_s, u"@Q"_s); },
     u"header.txt", 1, u"StartAddress", Severity::Error, u"'@Q' names no cell"},
    {"condition names no cell", [](Package &p) { setMore(p, 5, CndInp, u"%LOT,@A"_s); },
     u"data.txt", 6, u"CndInp", Severity::Error, u"'@A' names no cell"},
    {"extra value never set", [](Package &p) { setMore(p, 5, CndInp, u"%LOTNO"_s); }, u"data.txt",
     6, u"CndInp", Severity::Warning, u"'%LOTNO' is read but never set"},
};

// The test checks two things: that a finding matches the case, and that the total equals count. A
// fault that also triggers unrelated findings still fails the test.
TEST(PackageCheck, EachFaultIsReportedAtItsLineAndField)
{
    for (const FaultCase &c : kFaults) {
        SCOPED_TRACE(c.name);
        Package package;
        c.fault(package);
        const Findings findings = checkWritten(package);
        // All five parts must agree. The message is matched by containment, so the empty message
        // of "bad header colour" matches any text.
        const auto matches = [&](const Finding &f) {
            return f.file == QString::fromUtf16(c.file) && f.line == c.line &&
                   f.field == QString::fromUtf16(c.field) && f.severity == c.severity &&
                   f.message.contains(QString::fromUtf16(c.message));
        };
        EXPECT_TRUE(std::any_of(findings.begin(), findings.end(), matches))
            << allText(findings).toStdString();
        EXPECT_EQ(findings.size(), c.count) << allText(findings).toStdString();
    }
}

// Pictures, PDF files and photos as the terminal will look for them: package files relative to
// the folder of the packages, paths and photo IDs the terminal refuses, and sources it ignores.
TEST(PackageCheck, PicturePathsAndPhotoIds)
{
    // The package is written into root/VelmoraDataV4/G1, and a real file is placed at
    // img/part.png. Paths such as "G1\img\part.png" are expected to resolve from the folder
    // holding the packages.
    QTemporaryDir root;
    const QString group = root.filePath(u"VelmoraDataV4/G1"_s);
    ASSERT_TRUE(QDir().mkpath(group + u"/img"_s));
    ASSERT_TRUE(writeLines(group + u"/img/part.png"_s, {u"png"_s}));
    // An empty says means the line must give no finding at all. Otherwise exactly one finding must
    // contain says, with Error unless the case sets another severity.
    const struct {
        QString line;
        QString says; // empty: no finding
        Severity severity = Severity::Error;
    } cases[] = {
        {uR"(drawimage("full","sd","G1\img\part.png"))"_s, {}},
        {uR"(drawimage("@C","SD","G1/img/part.png");showpdf("","G1\/img\/part.png"))"_s, {}},
        {uR"(drawimage("full","url","img/any.png");drawimage("full","c","P1.jpg"))"_s, {}},
        {uR"(drawimage("@NONE","","G1\img\part.png"))"_s, u"opens in the viewer"_s,
         Severity::Warning},
        {uR"(drawimage("@C","sd","G1\img\gone.png"))"_s, u"is not in the package"_s},
        {uR"(drawimage("@C","sd","..\G1\img\part.png"))"_s, uR"(refuses '..\G1\img\part.png')"_s},
        {uR"(showpdf("url","../secret.pdf"))"_s, u"refuses '../secret.pdf'"_s},
        {uR"(drawimage("full","c","C:\velmora\image\x.jpg"))"_s, u"refuses"_s},
        {uR"(drawimage("@C","URL","img/part.png"))"_s, u"source 'URL' gives no file"_s},
        {uR"(showpdf("c","manual.pdf"))"_s, u"source 'c' gives no file"_s},
        {uR"(camerapreview("this","KS_[@A]");drawnote("@C","photo","N_[@B]"))"_s, {}},
        {uR"(camerapreview("@C","../P1"))"_s, u"photo ID '../P1'"_s},
        {uR"(drawnote("@C","photo","sub\N1"))"_s, uR"(photo ID 'sub\N1')"_s},
        {uR"(camerapreview("@C",""))"_s, u"photo ID ''"_s},
        {uR"(camerapreview("@C","P_[@NO]"))"_s, u"'@NO' names no cell"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        Package package;
        setMore(package, 2, OnClick, c.line);
        ASSERT_TRUE(package.write(group));
        const Findings findings = checkPackage(group);
        if (c.says.isEmpty()) {
            EXPECT_TRUE(findings.empty()) << allText(findings).toStdString();
            continue;
        }
        // An ASSERT failure returns from the test function, so the remaining cases are skipped
        // once one yields the wrong number of findings.
        ASSERT_EQ(findings.size(), 1u) << allText(findings).toStdString();
        EXPECT_EQ(findings[0].line, 3);
        EXPECT_EQ(findings[0].severity, c.severity);
        EXPECT_TRUE(findings[0].message.contains(c.says)) << allText(findings).toStdString();
    }
}

// A header of 100,000 screens is read one line at a time: seconds, and memory by the findings.
TEST(PackageCheck, AHugeHeaderChecksInSecondsAndBoundedMemory)
{
    // The package has 100,000 header lines and an empty data.txt. Each screen then has no cells,
    // which is one finding per screen and exactly 100,000 in all.
    QTemporaryDir dir;
    QStringList headers;
    for (int i = 0; i < 100000; ++i)
        headers << header(u"S%1"_s.arg(i), QString());
    ASSERT_TRUE(writeLines(dir.filePath(u"header.txt"_s), headers));
    ASSERT_TRUE(writeLines(dir.filePath(u"data.txt"_s), {}));
    QElapsedTimer clock;
    clock.start();
    const Findings findings = checkPackage(dir.path());
    EXPECT_EQ(findings.size(), 100000u); // every screen without cells
    // Not under the sanitizer: its own time and memory would be measured.
#ifndef __SANITIZE_ADDRESS__
    EXPECT_LT(clock.elapsed(), 15000);
    // peakMemoryKb reports kilobytes, so 400 * 1024 is a 400 MB bound on the process's peak
    // resident size.
    EXPECT_LT(peakMemoryKb(), 400 * 1024); // 190 MB with the test's own lines; 1.5 GB before
#endif
}

TEST(PackageCheck, EncodingAndLineEnds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(Package().write(dir.path()));
    QFile header(dir.filePath(u"header.txt"_s));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly));
    // These are the header bytes exactly as the builder wrote them. Each case below starts from a
    // copy of them, so the cases do not affect one another.
    const QByteArray cp932 = header.readAll();
    header.close();
    // Each rewrite truncates and replaces only header.txt; data.txt stays sound, so any finding
    // comes from the header.
    const auto rewrite = [&](const QByteArray &bytes) {
        QFile f(dir.filePath(u"header.txt"_s));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // This runs the checker afresh on every call, including the call inside a failure message, and
    // returns an empty string when there is no finding.
    const auto firstMessage = [&]() {
        const Findings findings = checkPackage(dir.path());
        return findings.empty() ? QString() : findingText(findings.front());
    };

    rewrite(decodeCp932(cp932).toUtf8()); // UTF-8 without a byte-order mark
    EXPECT_TRUE(firstMessage().contains(u"without a byte-order mark"_s))
        << firstMessage().toStdString();

    // QByteArray::replace changes its object in place, so it works on a copy and leaves cp932
    // intact for the next case.
    rewrite(QByteArray(cp932).replace("\x8C\x9F", "\x81\xFF")); // not a cp932 character
    EXPECT_TRUE(firstMessage().contains(u"header.txt:1: error: bytes that are not cp932"_s))
        << firstMessage().toStdString();

    // First every CRLF becomes LF. Then CR is put back only before lines that begin with "DOC1,
    // which leaves the file with both kinds of line end.
    rewrite(QByteArray(cp932).replace("\r\n", "\n").replace("\n\"DOC1", "\r\n\"DOC1"));
    EXPECT_TRUE(firstMessage().contains(u"warning: mixed line ends"_s))
        << firstMessage().toStdString();
}

// Only header.txt exists. The single finding names data.txt, and it is an error, which makes the
// exit status 2.
TEST(PackageCheck, MissingFileIsAnError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(writeLines(dir.filePath(u"header.txt"_s), Package().headers));
    const Findings findings = checkPackage(dir.path());
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_TRUE(findings.front().file.endsWith(u"data.txt"_s));
    EXPECT_EQ(exitStatusOf(findings), 2);
}

TEST(Findings, TextJsonAndExitStatus)
{
    const Finding error{Severity::Error, u"p/data.txt"_s, 12, u"Format"_s, u"bad"_s};
    const Finding warning{Severity::Warning, u"p/header.txt"_s, 0, QString(), u"odd"_s};
    // The text form is "file:line: field: severity: message". A line of 0 and an empty field are
    // left out, as the warning shows.
    EXPECT_EQ(findingText(error), u"p/data.txt:12: Format: error: bad"_s);
    EXPECT_EQ(findingText(warning), u"p/header.txt: warning: odd"_s);

    // The JSON keeps the order of the findings, and its severity is the lower-case word.
    const QJsonArray array = QJsonDocument::fromJson(findingsJson({error, warning})).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject first = array[0].toObject();
    EXPECT_EQ(first[u"line"_s].toInt(), 12);
    EXPECT_EQ(first[u"field"_s].toString(), u"Format"_s);
    EXPECT_EQ(first[u"severity"_s].toString(), u"error"_s);
    EXPECT_EQ(array[1].toObject()[u"severity"_s].toString(), u"warning"_s);

    // No findings gives 0, warnings only give 1, and any error gives 2, whatever the order of the
    // findings.
    EXPECT_EQ(exitStatusOf({}), 0);
    EXPECT_EQ(exitStatusOf({warning}), 1);
    EXPECT_EQ(exitStatusOf({warning, error}), 2);
}

TEST(PackageFolders, FindsGroupsBelowAPackageRoot)
{
    QTemporaryDir dir;
    // G2 is written before G1, yet the result must list G1 first. The empty folder has no package
    // files and must not appear.
    ASSERT_TRUE(Package().write(dir.filePath(u"VelmoraDataV4/G2"_s)));
    ASSERT_TRUE(Package().write(dir.filePath(u"VelmoraDataV4/G1"_s)));
    QDir().mkpath(dir.filePath(u"VelmoraDataV4/empty"_s));
    const QStringList expected{dir.filePath(u"VelmoraDataV4/G1"_s),
                               dir.filePath(u"VelmoraDataV4/G2"_s)};
    // The groups are found from the folder above VelmoraDataV4 and from VelmoraDataV4 itself, and
    // a package folder yields just itself.
    EXPECT_EQ(packageFoldersIn(dir.path()), expected);
    EXPECT_EQ(packageFoldersIn(dir.filePath(u"VelmoraDataV4"_s)), expected);
    EXPECT_EQ(packageFoldersIn(expected[0]), QStringList{expected[0]});
}

} // namespace
