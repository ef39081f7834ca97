// The loading screen while a document's entry screen is built: painted before the build blocks
// the event loop, and for a large screen a strip that fills as the cells are made.
#include "support/fakescreen.h"
#include "support/paintcounter.h"
#include "support/terminalfixture.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/loadingscreen.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

TEST(LoadingScreen, ShowNowPaintsBeforeReturning)
{
    Tvelmora04Frm loading;
    PaintCounter counter;
    loading.installEventFilter(&counter);
    loading.showNow();
    EXPECT_GE(counter.paints, 1) << "painted without the event loop";
    EXPECT_EQ(loading.progress(), -1) << "no strip until a large build reports";
}

// Builds an entry screen of `cells` edit cells with the loading screen up, as the selection
// screen does, and returns what the strip shows afterwards.
double progressAfterBuilding(int cells)
{
    TerminalFixture terminal;
    QStringList lines;
    for (int i = 0; i < cells; ++i)
        lines << definitionLine({.row = i / 10,
                                 .column = i % 10,
                                 .type = u"N"_s,
                                 .address = u"@C%1"_s.arg(i),
                                 .more = {{13, QString::number(i % 10 * 120)},
                                          {14, QString::number(i / 10 * 48)},
                                          {15, u"116"_s},
                                          {16, u"44"_s}}});
    EXPECT_TRUE(terminal.writeGroup(u"G1"_s, {headerLine({{9, u"S1"_s}, {13, u"L"_s}})}, lines));
    Tvelmora04Frm loading;
    loading.showNow();
    FakeScreen dialogs;
    Tvelmora02Frm form(terminal.parts(), &dialogs, &loading);
    form.model().state().GrpID = u"G1"_s;
    form.model().state().ScrnID = u"S1"_s;
    form.FormShow();
    EXPECT_TRUE(dialogs.errors.isEmpty());
    return loading.progress();
}

TEST(LoadingScreen, LargeScreensShowTheirBuildFilledAndSmallOnesNoStrip)
{
    EXPECT_EQ(progressAfterBuilding(Tvelmora04Frm::LargeScreenCells), 1.0);
    EXPECT_EQ(progressAfterBuilding(Tvelmora04Frm::LargeScreenCells - 1), -1);
}

TEST(LoadingScreen, ShowsNowLoadingOverTheWholeWindow)
{
    Tvelmora04Frm loading;
    loading.show();
    const auto labels = loading.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0]->text(), QStringLiteral("Now Loading..."));
    EXPECT_EQ(labels[0]->geometry(), loading.rect());
    EXPECT_EQ(labels[0]->palette().color(QPalette::WindowText), QColor(102, 204, 255));
}

} // namespace
