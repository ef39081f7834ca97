// The entry document headless: opening a screen from a package, the one writer of cell values
// and what each write tells the screen, and the start cell.

#include "core/config/terminalconfig.h"
#include "core/entry/entrydocument.h"
#include "core/records/recordstore.h"
#include "support/fakescreen.h"
#include "support/gridcells.h"
#include "support/qstringprinter.h"
#include "support/terminalfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

using Place = test::FakeScreen::Place;

// Members are built in declaration order, so `terminal` and `port` exist before `document` takes
// the session, the database and the port in its initializer.
class EntryDocumentTest : public ::testing::Test
{
protected:
    // Runs after `document` is built, so the fake screen records every notification the model
    // sends from here on.
    EntryDocumentTest() { port.watch(document.model()); }

    // Returns the stored cell so a test can set its `Data` directly, bypassing the document's
    // writers and their notifications.
    TCellAttr &put(int row, int column, const QString &type, const QString &address = QString())
    {
        return test::putCell(document.model(), row, column, type, address);
    }
    const TCellAttr &at(int row, int column) const
    {
        return document.model().grid().at(row, column);
    }

    test::TerminalFixture terminal;
    test::FakeScreen port;
    EntryDocument document{terminal.session, terminal.db->sqlite(), port};
};

// Group G1 holds a header naming S1 and definitions for two screens. Opening S1 loads only S1's
// cells. The on-load line attached to `@TITLE` sets it to "loaded", but only when `runOnLoad` is
// called after `open`.
TEST_F(EntryDocumentTest, OpenReadsTheConfigurationAndTheScreenAndRunsOnLoadLinesOnlyWhenAsked)
{
    const QString lines[] = {
        test::definitionLine({u"S1"_s,
                              u"H"_s,
                              0,
                              0,
                              u"M"_s,
                              u"@TITLE"_s,
                              {{53, uR"(settext("@TITLE","loaded"))"_s}}}),
        test::definitionLine({u"S1"_s, u"D"_s, 1, 0, u"N"_s, u"@N"_s}),
        test::definitionLine({u"S2"_s, u"D"_s, 0, 0, u"N"_s, u"@OTHER"_s}),
    };
    ASSERT_TRUE(terminal.writeGroup(
        u"G1"_s, {test::headerLine({{9, u"S1"_s}, {6, u"1274"_s}, {7, u"739"_s}, {11, u"@N"_s}})},
        {lines[0], lines[1], lines[2]}));
    const TerminalConfig config = TerminalConfig::read(terminal.config.iniPath);

    // The group, document and screen ids land in the model state, while the folders come from the
    // terminal configuration read just above.
    const ScreenLayout layout = document.open(config, {u"G1"_s, u"DOC1"_s, u"S1"_s});
    const EntryFormState &state = document.model().state();
    EXPECT_TRUE(layout.headerFound);
    EXPECT_EQ(state.GrpID, u"G1"_s);
    EXPECT_EQ(state.DocID, u"DOC1"_s);
    EXPECT_EQ(state.extSDpath, config.packageFolder());
    EXPECT_EQ(state.imageFolder, config.imageFolder());
    EXPECT_FALSE(state.httpUse);
    EXPECT_EQ(at(1, 0).Address, u"@N"_s);
    EXPECT_FALSE(document.model().GetCellInfoTemp(u"@OTHER"_s, kNoTag)); // another screen's
    EXPECT_TRUE(at(0, 0).Data.isEmpty()); // on-load lines wait for the screen's controls

    // Calls run in this order: `open`, then `runOnLoad`, then `focusStartCell`, which focuses the
    // `@N` cell at row 1, column 0.
    document.runOnLoad();
    EXPECT_EQ(at(0, 0).Data, u"loaded"_s);
    document.focusStartCell();
    EXPECT_EQ(port.focused, (std::vector<Place>{{1, 0}}));
}

