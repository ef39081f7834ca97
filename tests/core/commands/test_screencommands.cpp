/*
 * Tests changescreen, screenlist, clear and read. changescreen asks whether to save only when a
 * cell's event line carries the rec("marked");sync("rw") marker and the key is complete, then runs
 * every cell's onClose line, switches and carries on with the rest of the line. rec calls land in
 * calls with their text at index 1, so each test compares the order in which lines ran. An error
 * in an onClose line stops the switch; a switch inside one does not rerun the onClose lines.
 */
#include "core/commands/commandfixture.h"

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::CommandFixture;

namespace {

// Asked before switching; the Yes caption is "切替" and the No caption "保存", and every answer still
// switches.
const QString kSwitchQuestion =
    u"入力画面を切り替えます。\n更新が必要なデータがありますが、保存しますか？"_s;

class ScreenCommands : public CommandFixture
{
protected:
    ScreenCommands()
    {
        put(0, 0, u"M"_s, u"@KEY"_s, u"k1"_s);
        put(0, 1, u"M"_s, u"@V"_s);
        // put returns the cell, so its onClose line can be set in place.
        put(1, 0, u"B"_s, u"@BTN"_s).onClose = uR"~(rec("closed 1,0"))~"_s;
        put(1, 1, u"M"_s, u"@W"_s).onClose = uR"~(rec("closed 1,1"))~"_s;
        // Makes @KEY the record key, whose value decides whether the question is asked.
        session.Key[0] = u"@KEY"_s;
    }
};

struct SwitchCase {
    const char *title;
    QString markerField; // "onLoad", "onClick", "onClose" or empty for no marker
    QString key;
    std::optional<QuestionAnswer> answer; // none: no question expected
};

TEST_F(ScreenCommands, ChangeScreenAsksOnlyWithMarkerAndKeyAndAlwaysSwitches)
{
    const SwitchCase cases[] = {
        {"no marker", QString(), u"k1"_s, std::nullopt},
        {"marker, key incomplete", u"onClick"_s, QString(), std::nullopt},
        {"marker in onLoad, switch", u"onLoad"_s, u"k1"_s, QuestionAnswer::Yes},
        {"marker in onClick, save", u"onClick"_s, u"k1"_s, QuestionAnswer::No},
        {"marker in onClose, save", u"onClose"_s, u"k1"_s, QuestionAnswer::No},
        {"marker, box closed", u"onClick"_s, u"k1"_s, QuestionAnswer::Closed},
    };
    for (const SwitchCase &c : cases) {
        SCOPED_TRACE(c.title);
        TCellAttr &marked = model.grid().cell(0, 1);
        // Cleared each case so only the field the case names carries the marker.
        marked.onLoad = marked.onClick = marked.onClose = QString();
        const QString marker = uR"~(rec("marked");sync("rw"))~"_s;
        if (c.markerField == u"onLoad")
            marked.onLoad = marker;
        else if (c.markerField == u"onClick")
            marked.onClick = marker;
        else if (c.markerField == u"onClose")
            marked.onClose = marker;
        // An empty key value leaves the key incomplete, which suppresses the question.
        model.grid().cell(0, 0).Data = c.key;
        calls.clear();
        port.questions.clear();
        port.switchedTo.clear();
        // An answer is queued only when a question is expected, so an unexpected question finds
        // none.
        if (c.answer)
            port.yesNoAnswers.push_back(*c.answer);

        run(uR"~(changescreen("S2");rec("after"))~"_s);

        ASSERT_EQ(port.questions.size(), c.answer ? 1u : 0u);
        if (c.answer) {
            EXPECT_EQ(port.questions[0].message, kSwitchQuestion);
            EXPECT_EQ(port.questions[0].yesCaption, u"切替"_s);
            EXPECT_EQ(port.questions[0].noCaption, u"保存"_s);
        }
        QStringList expected;
        // Only an onClose marker runs during the switch, and cell (0,1) runs before (1,0) and
        // (1,1).
        if (c.markerField == u"onClose")
            expected << u"marked"_s;
        expected << u"closed 1,0"_s << u"closed 1,1"_s << u"after"_s;
        QStringList ran;
        for (const QStringList &call : calls)
            ran << call[1];
        EXPECT_EQ(ran, expected);
        EXPECT_EQ(port.switchedTo, QStringList{u"S2"_s});
        EXPECT_TRUE(port.errors.isEmpty());
    }
}

// fail reports "probe failed"; the other onClose line, the switch and the rest of the line never
// run.
TEST_F(ScreenCommands, AnErrorInAnOnCloseLineStopsTheSwitch)
{
    model.grid().cell(1, 0).onClose = uR"~(fail())~"_s;
    run(uR"~(changescreen("S2");rec("after"))~"_s);
    EXPECT_EQ(port.errors, QStringList{u"probe failed"_s});
    EXPECT_TRUE(port.switchedTo.isEmpty());
    EXPECT_EQ(calls, (std::vector<QStringList>{{u"fail"_s}}));
}

// The nested changescreen("S3") switches but does not run the onClose lines again; both switches
// are recorded, S3 first.
TEST_F(ScreenCommands, ASwitchInAnOnCloseLineRunsTheOnCloseLinesOnce)
{
    model.grid().cell(1, 0).onClose = uR"~(rec("closed 1,0");changescreen("S3"))~"_s;
    run(uR"~(changescreen("S2");rec("after"))~"_s);
    QStringList ran;
    for (const QStringList &call : calls)
        ran << call[1];
    EXPECT_EQ(ran, (QStringList{u"closed 1,0"_s, u"closed 1,1"_s, u"after"_s}));
    EXPECT_EQ(port.switchedTo, (QStringList{u"S3"_s, u"S2"_s})); // the last switch asked wins
    EXPECT_TRUE(port.errors.isEmpty());

    calls.clear();
    // Both rec lines run again here, giving two calls.
    runner.ExecCommandOnClose(); // the screen's own end, a later time: the lines run again
    EXPECT_EQ(calls.size(), 2u);
}

// Only lowercase "on" enables the list; "ON", "off" and an empty argument all disable it.
TEST_F(ScreenCommands, ScreenListIsEnabledOnlyByExactOn)
{
    const std::pair<QString, bool> cases[] = {
        {u"on"_s, true}, {u"ON"_s, false}, {u"off"_s, false}, {QString(), false}};
    for (const auto &[mode, enabled] : cases) {
        port.screenListEnabled.reset();
        run(u"screenlist(\""_s + mode + u"\")"_s);
        EXPECT_EQ(port.screenListEnabled, std::optional<bool>(enabled)) << mode.toStdString();
    }
}

// clear empties the cells in memory and redraws without removing the stored record, so read under
// the same key brings both values back; a key with no record leaves the cells empty and reports no
// error.
TEST_F(ScreenCommands, ClearEmptiesInMemoryAndReadBringsTheRecordBack)
{
    run(uR"~(settext("@V","one");settext("@W","two"))~"_s);
    port.shown.clear();

    run(u"clear();sync(\"rw\")"_s);
    EXPECT_EQ(cellAt(u"@V"_s).Data, QString());
    EXPECT_EQ(cellAt(u"@W"_s).DataFormatted, QString());
    EXPECT_FALSE(port.shown.empty());

    run(uR"~(settext("@KEY","k1");read())~"_s);
    EXPECT_EQ(cellAt(u"@V"_s).Data, u"one"_s);
    EXPECT_EQ(cellAt(u"@W"_s).DataFormatted, u"two"_s);

    run(uR"~(settext("@KEY","other");clear();READ())~"_s); // a key with no record
    EXPECT_EQ(cellAt(u"@V"_s).Data, QString());
    EXPECT_TRUE(port.errors.isEmpty());
}

} // namespace
