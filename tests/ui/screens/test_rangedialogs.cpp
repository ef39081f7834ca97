// The range check on a real entry screen (Enter held back, out-of-range colours, the lock), the
// warning box and the approval dialog with real widgets.
#include "support/inputscreen.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/screens/approvaldialog.h"
#include "ui/screens/dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Runs `play` on the next modal box as soon as it is up.
template <typename Box> void whenShown(std::function<void(Box &)> play)
{
    // The zero-delay timer fires only once the caller has entered the modal box's own event loop,
    // so the call that opens the box must follow this one; `play` is captured by value because
    // whenShown returns before the timer runs.
    QTimer::singleShot(0, [play] {
        // activeModalWidget is whatever modal window is up when the timer fires; if nothing is up,
        // or it is not a Box, the cast gives null.
        auto *box = qobject_cast<Box *>(QApplication::activeModalWidget());
        if (!box) {
            // ADD_FAILURE rather than an ASSERT, because a fatal assertion inside this lambda
            // would only return from the lambda, not from the test.
            ADD_FAILURE() << "no modal box";
            return;
        }
        play(*box);
    });
}

// Opens an entry screen with two numeric cells side by side on row 0: the first carries the range
// limits, and the second gives Enter a cell to move to.
class RangeOnScreen : public InputScreenTest
{
protected:
    void SetUp() override
    {
        // QMap::insert replaces an existing key, so entries 52 and 58 win over any same keys that
        // rangeLimits() returns.
        QMap<int, QString> limits = rangeLimits();
        limits.insert(52, uR"(checkdatarange("@V","規格外","承認が必要です","検査"))"_s);
        limits.insert(58, uR"(php:"emplist.php","approve.php")"_s);
        open({inputHeader(u"L"_s, u"@V"_s)}, {inputCell(0, 0, u"N"_s, u"@V"_s, 1, 2, limits),
                                              inputCell(0, 1, u"N"_s, u"@W"_s, 2, 1)});
    }

    // Selecting the text first makes the typed value replace what the cell held rather than append
    // to it; Return then starts the range check.
    void enter(const QString &value)
    {
        focus(0, 0);
        edit(0, 0)->selectAll();
        QTest::keyClicks(edit(0, 0), value);
        QTest::keyClick(edit(0, 0), Qt::Key_Return);
    }
};

TEST_F(RangeOnScreen, EnterStaysOnACancelledValueAndAnAcceptedOneTakesItsColoursWhenLeft)
{
    // The fake dialogs give the queued answers in order, one for each question they are asked.
    dialogs.acceptances = {Acceptance::Cancelled};
    enter(u"25"_s);
    EXPECT_EQ(dialogs.acceptanceQuestions, QStringList{u"規格外"_s});
    // A cancelled answer leaves the model out of range and keeps focus in the cell, so the value
    // can be typed again.
    EXPECT_TRUE(form->model().state().outOfRange);
    EXPECT_EQ(QGuiApplication::focusObject(), edit(0, 0)) << "Enter did not move on";

    // An accepted answer marks the cell, and Enter moves on; the colours are checked only after
    // focus has left the cell, which is why the focus check is fatal.
    dialogs.acceptances = {Acceptance::Accepted};
    enter(u"24"_s);
    EXPECT_EQ(form->model().grid().at(0, 0).cmdID, ENTRY_OUT_OF_RANGE_ACCEPTED);
    ASSERT_EQ(QGuiApplication::focusObject(), edit(0, 1));
    EXPECT_EQ(edit(0, 0)->color(), QColor(u"#FFD6D6"_s));
    EXPECT_EQ(edit(0, 0)->fontColor(), QColor(u"#A00000"_s));
}

// Calls lockScreen directly rather than driving a held approval through the dialogs.
TEST_F(RangeOnScreen, AHeldApprovalLocksTheScreenUntilTheUnlockButton)
{
    // A held approval asks the screen port for the lock (the core tests follow that call): here
    // the screen's side of it.
    form->lockScreen();
    EXPECT_FALSE(form->sV()->isEnabled());
    EXPECT_FALSE(form->sH()->isEnabled());
    EXPECT_TRUE(form->LockPanel()->isVisible());
    // Only sV and the panel are checked after the unlock.
    QTest::mouseClick(form->UnLockbtn(), Qt::LeftButton);
    EXPECT_TRUE(form->sV()->isEnabled());
    EXPECT_FALSE(form->LockPanel()->isVisible());
}

