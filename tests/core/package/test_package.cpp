/*
 * Tests the package readers: splitting definition lines, reading header.txt lines into
 * ScreenHeader values, decoding the coded header columns, and loading one screen's cells from
 * data.txt into a CellGrid. Bad input must raise Error with a message that names the file, the
 * line, and the column or field at fault. writeLines produces the files, and the loader is
 * exercised with three encodings and three line breaks. errorOf turns a throw into its message so
 * that each case can check the text.
 */
#include "core/common/error.h"
#include "core/model/cellgrid.h"
#include "core/package/celldefinition.h"
#include "core/package/screenheader.h"
#include "support/packagebuilder.h"

#include <QTemporaryDir>

#include <climits>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// The message of the error that `f` throws, or an empty text when it throws none.
template <typename F> QString errorOf(F &&f)
{
    // Only Error is caught; any other exception passes on to the test.
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

// The splitter drops the first and last character whatever they are, then cuts at each
// quote-TAB-quote and at each tilde. Doubled quotes stay doubled, a TAB without quotes around it
// stays inside its field, and blanks are kept. Example: "a"TAB"b" loses its outer quotes, leaving
// a"TAB"b, which cuts into a and b.
TEST(DefinitionLine, CutsAtQuoteTabQuoteOnly)
{
    struct Case {
        const char *name;
        QString line;
        QStringList expected;
    } cases[] = {
        {"three fields", u"\"a\"\t\"b\"\t\"c\""_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"empty fields survive", u"\"\"\t\"\"\t\"x\""_s, {u""_s, u""_s, u"x"_s}},
        {"doubled quote stays doubled",
         u"\"say \"\"hi\"\"\"\t\"b\""_s,
         {u"say \"\"hi\"\""_s, u"b"_s}},
        {"first and last character dropped whatever they are", u"Xa\"\t\"bY"_s, {u"a"_s, u"b"_s}},
        {"a tilde cuts too", u"\"a~b\"\t\"c\""_s, {u"a"_s, u"b"_s, u"c"_s}},
        {"a bare TAB does not cut", u"\"a\tb\""_s, {u"a\tb"_s}},
        {"blanks are kept", u"\" a \"\t\"b c\""_s, {u" a "_s, u"b c"_s}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(splitDefinitionLine(c.line), c.expected) << c.name;
}

class Package : public ::testing::Test
{
protected:
    // Joins a name onto the temporary folder, which QTemporaryDir removes when the fixture ends.
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

// Field 9 holds the screen id and field 10 the name. The lookup returns the first matching line,
// so the duplicate S2 line is never chosen. An empty id gives the first line of the file, and an
// unknown id gives null.
TEST_F(Package, ChoosesTheHeaderLineOfAScreen)
{
    ASSERT_TRUE(writeLines(path(u"header.txt"_s),
                           {headerLine({{0, u"DOC1"_s}, {9, u"S1"_s}, {10, u"一覧"_s}}),
                            headerLine({{0, u"DOC1"_s}, {9, u"S2"_s}, {10, u"詳細"_s}}),
                            headerLine({{0, u"DOC1"_s}, {9, u"S2"_s}, {10, u"重複"_s}})}));
    const HeaderFile header = HeaderFile::read(path(u"header.txt"_s));
    ASSERT_EQ(header.lines.size(), 3u);
    EXPECT_EQ(header.lineForScreen(u"S2"_s)->field(10), u"詳細"_s);
    EXPECT_EQ(header.lineForScreen(QString())->field(10), u"一覧"_s);
    EXPECT_EQ(header.lineForScreen(u"S9"_s), nullptr);
}

TEST_F(Package, ReadsTheScreenHeaderColumns)
{
    // Field layout shown here: 1 version, 6 and 7 the form's long and short sides, 9 screen id, 10
    // name, 11 start address, 12 keypad at start, 13 orientation, 15 and 16 border colours, 20
    // input target.
    const QString line = headerLine({{1, u"2.1"_s},
                                     {6, u"1274"_s},
                                     {7, u" 739 "_s},
                                     {9, u"S1"_s},
                                     {10, u"検査"_s},
                                     {11, u"@A01"_s},
                                     {12, u"SHOW"_s},
                                     {13, u"P"_s},
                                     {15, u"#102030"_s},
                                     {16, u"#405060"_s},
                                     {20, u"K"_s}});
    // The file name and line number travel with the fields, so any error can name both.
    const ScreenHeader h = ScreenHeader::fromLine({u"header.txt"_s, 1, splitHeaderLine(line)});
    EXPECT_EQ(h.DocVer, u"2.1"_s);
    EXPECT_EQ(h.formLong, 1274);
    // The blanks around " 739 " are trimmed before the number is read.
    EXPECT_EQ(h.formShort, 739);
    EXPECT_EQ(h.ScreenName, u"検査"_s);
    EXPECT_EQ(h.StartAddress, u"@A01"_s);
    EXPECT_TRUE(h.keyPadAtStart);
    EXPECT_EQ(h.docOrt, ScreenOrientation::Portrait);
    EXPECT_EQ(h.headerBorderColor, u"#102030"_s);
    EXPECT_EQ(h.borderColor, u"#405060"_s);
    EXPECT_EQ(h.inpPos, KeyTarget::KeyPadBuffer);
}

// The coded header columns: anything but the listed codes is neither, and the keypad setting
// ignores case.
TEST(HeaderCodes, ReadIntoTheFormState)
{
    // Each reader knows only its own codes, so a code gives a value in at most one column. "p" is
    // not portrait because orientation is case-sensitive. "show" matches in any case but not with
    // a trailing blank, and an empty code gives Unknown or false.
    const struct {
        const char16_t *code;
        ScreenOrientation orientation;
        KeyTarget target;
        bool keyPad;
    } cases[] = {
        {u"L", ScreenOrientation::Landscape, KeyTarget::Unknown, false},
        {u"P", ScreenOrientation::Portrait, KeyTarget::Unknown, false},
        {u"C", ScreenOrientation::Unknown, KeyTarget::Cell, false},
        {u"K", ScreenOrientation::Unknown, KeyTarget::KeyPadBuffer, false},
        {u"p", ScreenOrientation::Unknown, KeyTarget::Unknown, false},
        {u"show", ScreenOrientation::Unknown, KeyTarget::Unknown, true},
        {u"SHOW", ScreenOrientation::Unknown, KeyTarget::Unknown, true},
        {u"show ", ScreenOrientation::Unknown, KeyTarget::Unknown, false},
        {u"", ScreenOrientation::Unknown, KeyTarget::Unknown, false},
    };
    for (const auto &c : cases) {
        const QString code = QString::fromUtf16(c.code);
        SCOPED_TRACE(code.toStdString());
        EXPECT_EQ(screenOrientationOf(code), c.orientation);
        EXPECT_EQ(keyTargetOf(code), c.target);
        EXPECT_EQ(keyPadShownOf(code), c.keyPad);
    }
}

TEST_F(Package, BadHeaderLinesNameFileLineAndColumn)
{
    const QString file = path(u"header.txt"_s);
    struct Case {
        const char *name;
        QString line;
        QString expectedPart;
    } cases[] = {
        {"too few fields", headerLine({{9, u"S1"_s}}, 12),
         u"20 番目の項目がありません (この行の項目は 12 個です)"_s},
        {"width is no number", headerLine({{6, u"wide"_s}, {9, u"S1"_s}}),
         u"6 番目の項目 'wide' は整数ではありません"_s},
        {"width beyond any display", headerLine({{6, u"2147483647"_s}, {9, u"S1"_s}}),
         u"6 番目の項目 '2147483647' は範囲外です (0〜100000)"_s},
        {"negative height", headerLine({{7, u"-739"_s}, {9, u"S1"_s}}),
         u"7 番目の項目 '-739' は範囲外です (0〜100000)"_s},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(writeLines(file, {u""_s, c.line}));
        const HeaderFile header = HeaderFile::read(file);
        const QString message =
            errorOf([&] { ScreenHeader::fromLine(*header.lineForScreen(u"S1"_s)); });
        EXPECT_TRUE(message.contains(file + u" の 2 行目"_s)) << message.toStdString();
        EXPECT_TRUE(message.contains(c.expectedPart)) << c.name << ": " << message.toStdString();
    }
}

TEST_F(Package, LoadsTheCellsOfOneScreenInEveryEncoding)
{
    // Field layout shown here: 8 description, 11 tag id, 13 and 14 the left and top edges, 26
    // colour, 58 parameters, 59 auto scroll.
    CellLine first{.row = 0,
                   .column = 0,
                   .type = u"N"_s,
                   .address = u"@A01"_s,
                   .more = {{8, u"寸法①"_s},
                            {11, u"3"_s},
                            {13, u" 12 "_s},
                            {14, u""_s},
                            {26, u"#FFFFFF"_s},
                            {58, u"\"a\",\"b\""_s},
                            {59, u"auto"_s}}};
    CellLine overwritten{.row = 0, .column = 1, .type = u"S"_s, .address = u"@OLD"_s};
    CellLine later{.row = 0, .column = 1, .type = u"M"_s, .address = u"@NEW"_s};
    CellLine otherScreen{.screen = u"S2"_s, .row = 1, .column = 0, .address = u"@S2"_s};
    // Holds a cell of S1 at (0,0), an empty line, two S1 lines for (0,1) where the later one
    // replaces the earlier, and one cell of S2. All nine encoding and line-break combinations must
    // read the same.
    const QStringList lines = {definitionLine(first), u""_s, definitionLine(overwritten),
                               definitionLine(otherScreen), definitionLine(later)};
    for (Encoding encoding : {Encoding::Cp932, Encoding::Utf8Bom, Encoding::Utf16LeBom}) {
        for (const QString &lineBreak : {u"\r\n"_s, u"\n"_s, u"\r"_s}) {
            ASSERT_TRUE(writeLines(path(u"data.txt"_s), lines, encoding, lineBreak));
            CellGrid grid;
            const DefinitionFile data = DefinitionFile::read(path(u"data.txt"_s));
            EXPECT_EQ(data.lines.size(), 4u); // the empty line is skipped
            // Three S1 lines are placed, including the one overwritten later, so the count is 3
            // although the grid holds two cells.
            EXPECT_EQ(loadScreenCells(data, u"S1"_s, grid), 3);
            const TCellAttr &a = grid.at(0, 0);
            EXPECT_EQ(a.CellType, u"N"_s);
            EXPECT_EQ(a.Desc, u"寸法①"_s);
            EXPECT_EQ(a.TagID, 3);
            // " 12 " is trimmed to 12, and the empty top edge reads as 0.
            EXPECT_EQ(a.X, 12);
            EXPECT_EQ(a.Y, 0);
            EXPECT_EQ(a.Color, u"#FFFFFF"_s);
            EXPECT_EQ(a.Params, u"\"a\",\"b\""_s);
            EXPECT_EQ(a.AutoScroll, u"auto"_s);
            // Left unset, RowCtrl comes out as -1.
            EXPECT_EQ(a.RowCtrl, -1);
            EXPECT_EQ(grid.at(0, 1).Address, u"@NEW"_s);
            // The S2 cell at (1,0) is skipped because only S1 is loaded.
            EXPECT_FALSE(grid.exists(1, 0));
        }
    }
}

TEST_F(Package, BadDefinitionLinesNameFileLineAndField)
{
    struct Case {
        const char *name;
        QString line;
        QString expectedPart;
    } cases[] = {
        {"too few fields", definitionLine({}, 42), u"項目が 42 個しかありません (60 個必要です)"_s},
        {"row outside the grid", definitionLine({.row = 513}),
         u"セルの位置 (行 513, 列 0) がグリッド"_s},
        {"column outside the grid", definitionLine({.column = -1}), u"セルの位置 (行 0, 列 -1)"_s},
        {"text in an integer column", definitionLine({.more = {{15, u"12px"_s}}}),
         u"15 列目 (Width): '12px' は整数ではありません"_s},
        {"top edge that overflows with the height",
         definitionLine({.more = {{14, u"2147483647"_s}, {16, u"40"_s}}}),
         u"14 列目 (Y): '2147483647' は範囲外です (-100000〜100000)"_s},
        {"left edge far to the left", definitionLine({.more = {{13, u"-100001"_s}}}),
         u"13 列目 (X): '-100001' は範囲外です (-100000〜100000)"_s},
        {"negative width", definitionLine({.more = {{15, u"-1"_s}}}),
         u"15 列目 (Width): '-1' は範囲外です (0〜100000)"_s},
        {"height beyond any screen", definitionLine({.more = {{16, u"100001"_s}}}),
         u"16 列目 (Height): '100001' は範囲外です (0〜100000)"_s},
        {"smallest font size code", definitionLine({.more = {{25, u"-2147483648"_s}}}),
         u"25 列目 (FontSize): '-2147483648' は範囲外です (0〜1000)"_s},
        {"font size code past the range", definitionLine({.more = {{25, u"1001"_s}}}),
         u"25 列目 (FontSize): '1001' は範囲外です (0〜1000)"_s},
        {"negative margin", definitionLine({.more = {{37, u"-4"_s}}}),
         u"37 列目 (Margins): '-4' は範囲外です (0〜100000)"_s},
        {"negative maximum length", definitionLine({.more = {{38, u"-1"_s}}}),
         u"38 列目 (InputMaxLength): '-1' は範囲外です (0〜100000)"_s},
    };
    const QString file = path(u"data.txt"_s);
    for (const auto &c : cases) {
        ASSERT_TRUE(writeLines(file, {definitionLine({}), c.line}));
        CellGrid grid;
        const QString message =
            errorOf([&] { loadScreenCells(DefinitionFile::read(file), u"S1"_s, grid); });
        EXPECT_TRUE(message.contains(file + u" の 2 行目"_s))
            << c.name << ": " << message.toStdString();
        EXPECT_TRUE(message.contains(c.expectedPart)) << c.name << ": " << message.toStdString();
    }
}

TEST_F(Package, IntegersAtTheEdgesOfTheirRangesLoad)
{
    const QString file = path(u"data.txt"_s);
    // Every range is tested at its limit. The two tag id fields accept the whole int range, from
    // INT_MIN to INT_MAX.
    ASSERT_TRUE(writeLines(file, {definitionLine({.more = {{11, u"-2147483648"_s},
                                                           {12, u"2147483647"_s},
                                                           {13, u"-100000"_s},
                                                           {14, u"100000"_s},
                                                           {15, u"100000"_s},
                                                           {16, u"100000"_s},
                                                           {25, u" 1000 "_s},
                                                           {37, u"100000"_s},
                                                           {38, u"100000"_s}}}),
                                  definitionLine({.column = 1, .more = {{25, u" "_s}}})}));
    CellGrid grid;
    ASSERT_EQ(loadScreenCells(DefinitionFile::read(file), u"S1"_s, grid), 2);
    const TCellAttr &edge = grid.at(0, 0);
    EXPECT_EQ(edge.TagID, INT_MIN); // tag numbers are only compared
    EXPECT_EQ(edge.TagIDNextPos, INT_MAX);
    EXPECT_EQ(edge.X, -100000);
    // The largest top edge plus the largest height, 100000 + 100000 = 200000, still fits an int.
    EXPECT_EQ(edge.Y + edge.Height, 200000);
    EXPECT_EQ(edge.Width, 100000);
    // " 1000 " is trimmed before the range check, so the upper limit itself loads.
    EXPECT_EQ(edge.FontSize, 1000);
    EXPECT_EQ(edge.Margins, 100000);
    EXPECT_EQ(edge.InputMaxLength, 100000);
    EXPECT_EQ(grid.at(0, 1).FontSize, 0); // blank keeps the face's size
}

TEST_F(Package, MissingFileIsNamed)
{
    const QString missing = path(u"nowhere/data.txt"_s);
    // The error message names the path that could not be read.
    EXPECT_TRUE(errorOf([&] { DefinitionFile::read(missing); }).contains(missing));
}

} // namespace
