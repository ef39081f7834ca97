// TxEdit and TxPanel as a user sees them: border sides, where the text lands, line breaks, keys.

#include "pixels.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTest>
#include <QTextEdit>
#include <QTextFrame>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using namespace velmora;
using velmora::test::inkColumns;
using velmora::test::inkRows;
using velmora::test::shot;

namespace {

const QColor Border(200, 0, 0);

QFont cellFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(18);
    return font;
}

template <typename Cell> void prepare(Cell &cell, TxBorderPattern pattern)
{
    cell.setFont(cellFont());
    cell.setColor(Qt::white);
    cell.setBorderColor(Border);
    cell.setBorderPattern(pattern);
    cell.resize(120, 60);
}

// Which sides show the border colour, judged by the middle pixel of each side and the corners a
// side owns on its own (a GDI line leaves out its end point).
struct SideCase {
    TxBorderPattern pattern;
    bool left, top, right, bottom;
};

constexpr SideCase SideCases[] = {
    {0, false, false, false, false},
    {15, true, true, true, true},
    {9, true, false, false, true},
};

void expectSides(const QImage &image, const SideCase &c)
{
    const int w = image.width();
    const int h = image.height();
    const auto isBorder = [&image](int x, int y) { return image.pixelColor(x, y) == Border; };
    EXPECT_EQ(isBorder(0, h / 2), c.left) << "left, pattern " << c.pattern;
    EXPECT_EQ(isBorder(w / 2, 0), c.top) << "top, pattern " << c.pattern;
    EXPECT_EQ(isBorder(w - 1, h / 2), c.right) << "right, pattern " << c.pattern;
    EXPECT_EQ(isBorder(w / 2, h - 1), c.bottom) << "bottom, pattern " << c.pattern;
    if (c.pattern == 9) {
        // Left runs from the bottom up to, not into, the top-left corner.
        EXPECT_FALSE(isBorder(0, 0));
        EXPECT_TRUE(isBorder(0, 1));
        EXPECT_TRUE(isBorder(0, h - 1));
        EXPECT_TRUE(isBorder(w - 1, h - 1)); // bottom starts at the right end
        EXPECT_FALSE(isBorder(w - 1, h - 2));
    }
    if (c.pattern == 15) {
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
            EXPECT_TRUE(isBorder(corner.x(), corner.y())) << corner.x() << "," << corner.y();
    }
}

TEST(BorderSides, EditAndPanelDrawTheChosenSides)
{
    for (const SideCase &c : SideCases) {
        TxEdit edit;
        prepare(edit, c.pattern);
        expectSides(shot(edit), c);
        TxPanel panel;
        prepare(panel, c.pattern);
        expectSides(shot(panel), c);
    }
}

TEST(BorderSides, EditBorderStaysWhenTheTextScrolls)
{
    TxEdit edit;
    prepare(edit, 15);
    edit.setText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    edit.moveCursor(QTextCursor::End);
    expectSides(shot(edit), SideCases[1]);
}

// Where the text of a TxEdit goes: one "Hg" high per line, at the top (edge 4 + margin), the
// centre, or the bottom (edge 4 + margin above the bottom); the ink lies inside that rectangle.
struct PlacementCase {
    TxVAlignment layout;
    int margin;
    QString text;
    int height;
};

int expectedTop(const PlacementCase &c, int lineHeight, int lines)
{
    const int textHeight = lineHeight * lines;
    if (c.height < textHeight || c.layout == cxbvTop)
        return 4 + c.margin;
    if (c.layout == cxbvCenter)
        return (c.height - textHeight) / 2;
    return c.height - textHeight - 4 - c.margin;
}

