/*
 * Tests the soft keypad: keyFaces gives the captions and enabled states of the fourteen keys for a
 * cell type, parameter text and page, and pressKey applies one key to the edit text under a length
 * limit, a type and the current time. Two tests also cover cell rules: findCellByTag scanning the
 * grid for a tag, and the colours chosen on leaving edit and list cells.
 */
#include "core/input/keyfaces.h"
#include "core/model/cellgrid.h"
#include "core/model/cellrules.h"
#include "support/qstringprinter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// Captions in key order, so a whole face set compares as one joined string.
QStringList captionsOf(const KeyFaces &faces)
{
    QStringList texts;
    for (const KeyFace &face : faces)
        texts << face.caption;
    return texts;
}

// One character per key, 1 for enabled and 0 for disabled.
QString enabledOf(const KeyFaces &faces)
{
    QString marks;
    for (const KeyFace &face : faces)
        marks += face.enabled ? u'1' : u'0';
    return marks;
}

TEST(KeyFaces, CaptionsAndStatesByCellType)
{
    // C pages through character sets, and a page past the last shows blank captions with the page
    // keys still on. For K, button: entries name keys by first character, 1 to 9 then 0 for the
    // tenth key, and only named keys are enabled.
    struct Case {
        QString type;
        QString param;
        int page;
        QString captions; // joined by "|"
        QString enabled;
    } cases[] = {
        {u"N"_s, {}, 0, u"1|2|3|4|5|6|7|8|9|0|+/-|.|－|"_s, u"11111111111110"_s},
        {u"D"_s, {}, 0, u"1|2|3|4|5|6|7|8|9|0||日付|－|"_s, u"11111111110110"_s},
        {u"T"_s, {}, 0, u"1|2|3|4|5|6|7|8|9|0||時刻|－|"_s, u"11111111110110"_s},
        {u"C"_s, {}, 0, u"0|1|2|3|4|5|6|7|8|9|0..9|A..J|K..T|U..."_s, u"11111111111111"_s},
        {u"C"_s, {}, 3, u"U|V|W|X|Y|Z|-|(|)|sp|0..9|A..J|K..T|U..."_s, u"11111111111111"_s},
        {u"C"_s, {}, 7, u"||||||||||0..9|A..J|K..T|U..."_s, u"11111111111111"_s},
        {u"L"_s, {}, 0, u"|||||||||||||"_s, u"11111111111111"_s},
        {u"n"_s, {}, 0, u"|||||||||||||"_s, u"11111111111111"_s}, // letters are exact
        // Keys named by the first character; a blank ends the entry; other first characters
        // and entries of other keywords are ignored.
        {u"K"_s, uR"(red;button:"1:OK","0:保留" 2:NG)"_s, 0, u"OK|||||||||保留||||"_s,
         u"10000000010000"_s},
        {u"K"_s, u"button:1:OK,X:bad,3:再 検"_s, 0, u"OK||再|||||||||||"_s, u"10100000000000"_s},
        {u"K"_s, {}, 0, u"|||||||||||||"_s, u"00000000000000"_s},
    };
    for (const Case &c : cases) {
        const KeyFaces faces = keyFaces(c.type, c.param, c.page);
        EXPECT_EQ(captionsOf(faces).join(u'|'), c.captions)
            << c.type.toStdString() << c.param.toStdString();
        EXPECT_EQ(enabledOf(faces), c.enabled) << c.type.toStdString() << c.param.toStdString();
    }
}

