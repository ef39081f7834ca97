// The demo documents' command lines at work on real entry screens: the record key made of two
// header cells, the read on load, a branch that derives a text, and a switch between screens.
#include "core/commands/commandrunner.h"
#include "core/records/recordstore.h"
#include "support/fakescreen.h"
#include "support/terminalfixture.h"
#include "support/testpaths.h"
#include "ui/screens/entryscreen.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

class DemoScreens : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dialogs.answers = {true, true, true};
        ASSERT_TRUE(terminal.writeConfig(u"MYSUSE=OFF\n"_s, sourcePath(u"demo"_s)));
        File_Open(*terminal.db, terminal.config, terminal.exeFile());
    }

    std::unique_ptr<Tvelmora02Frm> open(const QString &screen)
    {
        auto form = std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs);
        form->model().state().GrpID = u"G001"_s;
        form->model().state().DocID = u"KS-1021"_s;
        form->model().state().ScrnID = screen;
        form->FormShow();
        return form;
    }

    // Puts a value into a cell the way a commit does, then runs the cell's onClick line.
    void commit(Tvelmora02Frm &form, const QString &address, const QString &value)
    {
        ASSERT_TRUE(form.model().GetCellInfoTemp(address, kNoTag)) << address.toStdString();
        const int row = form.model().session().CellInfoTemp.Row;
        const int column = form.model().session().CellInfoTemp.Column;
        form.document().setValue({row, column}, value, value);
        form.records().write(row, column, 0, QString());
        form.runner().ExecCommand(form.model().grid().at(row, column).onClick);
    }

    QString value(Tvelmora02Frm &form, const QString &address)
    {
        return form.model().GetDataByAddress(-1, address);
    }

    TerminalFixture terminal;
    FakeScreen dialogs;
};

TEST_F(DemoScreens, KeyBranchSwitchAndReadBack)
{
    {
        auto s1 = open(u"S01"_s);
        commit(*s1, u"@HINBAN"_s, u"BR-100"_s);
        commit(*s1, u"@LOT"_s, u"42"_s);
        commit(*s1, u"@A1"_s, u"25.01"_s);
        commit(*s1, u"@J1"_s, u"不合格"_s); // the branch derives the defect-code text
        EXPECT_EQ(value(*s1, u"@CODE1"_s), u"要入力"_s);
        commit(*s1, u"@J1"_s, u"合格"_s);
        EXPECT_EQ(value(*s1, u"@CODE1"_s), QString());
        commit(*s1, u"@J2"_s, u"不合格"_s);
        // The screen switch hands the key values over through extra values.
        QTimer::singleShot(0, s1.get(), [&] { commit(*s1, u"@NEXT"_s, QString()); });
        EXPECT_EQ(s1->exec(), Tvelmora02Frm::ResultSwitchScreen);
        EXPECT_EQ(s1->switchedScreen(), u"S02"_s);
    }
    {
        auto s2 = open(u"S02"_s);
        EXPECT_EQ(value(*s2, u"@HINBAN"_s), u"BR-100"_s);
        EXPECT_EQ(value(*s2, u"@LOT"_s), u"42"_s);
        commit(*s2, u"@P1"_s, u"1.234"_s);
        // Leaving this screen asks whether to save first (the screen carries the sync marker).
        QTimer::singleShot(0, s2.get(), [&] { commit(*s2, u"@BACK"_s, QString()); });
        EXPECT_EQ(s2->exec(), Tvelmora02Frm::ResultSwitchScreen);
        ASSERT_EQ(dialogs.questions.size(), 1);
        EXPECT_TRUE(dialogs.questions[0].message.startsWith(u"入力画面を切り替えます。"_s));
    }
    {
        // Back on the first screen the record is read again on load.
        auto s1 = open(u"S01"_s);
        EXPECT_EQ(value(*s1, u"@HINBAN"_s), u"BR-100"_s);
        EXPECT_EQ(value(*s1, u"@A1"_s), u"25.01"_s);
        EXPECT_EQ(value(*s1, u"@J2"_s), u"不合格"_s);
        EXPECT_EQ(value(*s1, u"@CODE2"_s), u"要入力"_s);
        // "clear" empties the screen but not the store; entering the lot again reads it back.
        commit(*s1, u"@CLEAR"_s, QString());
        EXPECT_EQ(value(*s1, u"@A1"_s), QString());
        commit(*s1, u"@HINBAN"_s, u"BR-100"_s);
        commit(*s1, u"@LOT"_s, u"42"_s);
        EXPECT_EQ(value(*s1, u"@A1"_s), u"25.01"_s);
    }
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

} // namespace