TEST(EditPlacement, TextSitsAtTopCentreOrBottomAndTooTallTextAtTheTop)
{
    const QString tall = QStringLiteral("1\n2\n3\n4");
    const PlacementCase cases[] = {
        {cxbvTop, 0, QStringLiteral("Hg"), 80},
        {cxbvTop, 6, QStringLiteral("Hg"), 80},
        {cxbvCenter, 0, QStringLiteral("Hg"), 80},
        {cxbvCenter, 6, QStringLiteral("Hg"), 80},
        {cxbvBottom, 0, QStringLiteral("Hg"), 80},
        {cxbvBottom, 6, QStringLiteral("Hg"), 80},
        {cxbvCenter, 0, QStringLiteral("A\nB"), 80},
        {cxbvTop, 2, tall, 60},
        {cxbvCenter, 2, tall, 60},
        {cxbvBottom, 2, tall, 60},
    };
    const int lineHeight = QFontMetrics(cellFont()).height();
    for (const PlacementCase &c : cases) {
        TxEdit edit;
        prepare(edit, 0);
        edit.resize(160, c.height);
        edit.setVLayout(c.layout);
        edit.setMargin(c.margin);
        edit.setText(c.text);
        const QImage image = shot(edit);
        const int lines = int(c.text.count(u'\n')) + 1;
        SCOPED_TRACE(QStringLiteral("layout %1 margin %2 lines %3")
                         .arg(c.layout)
                         .arg(c.margin)
                         .arg(lines)
                         .toStdString());
        EXPECT_EQ(edit.lineCount(), lines);
        const int top = expectedTop(c, lineHeight, lines);
        EXPECT_EQ(edit.editRect().top(), top);
        EXPECT_EQ(edit.editRect().height(), lineHeight * lines);
        const auto ink = inkRows(image, 0, image.width());
        ASSERT_TRUE(ink.has_value());
        EXPECT_GE(ink->first, top);
        EXPECT_LE(ink->first, top + lineHeight / 2);
        EXPECT_LE(ink->last, std::min(top + lineHeight * lines, c.height) - 1);
    }
}

TEST(EditPlacement, HorizontalLayoutAndMargin)
{
    struct Case {
        TAlignment layout;
        int margin;
    };
    for (const Case c : {Case{taLeftJustify, 0}, Case{taLeftJustify, 20}, Case{taRightJustify, 0},
                         Case{taRightJustify, 20}, Case{taCenter, 0}}) {
        TxEdit edit;
        prepare(edit, 0);
        edit.resize(200, 50);
        edit.setHLayout(c.layout);
        edit.setMargin(c.margin);
        edit.setText(QStringLiteral("MM"));
        const auto ink = inkColumns(shot(edit), 0, 50);
        ASSERT_TRUE(ink.has_value());
        const int leftGap = ink->first;
        const int rightGap = 199 - ink->last;
        SCOPED_TRACE(
            QStringLiteral("layout %1 margin %2").arg(c.layout).arg(c.margin).toStdString());
        if (c.layout == taLeftJustify) {
            EXPECT_GE(leftGap, c.margin);
            EXPECT_LE(leftGap, c.margin + 4);
        } else if (c.layout == taRightJustify) {
            EXPECT_GE(rightGap, c.margin);
            EXPECT_LE(rightGap, c.margin + 4);
        } else {
            EXPECT_NEAR(leftGap, rightGap, 3);
        }
    }
}

TEST(EditText, LongTextWrapsAtTheRightEdge)
{
    TxEdit edit;
    prepare(edit, 0);
    edit.resize(100, 120);
    edit.setText(QStringLiteral("wrap these words inside"));
    shot(edit);
    EXPECT_GT(edit.lineCount(), 1);
}

// A form that records the keys its children leave to it.
class KeyForm : public QWidget
{
public:
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() != Qt::Key_Control)
            keys << event->key();
    }
};

TEST(EditKeys, CtrlASelectsAllAndReturnGoesToTheFormUnlessWanted)
{
    KeyForm form;
    auto *edit = new TxEdit(&form);
    new QVBoxLayout(&form);
    form.layout()->addWidget(edit);
    form.show();
    edit->setFocus();
    edit->setText(QStringLiteral("abc"));

    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->textCursor().selectedText(), QStringLiteral("abc"));
    EXPECT_TRUE(form.keys.isEmpty()) << "Ctrl+A is swallowed";

    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(form.keys, QList<int>{Qt::Key_Return});

    edit->setWantReturns(true);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("abc\n"));
    EXPECT_EQ(form.keys.size(), 1);
}