TEST_F(RangeOnScreen, ApprovedValueTakesTheSecondOutOfRangeColours)
{
    // The cell is marked approved straight in the model, skipping the dialog, so only the
    // colouring on leaving is tested; the colours differ from the accepted pair checked above.
    form->model().grid().cell(0, 0).cmdID = ENTRY_OUT_OF_RANGE_APPROVED;
    focus(0, 0);
    QTest::keyClicks(edit(0, 0), u"5"_s);
    focus(0, 1);
    EXPECT_EQ(edit(0, 0)->color(), QColor(u"#FFC890"_s));
    EXPECT_EQ(edit(0, 0)->fontColor(), QColor(u"#703000"_s));
}

// Each case arms whenShown before askAcceptance blocks on the box, then checks the answer the
// chosen button maps to.
TEST(WarningBox, CaptionsFocusIconAndPlaceAndEachAnswer)
{
    QWidget screen;
    screen.setGeometry(100, 80, 1280, 800);
    screen.show();
    MessageBoxDialogs boxes(&screen);
    const struct {
        const char *button;
        Acceptance expected;
    } cases[] = {{"取消", Acceptance::Cancelled}, {"受領", Acceptance::Accepted}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.button);
        // Capturing by reference is fine here: the lambda runs inside askAcceptance, while `c` and
        // `screen` are still alive.
        whenShown<QMessageBox>([&](QMessageBox &box) {
            EXPECT_EQ(box.icon(), QMessageBox::Warning);
            EXPECT_EQ(box.text(), u"規格外です"_s);
            QAbstractButton *yes = box.button(QMessageBox::Yes);
            QAbstractButton *no = box.button(QMessageBox::No);
            EXPECT_EQ(yes->text(), u"受領"_s);
            EXPECT_EQ(no->text(), u"取消"_s);
            // No is the default button, so Enter alone cancels.
            EXPECT_EQ(box.defaultButton(), no);
            EXPECT_GE(no->height(), 56);
            EXPECT_EQ(box.pos(), centredOn(screen, box.size()));
            // Presses whichever of the two buttons carries this case's caption.
            QTest::mouseClick(QString::fromUtf8(c.button) == yes->text() ? yes : no,
                              Qt::LeftButton);
        });
        EXPECT_EQ(boxes.askAcceptance(u"規格外です"_s), c.expected);
    }
}

// Worked cases: a 301×201 screen at (10,20) and a 100×50 box give (301−100)/2 = 100 and (201−50)/2
// = 75; a 400×300 box gives −99/2 = −49 on both axes, truncated toward zero, where flooring would
// give −50.
TEST(WarningBox, CentresWithIntegerDivisionTowardZero)
{
    QWidget screen;
    screen.setGeometry(10, 20, 301, 201);
    EXPECT_EQ(centredOn(screen, {100, 50}), QPoint(10 + 100, 20 + 75));
    EXPECT_EQ(centredOn(screen, {400, 300}), QPoint(10 - 49, 20 - 49));
}

class ApprovalDialog : public ::testing::Test
{
protected:
    // Codes and names are paired by index; every authenticate call is logged as "code/password" in
    // `checks`, and only one password passes.
    ApprovalRequest request()
    {
        return {u"承認規格外です"_s,
                {u"E001"_s, u"E002"_s},
                {u"山田太郎"_s, u"佐藤花子"_s},
                [this](const QString &code, const QString &password) {
                    checks << code + u'/' + password;
                    return password == u"vm1234"_s;
                }};
    }

    FakeScreen messages;
    QStringList checks;
};

