// Edit cells on a real entry screen: only the cell being edited holds an editor, the input method
// serves only free-text cells, and a value the program shows in another cell reaches it while
// the focus stays where it is.
#include "support/inputscreen.h"

#include <QInputMethodQueryEvent>
#include <QTextEdit>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Dark pixels inside the cell, its border left out.
bool hasInkInside(const QImage &image)
{
    // The scan starts and stops 2 pixels in from each edge so the cell's border never counts. An
    // image 4 pixels or smaller on a side scans nothing and returns false.
    for (int y = 2; y < image.height() - 2; ++y) {
        for (int x = 2; x < image.width() - 2; ++x) {
            // Any pixel with a grey level below 128 counts as ink, whatever colour the text is
            // drawn in.
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}

class EditCells : public InputScreenTest
{
protected:
    void SetUp() override
    {
        // @J is the header's start cell, so cell (0, 0) holds the focus when each test begins.
        open({inputHeader(u"L"_s, u"@J"_s)},
             {inputCell(0, 0, u"J"_s, u"@J"_s, 1, 2), inputCell(0, 1, u"N"_s, u"@N"_s, 2, 3),
              inputCell(0, 2, u"M"_s, u"@M"_s, 3, 1)});
    }

    int editorCount() const
    {
        // Deferred deletes are flushed first, so editors released with deleteLater are not
        // counted.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return int(form->findChildren<QTextEdit *>().size());
    }

    struct InputMethod {
        bool enabled;
        int hints;
    };
    static InputMethod inputMethodOfFocus()
    {
        // Sends the focused object the same query an input method makes and reads back its
        // answers.
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        QApplication::sendEvent(QGuiApplication::focusObject(), &query);
        return {query.value(Qt::ImEnabled).toBool(), query.value(Qt::ImHints).toInt()};
    }
};

TEST_F(EditCells, OnlyTheFocusedCellHoldsAnEditorAndOnlyFreeTextTakesTheInputMethod)
{
    ASSERT_EQ(QGuiApplication::focusObject(), edit(0, 0));
    EXPECT_NE(edit(0, 0)->editor(), nullptr);
    EXPECT_EQ(edit(0, 1)->editor(), nullptr);
    EXPECT_EQ(edit(0, 2)->editor(), nullptr);
    EXPECT_EQ(editorCount(), 1);
    const InputMethod japanese = inputMethodOfFocus();
    EXPECT_TRUE(japanese.enabled);
    // The free-text J cell enables the input method and asks for no hints.
    EXPECT_EQ(japanese.hints, int(Qt::ImhNone));

    QTest::keyClicks(edit(0, 0), u"lot"_s);
    QTest::keyClick(edit(0, 0), Qt::Key_Return);
    // Return commits the typed text and moves the focus on to the N cell.
    ASSERT_EQ(QGuiApplication::focusObject(), edit(0, 1));
    EXPECT_EQ(edit(0, 0)->text(), u"lot"_s);
    EXPECT_EQ(edit(0, 0)->editor(), nullptr);
    EXPECT_EQ(editorCount(), 1);
    const InputMethod number = inputMethodOfFocus();
    EXPECT_FALSE(number.enabled);
    // The N cell turns the input method off and asks for Latin input without prediction.
    EXPECT_EQ(number.hints, int(Qt::ImhPreferLatin | Qt::ImhNoPredictiveText));
}

TEST_F(EditCells, KeypadTypingLeavesTheCaretAtTheEnd)
{
    focus(0, 1);
    tap({"pb_1", "pb_2"});
    EXPECT_EQ(edit(0, 1)->text(), u"12"_s);
    // The caret sits at 2, after both digits the keypad typed.
    EXPECT_EQ(edit(0, 1)->textCursor().position(), 2);
}

TEST_F(EditCells, ProgramValueReachesACellThatIsNotBeingEdited)
{
    focus(0, 1);
    QTest::keyClicks(edit(0, 1), u"7"_s);
    // The value is stored while column 1 has the focus and holds the typed 7.
    form->document().setValue({0, 2}, u"改訂 2"_s, u"改訂 2"_s);

    EXPECT_EQ(edit(0, 2)->text(), u"改訂 2"_s);
    EXPECT_EQ(edit(0, 2)->editor(), nullptr);
    // grab paints the widget off-screen, so this checks the drawn pixels and not only the text
    // property.
    EXPECT_TRUE(hasInkInside(edit(0, 2)->grab().toImage())) << "the value is drawn";
    EXPECT_EQ(QGuiApplication::focusObject(), edit(0, 1));
    EXPECT_EQ(edit(0, 1)->text(), u"7"_s) << "the typing in the focused cell is untouched";

    focus(0, 2);
    ASSERT_NE(edit(0, 2)->editor(), nullptr);
    // Once the cell is focused, its new editor starts from the stored text.
    EXPECT_EQ(edit(0, 2)->editor()->toPlainText(), u"改訂 2"_s);
}

} // namespace