TEST(EditKeys, OwnerSeesKeysFirstAndMaySwallowThem)
{
    TxEdit edit;
    edit.show();
    edit.setFocus();
    QList<int> seen;
    QObject::connect(&edit, &TxEdit::keyPressed, [&seen](QKeyEvent *event, bool *handled) {
        seen << event->key();
        *handled = event->key() == Qt::Key_X;
    });
    QTest::keyClicks(&edit, QStringLiteral("axb"));
    EXPECT_EQ(edit.text(), QStringLiteral("ab"));
    EXPECT_EQ(seen, (QList<int>{Qt::Key_A, Qt::Key_X, Qt::Key_B}));
}

// The longest text refuses input beyond the room left: keys, input-method commits and pastes
// are capped where they go in, a replaced selection counts as room, and nothing already in the
// cell is cut (not by a deletion, not a longer text the program put there).
TEST(EditText, MaxLengthRefusesInputBeyondTheRoomLeft)
{
    const auto type = [](const QString &keys) {
        return [keys](TxEdit &edit) { QTest::keyClicks(&edit, keys); };
    };
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        return [k, modifiers](TxEdit &edit) { QTest::keyClick(&edit, k, modifiers); };
    };
    const auto commit = [](const QString &text) {
        return [text](TxEdit &edit) {
            QInputMethodEvent event;
            event.setCommitString(text);
            QCoreApplication::sendEvent(&edit, &event);
        };
    };
    const auto paste = [](const QString &text) {
        return [text](TxEdit &edit) {
            QGuiApplication::clipboard()->setText(text);
            QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        };
    };
    const auto shown = [](const QString &text) {
        return [text](TxEdit &edit) { edit.setText(text); };
    };
    using Step = std::function<void(TxEdit &)>;
    const struct {
        const char *name;
        int limit;
        std::vector<Step> steps;
        QString expected;
    } cases[] = {
        {"typed past the end", 3, {type(u"12345"_s)}, u"123"_s},
        {"typed before full text", 3, {type(u"123"_s), key(Qt::Key_Home), type(u"9"_s)}, u"123"_s},
        {"typed over a selection",
         3,
         {type(u"123"_s), key(Qt::Key_A, Qt::ControlModifier), type(u"9"_s)},
         u"9"_s},
        {"commit into a full text",
         4,
         {type(u"abcd"_s), key(Qt::Key_Home), commit(u"検査"_s)},
         u"abcd"_s},
        {"commit capped at the room",
         4,
         {type(u"ab"_s), key(Qt::Key_Home), commit(u"検査済み"_s)},
         u"検査ab"_s},
        {"paste capped at the room", 3, {type(u"1"_s), paste(u"2345"_s)}, u"123"_s},
        {"paste over all",
         3,
         {type(u"123"_s), key(Qt::Key_A, Qt::ControlModifier), paste(u"789"_s)},
         u"789"_s},
        {"deleting from a longer text",
         3,
         {shown(u"12345"_s), key(Qt::Key_End), key(Qt::Key_Backspace)},
         u"1234"_s},
        {"typing into a longer text",
         3,
         {shown(u"12345"_s), key(Qt::Key_End), type(u"6"_s)},
         u"12345"_s},
        {"no limit", 0, {type(u"123456"_s)}, u"123456"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TxEdit edit;
        edit.setMaxLength(c.limit);
        edit.show();
        edit.setFocus();
        for (const Step &step : c.steps)
            step(edit);
        EXPECT_EQ(edit.text(), c.expected);
    }
    // A value the program shows is not cut: 8 typed digits become a 10-character date.
    TxEdit edit;
    edit.setMaxLength(8);
    edit.setText(u"2026/12/12"_s);
    EXPECT_EQ(edit.text(), u"2026/12/12"_s);
}