TEST_F(ApprovalDialog, EveryControlStandsAtItsPlace)
{
    Tvelmora05Frm form(request(), messages);
    EXPECT_EQ(form.size(), QSize(534, 451));
    EXPECT_EQ(form.windowTitle(), u"velmora05Frm"_s);
    const struct {
        QWidget *control;
        QRect place;
    } places[] = {
        {form.empList(), {32, 105, 473, 97}},
        {form.INP0001(), {32, 256, 473, 27}},
        {form.INP0002(), {32, 328, 473, 27}},
        {form.ColorSpeedButton1(), {32, 376, 153, 49}},
        {form.ColorSpeedButton3(), {191, 376, 154, 49}},
        {form.ColorSpeedButton2(), {351, 376, 154, 49}},
    };
    for (const auto &p : places)
        EXPECT_EQ(p.control->geometry(), p.place) << p.control->objectName().toStdString();
    EXPECT_EQ(form.title()->pos(), QPoint(32, 16));
    EXPECT_EQ(form.Label1()->pos(), QPoint(32, 72));
    EXPECT_EQ(form.Label1()->text(), u"承認規格外です"_s);
    EXPECT_EQ(form.ColorSpeedButton1()->text(), u"取消"_s);
    EXPECT_EQ(form.ColorSpeedButton3()->text(), u"入力保留"_s);
    EXPECT_EQ(form.ColorSpeedButton2()->text(), u"認証"_s);

    ASSERT_EQ(form.empList()->count(), 2);
    // Each row shows the name, a CRLF, then the code, at a fixed row height of 42.
    EXPECT_EQ(form.empList()->item(0)->text(), u"山田太郎\r\nE001"_s);
    EXPECT_EQ(form.empList()->sizeHintForRow(0), 42);
    // The password field echoes masked and has input methods turned off; the reason field keeps
    // them on.
    EXPECT_EQ(form.INP0001()->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(form.INP0001()->testAttribute(Qt::WA_InputMethodEnabled));
    EXPECT_TRUE(form.INP0002()->testAttribute(Qt::WA_InputMethodEnabled));
}

// A message longer than a line wraps inside the width of the list; the controls below move down
// by what it needs and the dialog grows by as much, so every word shows and nothing overlaps.
TEST_F(ApprovalDialog, ALongMessageWrapsAndTheDialogGrows)
{
    ApprovalRequest longer = request();
    longer.message = u"測定値が承認規格値より外れております。再測定しても同じ値の場合は、"
                     "職制の承認を受けてから入力を続けてください。承認者を一覧から選び、"
                     "パスワードと理由を入力してください。"_s;
    Tvelmora05Frm form(longer, messages);
    const QLabel *label = form.Label1();
    EXPECT_EQ(label->pos(), QPoint(32, 72));
    // QRect::right() is inclusive, so 32 + 473 − 1 is the list's last pixel column.
    EXPECT_LE(label->geometry().right(), 32 + 473 - 1);
    // Measured with the label's own font and width under word wrap; the height of 10000 is only a
    // bound large enough never to clip.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(QRect(0, 0, label->width(), 10000),
                                           Qt::AlignLeft | Qt::TextWordWrap, label->text());
    EXPECT_GT(needed.height(), 2 * QFontMetrics(label->font()).height()); // three lines or more
    EXPECT_GE(label->height(), needed.height());
    EXPECT_GE(label->width(), needed.width());

    // How far the list was pushed down from its unwrapped place at y 105; every control below it
    // and the dialog height must grow by the same amount.
    const int grown = form.empList()->y() - 105;
    // The gap between the label's bottom and the list stays the one the short layout has.
    EXPECT_EQ(form.empList()->y() - label->geometry().bottom() - 1, 105 - (72 + 19));
    EXPECT_EQ(form.size(), QSize(534, 451 + grown));
    EXPECT_EQ(form.INP0001()->geometry(), QRect(32, 256 + grown, 473, 27));
    EXPECT_EQ(form.ColorSpeedButton2()->geometry(), QRect(351, 376 + grown, 154, 49));
}

