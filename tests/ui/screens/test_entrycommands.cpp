// Command lines on a real entry screen built from a package: what they change is what the
// controls show, and a screen switch ends the screen with its result.

#include "core/commands/commandrunner.h"
#include "core/records/sqlitedatabase.h"
#include "support/fakescreen.h"
#include "support/terminalfixture.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xedit.h"
#include "ui/controls/xpanel.h"
#include "ui/media/camerawindow.h"
#include "ui/media/chartwindow.h"
#include "ui/media/notepage.h"
#include "ui/media/notewindow.h"
#include "ui/screens/entryscreen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// A header line for one screen of DOC1, version 1.0, 1280 by 800, orientation L, keypad "off",
// titled 画面 plus the screen id.
QString header(const QString &screen)
{
    return headerLine({{0, u"DOC1"_s},
                       {1, u"1.0"_s},
                       {6, u"1280"_s},
                       {7, u"800"_s},
                       {9, screen},
                       {10, u"画面 "_s + screen},
                       {12, u"off"_s},
                       {13, u"L"_s},
                       {20, u"C"_s}});
}

// A cell line with a place and size, and its command lines (onClick 52, onLoad 53, onClose 54).
QString cell(const QString &screen, const QString &rowType, int row, int column,
             const QString &type, const QString &address, QMap<int, QString> more = {})
{
    // insert replaces any value already in more, so callers cannot set tag, place or size. Tag is
    // row*10+column; for example row 1, column 3 gives 13. X is column*110 and Y is 4, with size
    // 100 by 40.
    more.insert(11, QString::number(row * 10 + column));
    more.insert(13, QString::number(column * 110));
    more.insert(14, u"4"_s);
    more.insert(15, u"100"_s);
    more.insert(16, u"40"_s);
    return definitionLine({screen, rowType, row, column, type, address, more});
}

// Screen S1: a key of two header cells, a code, a derived name, a verdict and a button that
// derives, branches, hands the key over in extra values and switches to S2. S2 takes the key
// back, reads its record on load and closes the screen list.
const QStringList kDefinition = {
    cell(u"S1"_s, u"H"_s, 0, 0, u"M"_s, u"@LOT"_s, {{53, uR"~(setkey("@LOT,@LINE"))~"_s}}),
    cell(u"S1"_s, u"H"_s, 0, 1, u"M"_s, u"@LINE"_s),
    cell(u"S1"_s, u"D"_s, 1, 0, u"M"_s, u"@CODE"_s, {{54, uR"~(sync("rw"))~"_s}}),
    cell(u"S1"_s, u"D"_s, 1, 1, u"A"_s, u"@NAME"_s),
    cell(u"S1"_s, u"D"_s, 1, 2, u"M"_s, u"@VERDICT"_s),
    cell(
        u"S1"_s, u"D"_s, 1, 3, u"B"_s, u"@GO"_s,
        {{52,
          uR"~(trim("@CODE","@NAME","1:3");if("'[@NAME]'=='ABC'","settext("@VERDICT","一致")","settext("@VERDICT","不一致")");putextra("%LOT","@LOT");putextra("%LINE","@LINE");changescreen("S2"))~"_s}}),
    cell(
        u"S2"_s, u"H"_s, 0, 0, u"M"_s, u"@LOT"_s,
        {{53,
          uR"~(getextra("%LOT","@LOT","show");getextra("%LINE","@LINE","show");read();screenlist("off"))~"_s}}),
    cell(u"S2"_s, u"H"_s, 0, 1, u"M"_s, u"@LINE"_s),
    cell(u"S2"_s, u"D"_s, 1, 0, u"M"_s, u"@NOTE"_s),
    cell(u"S2"_s, u"D"_s, 2, 0, u"A"_s, u"@PIC"_s),
};

// Writes group G1 from kDefinition once for each test, before any screen is opened.
class EntryCommands : public ::testing::Test
{
protected:
    EntryCommands()
    {
        EXPECT_TRUE(terminal.writeGroup(u"G1"_s, {header(u"S1"_s), header(u"S2"_s)}, kDefinition));
    }