// A cell that is not being edited paints its text itself; the one being edited shows it in its
// editor. Both must look the same, or every focus change would make the text jump.
TEST(EditLook, PaintedTextMatchesTheEditorPixelForPixel)
{
    struct Case {
        TxVAlignment v;
        TAlignment h;
        int margin;
        QString text;
        int height;
    };
    const QString wrapping = QStringLiteral("several words that wrap inside the cell");
    const Case cases[] = {
        {cxbvTop, taLeftJustify, 0, QStringLiteral("Hg"), 60},
        {cxbvCenter, taCenter, 4, QStringLiteral("12.5"), 60},
        {cxbvBottom, taRightJustify, 6, QStringLiteral("A\nB"), 80},
        {cxbvCenter, taLeftJustify, 2, wrapping, 120},
        {cxbvBottom, taCenter, 0, wrapping, 50}, // taller than the cell: from the top
        {cxbvCenter, taRightJustify, 0, QStringLiteral("検査済み"), 60},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " v" + std::to_string(c.v) + " h" +
                     std::to_string(c.h));
        QWidget window;
        auto *other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        auto *edit = new TxEdit(&window);
        prepare(*edit, 9);
        edit->setGeometry(0, 0, 130, c.height);
        edit->setVLayout(c.v);
        edit->setHLayout(c.h);
        edit->setMargin(c.margin);
        edit->setText(c.text);
        window.show();
        other->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_EQ(edit->editor(), nullptr);
        // The editor lies over the cell: the window shows what the worker sees there.
        const QImage painted = window.grab(edit->geometry()).toImage();
        const int paintedLines = edit->lineCount();
        const QRect paintedRect = edit->editRect();

        edit->setFocus();
        ASSERT_NE(edit->editor(), nullptr);
        edit->editor()->setCursorWidth(0); // the caret is the one thing allowed to differ
        EXPECT_EQ(edit->lineCount(), paintedLines);
        EXPECT_EQ(edit->editRect(), paintedRect);
        EXPECT_EQ(window.grab(edit->geometry()).toImage(), painted);
    }
}

// Typing goes through the editor of the focused cell; leaving the cell hands the text back and
// lets the editor go; coming back finds the text where it was.
TEST(EditKeys, TypingMovesTheCaretAndTheTextOutlivesTheEditor)
{
    QWidget window;
    auto *first = new TxEdit(&window);
    auto *second = new TxEdit(&window);
    second->move(0, 60);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    QTest::keyClicks(first, QStringLiteral("12"));
    EXPECT_EQ(first->textCursor().position(), 2);
    QTest::keyClick(first, Qt::Key_Left);
    QTest::keyClicks(first, QStringLiteral("x"));
    EXPECT_EQ(first->text(), QStringLiteral("1x2"));
    EXPECT_EQ(first->textCursor().position(), 2);

    second->setFocus();
    EXPECT_EQ(first->editor(), nullptr);
    EXPECT_TRUE(first->textCursor().isNull());
    EXPECT_EQ(first->text(), QStringLiteral("1x2"));
    EXPECT_NE(second->editor(), nullptr);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(window.findChildren<QTextEdit *>().size(), 1) << "one editor for the focused cell";

    first->setFocus();
    first->moveCursor(QTextCursor::End);
    QTest::keyClick(first, Qt::Key_Backspace);
    EXPECT_EQ(first->text(), QStringLiteral("1x"));
}

// What the entry's handlers set on a cell (its text, the caret at the end, the focus colours) is
// what the editor shows once it moves in, from a cell of another layout too; a handler that moves
// the focus on leaves the cell without the editor.
TEST(EditKeys, EntryHandlersSetWhatTheMovedEditorShows)
{
    QWidget window;
    auto *first = new TxEdit(&window);
    auto *second = new TxEdit(&window);
    auto *passOn = new TxEdit(&window);
    first->setHLayout(taRightJustify);
    first->setMargin(6);
    first->setText(QStringLiteral("1,234.5"));
    second->move(0, 60);
    second->setText(QStringLiteral("9,876.5"));
    passOn->move(0, 120);
    QObject::connect(second, &TxEdit::entered, second, [second] {
        second->setColor(QColor(0xFF, 0xF2, 0xA8));
        second->setFontColor(QColor(0x0A, 0x2A, 0x6B));
        second->setText(QStringLiteral("9876.5"));
        second->moveCursor(QTextCursor::End);
    });
    QObject::connect(passOn, &TxEdit::entered, passOn, [first] { first->setFocus(); });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    first->setFocus();
    ASSERT_NE(first->editor(), nullptr);

    second->setFocus();
    QTextEdit *editor = second->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("9876.5"));
    EXPECT_EQ(second->textCursor().position(), 6);
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(0xFF, 0xF2, 0xA8));
    EXPECT_EQ(editor->palette().color(QPalette::Text), QColor(0x0A, 0x2A, 0x6B));
    const QTextFrameFormat frame = editor->document()->rootFrame()->frameFormat();
    EXPECT_EQ(frame.rightMargin(), 2) << "this cell's side air, not the last cell's margin of 6";
    QTest::keyClicks(second, QStringLiteral("1"));
    EXPECT_EQ(second->text(), QStringLiteral("9876.51"));

    passOn->setFocus();
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(passOn->editor(), nullptr);
    ASSERT_NE(first->editor(), nullptr);
    EXPECT_EQ(first->text(), QStringLiteral("1,234.5"));
}

