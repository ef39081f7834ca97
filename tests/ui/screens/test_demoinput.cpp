// The bundled inspection sheet filled in with the keypad alone, as a worker would, and read back
// by a fresh entry screen once the same record key is entered again.
#include "support/inputscreen.h"
#include "support/qstringprinter.h"
#include "support/testpaths.h"
#include "ui/controls/xcheckbox.h"
#include "ui/controls/xpanel.h"
#include "ui/screens/cellevents.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

QDateTime demoClock()
{
    return QDateTime(QDate(2026, 12, 1), QTime(8, 30));
}

class DemoInput : public InputScreenTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            terminal.writeConfig(u"MYSUSE=OFF\nTOUCHKEYBOARD=none\n"_s, sourcePath(u"demo"_s)));
    }
    void openSheet()
    {
        openScreen(u"G001"_s, u"KS-1021"_s, u"S01"_s);
        form->keyPad().setClock(&demoClock);
    }
    // Part number BR7 on the letter pages and lot 42 on the number keys, each with Enter.
    void enterKeyWithKeypad()
    {
        tap({"pb_sp2", "pb_2", "pb_sp3", "pb_8", "pb_sp1", "pb_8", "pb_ent"});
        tap({"pb_4", "pb_2", "pb_ent"});
    }
    QString shown(const QString &address) const
    {
        form->model().GetCellInfoTemp(address, kNoTag);
        const TCellInfo &info = form->model().session().CellInfoTemp;
        auto *e = edit(info.Row, info.Column);
        return e ? e->text() : QString();
    }
};

TEST_F(DemoInput, KeypadFillsTheSheetAndTheKeyReadsItBack)
{
    openSheet();
    ASSERT_EQ(focusedName(), u"Cell000001"_s); // the part number is the start cell
    enterKeyWithKeypad();
    EXPECT_EQ(shown(u"@HINBAN"_s), u"BR7"_s);
    EXPECT_EQ(form->KbdDesc()->caption(), u"検査日 (年月日8桁)"_s); // on to the date
    tap({"pb_sp2", "pb_ent"});
    EXPECT_EQ(stored(u"@KENSABI"_s, u"S01"_s)->formatted, u"2026/12/01"_s);

    focus(3, 1); // sample 1, dimension A, then B, then the appearance check box
    tap({"pb_2", "pb_5", "pb_sp2", "pb_0", "pb_2", "pb_ent"});
    tap({"pb_1", "pb_2", "pb_sp2", "pb_5", "pb_ent"});
    EXPECT_EQ(focusedName(), u"Cell003003"_s);
    EXPECT_TRUE(form->l_keyPad()->isHidden());
    QWidget *box = form->cellControl(3, 3);
    QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    EXPECT_EQ(stored(u"@A1"_s, u"S01"_s)->formatted, u"25.02"_s);
    EXPECT_EQ(stored(u"@B1"_s, u"S01"_s)->formatted, u"12.50"_s);
    EXPECT_EQ(stored(u"@X1"_s, u"S01"_s)->data, u"1"_s);

    dialogs.answer = true;
    tap({"pb_ret"});
    ASSERT_EQ(form->result(), Tvelmora02Frm::ResultBackToLists);
    form.reset();
    terminal.session = Session{}; // as after a restart: no key values are carried over

    openSheet();
    EXPECT_EQ(shown(u"@A1"_s), QString());
    enterKeyWithKeypad();
    EXPECT_EQ(shown(u"@A1"_s), u"25.02"_s);
    EXPECT_EQ(shown(u"@B1"_s), u"12.50"_s);
    EXPECT_TRUE(control<TxCheckBox>(3, 3)->isChecked());
    EXPECT_EQ(shown(u"@KENSABI"_s), u"20261201"_s); // focused: separators off for editing
}

} // namespace