    // Every form is built on the same terminal, so what one form stores or hands over is seen by
    // the next one opened.
    std::unique_ptr<Tvelmora02Frm> open(const QString &screen)
    {
        auto form = std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs);
        form->model().state().GrpID = u"G1"_s;
        form->model().state().ScrnID = screen;
        form->FormShow();
        return form;
    }

    // Only valid for cells built as TxEdit; a cell of another type gives null here.
    static QString editText(Tvelmora02Frm &form, int row, int column)
    {
        return qobject_cast<TxEdit *>(form.cellControl(row, column))->text();
    }

    TerminalFixture terminal;
    FakeScreen dialogs;
};

TEST_F(EntryCommands, ButtonLineDerivesBranchesAndSwitchesScreens)
{
    auto s1 = open(u"S1"_s);
    CommandRunner &runner = s1->runner();
    // Fills the two key cells and the code directly, with no click.
    runner.ExecCommand(
        uR"~(settext("@LOT","L7");settext("@LINE","A");settext("@CODE","ABCDEF"))~"_s);
    EXPECT_EQ(editText(*s1, 0, 0), u"L7"_s);

    dialogs.answers.push_back(false); // "保存": save first, then switch all the same
    // Runs the button's own onClick line. trim takes characters 1 to 3 of ABCDEF into @NAME,
    // giving ABC, so the if picks settext("@VERDICT","一致").
    runner.ExecCommand(s1->model().grid().at(1, 3).onClick);

    // @NAME is type A, built as a TxPanel, so its value appears as the caption.
    EXPECT_EQ(qobject_cast<TxPanel *>(s1->cellControl(1, 1))->caption(), u"ABC"_s);
    EXPECT_EQ(editText(*s1, 1, 2), u"一致"_s);
    // Exactly one question came up: the one answered with false above.
    EXPECT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(s1->result(), Tvelmora02Frm::ResultSwitchScreen);
    EXPECT_EQ(s1->switchedScreen(), u"S2"_s);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    // The first form is destroyed before S2 is opened.
    s1.reset();

    // S2 the first time: the key comes over, a note is stored under it.
    auto s2 = open(u"S2"_s);
    // A reached column 1 through the extra value %LINE, which S2's onLoad reads with getextra.
    EXPECT_EQ(editText(*s2, 0, 1), u"A"_s);
    // screenlist("off") in S2's onLoad disables the screen list.
    EXPECT_FALSE(s2->scrnList()->isEnabled());
    s2->runner().ExecCommand(uR"~(settext("@NOTE","memo"))~"_s);
    s2.reset();

    // S2 again: the read on load brings the note back.
    s2 = open(u"S2"_s);
    // Nothing on this form set @NOTE; read() in onLoad took it from the record stored by the
    // previous form.
    EXPECT_EQ(editText(*s2, 1, 0), u"memo"_s);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

TEST_F(EntryCommands, AFailingConditionIsShownAndTheScreenStaysOpen)
{
    auto s1 = open(u"S1"_s);
    // @NAME is empty: the condition is left with a dangling operator.
    s1->runner().ExecCommand(
        uR"~(if("[@NAME]>1","settext("@VERDICT","t")","settext("@VERDICT","f")");changescreen("S2"))~"_s);
    // [@NAME] becomes empty, leaving ">1", which gives one error. The whole line then stops, so
    // neither settext nor changescreen runs, as the next three checks confirm.
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_EQ(editText(*s1, 1, 2), QString());
    EXPECT_TRUE(s1->switchedScreen().isEmpty());
    EXPECT_NE(s1->result(), Tvelmora02Frm::ResultSwitchScreen);
}

} // namespace