// Every write tells the screen once; only a value the program sets is to be shown there.
TEST_F(EntryDocumentTest, EveryWriteTellsTheScreenOnceAndShowsOnlyProgramValues)
{
    put(0, 0, u"N"_s);
    put(3, 2, u"D"_s);
    // Each row runs one writer on cell (3,2) and gives the texts expected afterwards. The rows
    // build on one another: "quiet" keeps the "2017/03/05" format left by "set", and "input keeps
    // the format" keeps "one" from the row before it.
    struct Write {
        const char *name;
        std::function<void()> write;
        bool shown;
        QString data;
        QString formatted;
    };
    const Write writes[] = {
        {"set",
         [&] {
             document.setValue({3, 2}, u"20170305"_s, u"2017/03/05"_s);
         },
         true, u"20170305"_s, u"2017/03/05"_s},
        {"quiet",
         [&] {
             document.setQuietly({3, 2}, u"x"_s);
         },
         false, u"x"_s, u"2017/03/05"_s},
        {"input",
         [&] {
             document.takeInput({3, 2}, u"1"_s, u"one"_s);
         },
         false, u"1"_s, u"one"_s},
        {"input keeps the format",
         [&] {
             document.takeInput({3, 2}, u"2"_s);
         },
         false, u"2"_s, u"one"_s},
        {"entry kind",
         [&] {
             document.setEntryKind({3, 2}, ENTRY_OUT_OF_RANGE_ACCEPTED);
         },
         false, u"2"_s, u"one"_s},
    };
    for (const Write &w : writes) {
        SCOPED_TRACE(w.name);
        // The fake screen's records are cleared so each row sees only its own notifications.
        port.changed.clear();
        port.shown.clear();
        port.shownData.clear();
        w.write();
        // Every writer reports the change exactly once, but only `setValue` asks the screen to
        // show the new value.
        EXPECT_EQ(port.changed, (std::vector<Place>{{3, 2}}));
        EXPECT_EQ(port.shown.size(), w.shown ? 1u : 0u);
        EXPECT_EQ(at(3, 2).Data, w.data);
        EXPECT_EQ(at(3, 2).DataFormatted, w.formatted);
    }
    // `setEntryKind` stores the kind in `cmdID` without touching either text, so the last row
    // still expects "2" and "one".
    EXPECT_EQ(at(3, 2).cmdID, ENTRY_OUT_OF_RANGE_ACCEPTED);
    // The screen is told after both texts are stored.
    document.setValue({3, 2}, u"20170305"_s, u"2017/03/05"_s);
    // `shownData` captures "Data|DataFormatted" when the screen is told, so both texts being
    // present proves they were stored before the notice.
    EXPECT_EQ(port.shownData, QStringList{u"20170305|2017/03/05"_s});
}

TEST_F(EntryDocumentTest, ReadAndClearTellTheScreenOfEachCellTheyWrite)
{
    // `@LOT` is the key cell holding "L1". `@CAPTION` is of type "S" and holds "kept", which
    // `clearRecord` must leave alone.
    put(0, 0, u"C"_s, u"@LOT"_s).Data = u"L1"_s;
    put(0, 1, u"M"_s, u"@A"_s);
    put(0, 2, u"S"_s, u"@CAPTION"_s).Data = u"kept"_s;
    EntryModel &model = document.model();
    model.state().DocID = u"DOC1"_s;
    model.state().ScrnID = u"S1"_s;
    // Makes `@LOT` the record key. After the table is created, the input into `@A` is written to
    // the record store so `readRecord` has a stored row to find.
    model.setKey(u"@LOT"_s);
    document.records().createTable();
    document.takeInput({0, 1}, u"v"_s, u"[v]"_s);
    document.records().write(0, 1, ENTRY_ORDINARY, QString());

    port.changed.clear();
    // Only the key cell and `@A` are cleared and reported. The key is cleared too, so it is put
    // back quietly before the read below.
    document.clearRecord();
    EXPECT_EQ(port.changed, (std::vector<Place>{{0, 0}, {0, 1}}));
    EXPECT_EQ(at(0, 2).Data, u"kept"_s);

    document.setQuietly({0, 0}, u"L1"_s);
    port.changed.clear();
    port.shown.clear();
    // The read fills `@A` from the stored row, showing "[v]" as its formatted text. It notifies
    // the screen for that one cell only, and the changed list matches the shown list exactly.
    document.readRecord();
    EXPECT_EQ(port.shown, (std::vector<Place>{{0, 1}}));
    EXPECT_EQ(port.changed, port.shown);
    EXPECT_EQ(at(0, 1).DataFormatted, u"[v]"_s);
}

// Cells that are tapped rather than entered never take the first focus, on opening or after a
// clear; the keypad follows the screen's setting either way.
TEST_F(EntryDocumentTest, OneStartCellRuleLeavesTappedCellsOut)
{
    // Types M, L, T and S can take the first focus, while B, G, X and A are tapped and never can.
    const struct {
        const char16_t *type;
        bool focused;
    } cases[] = {{u"M", true},  {u"L", true},  {u"T", true},  {u"S", true},
                 {u"B", false}, {u"G", false}, {u"X", false}, {u"A", false}};
    EntryModel &model = document.model();
    model.state().StartAddress = u"@START"_s;
    model.state().keyPadAtStart = true;
    for (const auto &c : cases) {
        const QString type = QString::fromUtf16(c.type);
        SCOPED_TRACE(type.toStdString());
        // Each case rewrites the same cell at `@START` with a new type, so only that type decides
        // the result.
        put(0, 0, type, u"@START"_s);
        EXPECT_EQ(document.startCell() != nullptr, c.focused);
        for (bool clearing : {false, true}) {
            port.focused.clear();
            port.keyPad.clear();
            // Both paths share one rule: focus goes to the start cell only when its type allows
            // it, while the keypad is set once to `keyPadAtStart` either way.
            clearing ? document.clearRecord() : document.focusStartCell();
            EXPECT_EQ(port.focused.size(), c.focused ? 1u : 0u);
            EXPECT_EQ(port.keyPad, std::vector<bool>{true});
        }
    }
}

} // namespace