// The editor lies over the cell being edited and nowhere else: not over a cell the focus only
// passed through on its way to something else, once the events ran, nor over a cell that is gone.
TEST(EditKeys, NoEditorIsLeftOverACellNotBeingEdited)
{
    QWidget window;
    auto *first = new TxEdit(&window);
    auto *passOn = new TxEdit(&window);
    auto *other = new QWidget(&window);
    prepare(*first, 9);
    prepare(*passOn, 9);
    passOn->move(0, 70);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 140, 50, 20);
    QObject::connect(passOn, &TxEdit::entered, passOn, [other] { other->setFocus(); });
    first->setText(QStringLiteral("12.5"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    QCoreApplication::sendPostedEvents();
    const QImage painted = window.grab(first->geometry()).toImage();

    first->setFocus();
    QTextEdit *editor = first->editor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->geometry(), first->geometry());
    passOn->setFocus();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(first->editor(), nullptr);
    EXPECT_EQ(passOn->editor(), nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(window.grab(first->geometry()).toImage(), painted);

    passOn->disconnect();
    passOn->setFocus();
    ASSERT_EQ(passOn->editor(), editor);
    delete passOn;
    EXPECT_FALSE(editor->isVisible());
    window.grab(); // paints without the cell the editor was over
}

// A text the program puts into the cell being edited (its stored value, formatted) is what the
// cell shows and gives at once: in a repaint forced before any event ran, to the next key, with
// the caret at its end, and in the editor once the events ran.
TEST(EditKeys, ProgramTextReachesTheEditorBeforeItIsSeenOrTyped)
{
    QWidget window;
    auto *shown = new TxEdit(&window);
    auto *edit = new TxEdit(&window);
    prepare(*shown, 9);
    prepare(*edit, 9);
    edit->move(0, 70);
    shown->setText(QStringLiteral("1,234.5"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral("1234.5"));
    QTextEdit *editor = edit->editor();
    ASSERT_NE(editor, nullptr);
    editor->setCursorWidth(0);
    int changes = 0;
    QObject::connect(edit, &TxEdit::changed, edit, [&changes] { ++changes; });

    edit->setText(QStringLiteral("1,234.5"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(edit->text(), QStringLiteral("1,234.5"));
    EXPECT_EQ(window.grab(edit->geometry()).toImage(), window.grab(shown->geometry()).toImage());

    edit->setText(QStringLiteral("9"));
    QTest::keyClicks(edit, QStringLiteral("8"));
    EXPECT_EQ(edit->text(), QStringLiteral("98"));

    edit->setText(QStringLiteral("7"));
    QCoreApplication::sendPostedEvents(edit);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("7"));
    EXPECT_EQ(editor->textCursor().position(), 1);
    EXPECT_EQ(changes, 4) << "the program's three texts and the typed key, each once";
}

// The input method talks to the cell: its composed text lands in the cell, it finds the caret
// inside the cell, and whether it serves the cell at all is the cell's own setting.
TEST(EditInputMethod, ComposedTextAndCaretGoThroughTheCell)
{
    QWidget window;
    auto *edit = new TxEdit(&window);
    edit->resize(200, 50);
    edit->setInputMethodHints(Qt::ImhPreferLatin);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    ASSERT_EQ(QGuiApplication::focusObject(), edit);

    QInputMethodEvent composing(QStringLiteral("けんさ"), {});
    QApplication::sendEvent(edit, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("検査"));
    QApplication::sendEvent(edit, &commit);
    EXPECT_EQ(edit->text(), QStringLiteral("検査"));

    QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints | Qt::ImCursorRectangle |
                                 Qt::ImCursorPosition);
    QApplication::sendEvent(edit, &query);
    EXPECT_TRUE(query.value(Qt::ImEnabled).toBool());
    EXPECT_EQ(query.value(Qt::ImHints).toInt(), int(Qt::ImhPreferLatin));
    EXPECT_EQ(query.value(Qt::ImCursorPosition).toInt(), 2);
    const QRect caret = query.value(Qt::ImCursorRectangle).toRect();
    EXPECT_TRUE(edit->rect().contains(caret.center())) << caret.x() << "," << caret.y();
    EXPECT_GT(caret.x(), edit->editRect().left());

    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    QInputMethodQueryEvent off(Qt::ImEnabled);
    QApplication::sendEvent(edit, &off);
    EXPECT_FALSE(off.value(Qt::ImEnabled).toBool());
}

TEST(PanelText, BackslashNBreaksTheLine)
{
    TxPanel panel;
    prepare(panel, 0);
    panel.resize(120, 100);
    panel.setCaption(QStringLiteral("a\\nb"));
    EXPECT_EQ(panel.displayText(), QStringLiteral("a\nb"));
    const QImage image = shot(panel);
    // Two bands of ink, one above the other, each as high as one line.
    const int line = QFontMetrics(cellFont()).height();
    EXPECT_GE(panel.textRect().height(), 2 * line);
    EXPECT_LT(panel.textRect().height(), 3 * line);
    const auto all = inkRows(image, 0, image.width());
    ASSERT_TRUE(all.has_value());
    const auto rowHasInk = [&image](int y) {
        for (int x = 0; x < image.width(); ++x) {
            if (velmora::test::isDark(image, x, y))
                return true;
        }
        return false;
    };
    int blankRowsBetween = 0;
    for (int y = all->first; y <= all->last; ++y)
        blankRowsBetween += rowHasInk(y) ? 0 : 1;
    EXPECT_GT(blankRowsBetween, 0);
    EXPECT_GT(all->last - all->first, line);
}

TEST(PanelText, PlacementFollowsVLayoutAndMargin)
{
    struct Case {
        TxVAlignment layout;
        int margin;
    };
    const int line = QFontMetrics(cellFont()).height();
    for (const Case c : {Case{cxbvTop, 0}, Case{cxbvTop, 8}, Case{cxbvCenter, 0},
                         Case{cxbvBottom, 0}, Case{cxbvBottom, 8}}) {
        TxPanel panel;
        prepare(panel, 0);
        panel.resize(120, 90);
        panel.setVLayout(c.layout);
        panel.setMargin(c.margin);
        panel.setCaption(QStringLiteral("Hg"));
        const int expected = c.layout == cxbvTop      ? c.margin
                             : c.layout == cxbvCenter ? (90 - line) / 2
                                                      : 90 - line - c.margin;
        EXPECT_EQ(panel.textRect().top(), expected) << c.layout << " " << c.margin;
        const auto ink = inkRows(shot(panel), 0, 120);
        ASSERT_TRUE(ink.has_value());
        EXPECT_GE(ink->first, expected);
        EXPECT_LT(ink->last, expected + line);
    }
}

TEST(PanelText, LongCaptionWrapsInsideTheMargins)
{
    TxPanel panel;
    prepare(panel, 0);
    panel.resize(120, 120);
    panel.setMargin(10);
    panel.setCaption(QStringLiteral("several words that wrap"));
    const QImage image = shot(panel);
    const auto ink = inkColumns(image, 0, image.height());
    ASSERT_TRUE(ink.has_value());
    EXPECT_GE(ink->first, 10);
    EXPECT_LE(ink->last, 109);
    EXPECT_GT(panel.textRect().height(), QFontMetrics(cellFont()).height());
}

TEST(PanelEvents, ClickIsSent)
{
    TxPanel panel;
    panel.resize(50, 30);
    panel.show();
    int clicks = 0;
    QObject::connect(&panel, &TxPanel::clicked, [&clicks] { ++clicks; });
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(clicks, 1);
}

} // namespace