TEST_F(EntryCommands, PicturesViewerAndChartReachTheScreen)
{
    auto s2 = open(u"S2"_s);
    // Relative image paths in drawimage are resolved against this package folder, so part.png is
    // written under G1/img there.
    const QString package = s2->model().state().extSDpath;
    QImage part(20, 10, QImage::Format_RGB32);
    part.fill(Qt::darkCyan);
    ASSERT_TRUE(QDir(package).mkpath(u"G1/img"_s));
    ASSERT_TRUE(part.save(package + u"G1/img/part.png"_s));
    QStringList opened;
    // The full-screen picture goes through openUrl, which is replaced here by a lambda that
    // records local paths and reports success.
    s2->openUrl = [&opened](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    };
    std::optional<QRect> chartGeometry;
    // The chart window is not run; the test only records the geometry it was given.
    s2->runChartWindow = [&](TDrawChart01Frm &window) { chartGeometry = window.geometry(); };

    // Puts cell (1, 0), @NOTE, into check box group W, which the second showchart names as its
    // data group.
    s2->model().grid().cell(1, 0).CheckBoxGroupID = u"W"_s;
    CommandRunner &runner = s2->runner();
    // This drawimage uses a backslash path with an empty second argument. settext then puts 12
    // into @NOTE for the chart to use.
    runner.ExecCommand(uR"~(drawimage("@PIC","","G1\img\part.png");settext("@NOTE","12"))~"_s);
    runner.ExecCommand(uR"~(drawimage("@PIC","sd","G1/img/part.png"))~"_s);
    QWidget *panel = s2->cellControl(2, 0);
    const auto pictures = s2->sV()->widget()->findChildren<QLabel *>(u"TempPIC"_s);
    // After both drawimage lines on @PIC, exactly one TempPIC label exists.
    ASSERT_EQ(pictures.size(), 1);
    // The label takes the panel's place, and the panel is hidden under it.
    EXPECT_EQ(pictures[0]->geometry(), panel->geometry());
    EXPECT_TRUE(panel->isHidden());

    // drawimage "full" hands the file to openUrl. showchart "QC" has no data group and only gives
    // a message. The showchart naming group W runs the chart window.
    runner.ExecCommand(
        uR"~(drawimage("full","sd","G1/img/part.png");showchart("QC","t","x","y","","");showchart("","t","x","y","W"))~"_s);
    // The path reaches openUrl after cleanPath, with no doubled or mixed separators.
    EXPECT_EQ(opened, QStringList{QDir::cleanPath(package + u"G1/img/part.png"_s)});
    EXPECT_EQ(dialogs.messages.size(), 1); // the chart without a data group
    ASSERT_TRUE(chartGeometry.has_value());
    // The chart window fills the screen's available geometry.
    EXPECT_EQ(*chartGeometry, s2->screen()->availableGeometry());

    // Emptied, the cell loses its picture and shows its panel again.
    runner.ExecCommand(uR"~(settext("@PIC",""))~"_s);
    EXPECT_TRUE(s2->sV()->widget()->findChildren<QLabel *>(u"TempPIC"_s).isEmpty());
    EXPECT_FALSE(panel->isHidden());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

TEST_F(EntryCommands, ASavedNoteIsShownInItsCellAndAClosedCameraChangesNothing)
{
    auto s2 = open(u"S2"_s);
    const QString images = s2->model().state().imageFolder;
    ASSERT_TRUE(QDir().mkpath(images));
    // Drives the note window inline: one press and release at 320,240, then savePage. The screen
    // receives the window's own result.
    s2->runNoteWindow = [](TDrawNoteKFrm &window) {
        window.show();
        QTest::mousePress(window.page(), Qt::LeftButton, {}, QPoint(320, 240));
        QTest::mouseRelease(window.page(), Qt::LeftButton, {}, QPoint(320, 240));
        window.savePage();
        return window.result();
    };
    bool cameraShown = false;
    // The camera window is shown and then closed at once, without taking a picture.
    s2->runCameraWindow = [&](TCameraCaptureFrm &window) {
        window.show();
        cameraShown = window.windowTitle() == u"CameraCaptureFrm"_s;
        window.close();
        return window.result();
    };

    s2->runner().ExecCommand(uR"~(drawnote("@PIC","","N1");camerapreview("@PIC","P1"))~"_s);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_TRUE(cameraShown);
    // drawnote stored the note name N1 as the cell's data.
    EXPECT_EQ(s2->model().grid().at(2, 0).Data, u"N1"_s);
    EXPECT_TRUE(QFile::exists(QDir(images).filePath(u"N1.jpg"_s)));
    // The camera was closed without a capture, so no P1.jpg was written next to N1.jpg.
    EXPECT_FALSE(QFile::exists(QDir(images).filePath(u"P1.jpg"_s)));
    const auto pictures = s2->sV()->widget()->findChildren<QLabel *>(u"TempPIC"_s);
    ASSERT_EQ(pictures.size(), 1);
    // The note's picture covers the cell, so the panel is hidden.
    EXPECT_TRUE(s2->cellControl(2, 0)->isHidden());
}