TEST(KeyFaces, KeyPressesUnderTheLimit)
{
    // A fixed instant, so the date and time keys give predictable text.
    const QDateTime now(QDate(2026, 1, 2), QTime(7, 4));
    // A key types only while the text is under the limit, and +/- flips only a leading minus,
    // leaving an inner one; the date and time keys replace the whole text.
    struct Case {
        QString caption;
        QString text;
        int limit;
        QString type;
        QString expected;
    } cases[] = {
        {u"3"_s, u"12"_s, 3, u"N"_s, u"123"_s},
        {u"4"_s, u"123"_s, 3, u"N"_s, u"123"_s},
        {u"+/-"_s, u"123"_s, 3, u"N"_s, u"123"_s},
        {u"+/-"_s, u"-5"_s, 9, u"N"_s, u"5"_s},
        {u"+/-"_s, u"5"_s, 9, u"N"_s, u"-5"_s},
        {u"+/-"_s, u"1-2"_s, 9, u"N"_s, u"-1-2"_s},
        {u"+/-"_s, u"-1-2"_s, 9, u"N"_s, u"12"_s},
        {u"1"_s, QString(), 0, u"N"_s, QString()}, // no limit set: the keypad types nothing
        {u"sp"_s, u"AB"_s, 3, u"C"_s, u"AB "_s},
        {u"sp"_s, u"ABC"_s, 3, u"C"_s, u"ABC"_s},
        {u"－"_s, u"1"_s, 3, u"D"_s, u"1－"_s},
        {u"日付"_s, u"99999999"_s, 8, u"D"_s, u"20260102"_s},
        {u"時刻"_s, u"123456"_s, 2, u"T"_s, u"0704"_s}, // replaces, whatever the limit
        {u"NG"_s, u"OK"_s, 0, u"K"_s, u"NG"_s},
        {QString(), u"7"_s, 5, u"L"_s, u"7"_s},
    };
    for (const Case &c : cases) {
        const KeyPress press = pressKey(c.caption, c.text, c.limit, c.type, now);
        EXPECT_FALSE(press.pageChange);
        EXPECT_EQ(press.text, c.expected)
            << c.caption.toStdString() << " on " << c.text.toStdString();
    }
    // A page key turns the page instead of typing: K..T is page 2, and the text is left unchanged.
    const KeyPress page = pressKey(u"K..T"_s, u"AB"_s, 0, u"C"_s, now);
    EXPECT_TRUE(page.pageChange);
    EXPECT_EQ(page.page, 2);
    EXPECT_EQ(page.text, u"AB"_s);
}

TEST(CellRules, NextCellByTagInScanOrder)
{
    // Rows are scanned from the top and columns left to right, the first match wins, and the scan
    // stops at the first empty row.
    CellGrid grid;
    auto put = [&](int row, int column, int tag) {
        TCellAttr &cell = grid.cell(row, column);
        cell.Row = row;
        cell.Column = column;
        cell.setCellType(u"N"_s);
        cell.TagID = tag;
    };
    put(0, 0, 5);
    put(0, 1, 7);
    put(1, 0, 7);
    put(3, 0, 9); // after the empty row 2: never reached
    CellPlace place;
    ASSERT_TRUE(findCellByTag(grid, 7, &place));
    EXPECT_EQ(place.row, 0);
    EXPECT_EQ(place.column, 1);
    EXPECT_FALSE(findCellByTag(grid, 9, &place));
}

TEST(CellRules, ExitColours)
{
    // Each colour field holds a distinct marker, so each case shows which field was chosen.
    TCellAttr cell;
    cell.Color = u"#N"_s;
    cell.FontColor = u"#n"_s;
    cell.ColorEntered = u"#E"_s;
    cell.FontColorEntered = u"#e"_s;
    cell.ColorOutRange1 = u"#1"_s;
    cell.ColorOutRange2 = u"#2"_s;
    struct Case {
        int cmdID;
        bool empty;
        bool sameEntered;
        QString edit;
        QString list;
    } cases[] = {
        {0, false, false, u"#E"_s, u"#E"_s}, {3, false, false, u"#1"_s, u"#1"_s},
        {4, false, false, u"#2"_s, u"#2"_s}, {3, true, false, u"#N"_s, u"#N"_s},
        {3, false, true, u"#1"_s, u"#N"_s},  {0, false, true, u"#N"_s, u"#N"_s},
    };
    // cmdID 3 and 4 pick the first and second out-of-range colours, and an empty cell falls back
    // to the normal colour. When the entered font and background colours match, the normal colour
    // is used, except for an edit cell with cmdID 3. The list call takes the negated flag, so both
    // calls see the same filled or empty state.
    for (const Case &c : cases) {
        TCellAttr probe = cell;
        probe.cmdID = c.cmdID;
        if (c.sameEntered)
            probe.FontColorEntered = probe.ColorEntered;
        EXPECT_EQ(editExitColors(probe, c.empty).background, c.edit) << c.cmdID;
        EXPECT_EQ(listExitColors(probe, !c.empty).background, c.list) << c.cmdID;
    }
}

} // namespace