// Steps through the flow: with no approver picked, a message and no check; with a wrong password,
// a second message and the dialog stays on 認証; with the right one, the button turns to 受領 with no
// new message; and a second press approves.
TEST_F(ApprovalDialog, AuthenticateThenApproveWithTheReasonAndTheApprover)
{
    Tvelmora05Frm form(request(), messages);
    form.show();
    QTest::mouseClick(form.ColorSpeedButton2(), Qt::LeftButton);
    EXPECT_EQ(messages.messages, QStringList{u"ユーザーを選択して下さい。"_s});
    EXPECT_TRUE(checks.isEmpty());

    form.empList()->setCurrentRow(1);
    QTest::keyClicks(form.INP0001(), u"wrong"_s);
    QTest::mouseClick(form.ColorSpeedButton2(), Qt::LeftButton);
    EXPECT_EQ(messages.messages.value(1),
              u"ﾕｰｻﾞｰID,ﾊﾟｽﾜｰﾄﾞが合致しないか,職制 区分が一致しません。"_s);
    EXPECT_EQ(form.ColorSpeedButton2()->text(), u"認証"_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.approverCode(), QString());

    form.INP0001()->clear();
    QTest::keyClicks(form.INP0001(), u"vm1234"_s);
    QTest::mouseClick(form.ColorSpeedButton2(), Qt::LeftButton);
    // Both checks used E002, the code at row 1, which was the row picked when the password was
    // given.
    EXPECT_EQ(checks, (QStringList{u"E002/wrong"_s, u"E002/vm1234"_s}));
    EXPECT_EQ(form.ColorSpeedButton2()->text(), u"受領"_s);
    EXPECT_EQ(messages.messages.size(), 2);

    form.INP0002()->setText(u"再測定"_s);
    // Changing the row after authentication does not change the approver.
    form.empList()->setCurrentRow(0); // the approver is whoever gave the password
    QTest::mouseClick(form.ColorSpeedButton2(), Qt::LeftButton);
    EXPECT_EQ(form.result(), APPROVAL_APPROVED);
    EXPECT_EQ(form.reason(), u"再測定"_s);
    EXPECT_EQ(form.approverCode(), u"E002"_s);
    EXPECT_EQ(form.approverName(), u"佐藤花子"_s);
    EXPECT_EQ(form.INP0001()->text(), QString()) << "the password goes with the dialog";
    EXPECT_EQ(checks.size(), 2) << "the second press approves without asking again";
}

TEST_F(ApprovalDialog, CancelHoldAndEscapeCloseWithTheirResults)
{
    const struct {
        const char *name;
        std::function<void(Tvelmora05Frm &)> act;
        int result;
    } cases[] = {
        {"取消", [](Tvelmora05Frm &f) { QTest::mouseClick(f.ColorSpeedButton1(), Qt::LeftButton); },
         APPROVAL_CANCELLED},
        {"入力保留",
         [](Tvelmora05Frm &f) { QTest::mouseClick(f.ColorSpeedButton3(), Qt::LeftButton); },
         APPROVAL_ON_HOLD},
        {"Escape", [](Tvelmora05Frm &f) { QTest::keyClick(&f, Qt::Key_Escape); },
         APPROVAL_CANCELLED},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Tvelmora05Frm form(request(), messages);
        form.show();
        // A password is typed first so that each way of closing can be seen clearing it.
        QTest::keyClicks(form.INP0001(), u"secret"_s);
        c.act(form);
        EXPECT_EQ(form.result(), c.result);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.INP0001()->text(), QString());
    }
}

TEST_F(ApprovalDialog, AnExchangeErrorIsShownAndTheDialogStaysOpen)
{
    ApprovalRequest failing = request();
    // An authenticate call that throws goes to the error list, not the messages list, and the
    // button keeps its 認証 caption.
    failing.authenticate = [](const QString &, const QString &) -> bool {
        throw Error(u"接続できません"_s);
    };
    Tvelmora05Frm form(failing, messages);
    form.show();
    form.empList()->setCurrentRow(0);
    QTest::mouseClick(form.ColorSpeedButton2(), Qt::LeftButton);
    EXPECT_EQ(messages.errors, QStringList{u"接続できません"_s});
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.ColorSpeedButton2()->text(), u"認証"_s);
}

} // namespace
