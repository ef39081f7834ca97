// The wanted window size of the full-screen windows, kept through display changes.

#include "ui/screens/loadingscreen.h"
#include "ui/screens/titlescreen.h"
#include "ui/screens/wantedsizekeeper.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

const ConfigSearch NoConfig{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent/user"),
                            QStringLiteral("/nonexistent/etc")};

// Every full-screen window: shown, it records the display and wants 1280 x 768; a display notice
// with a new size brings it back to that size, one without a new size changes nothing.
template <typename Screen> void expectWantedSizeKept(Screen &screen)
{
    screen.show();
    WantedSizeKeeper *keeper = screen.sizeKeeper();
    const QSize display = QGuiApplication::primaryScreen()->size();
    EXPECT_EQ(keeper->displaySeen(), display);
    EXPECT_EQ(QSize(keeper->FOWidth, keeper->FOHeight), QSize(1280, 768));

    screen.resize(700, 1100); // what turning the display did to the window
    EXPECT_FALSE(keeper->displayChanged(display)) << "same display size: nothing to do";
    EXPECT_EQ(screen.size(), QSize(700, 1100));
    keeper->onDisplayNotice();
    EXPECT_EQ(screen.size(), QSize(700, 1100));

    EXPECT_TRUE(keeper->displayChanged(QSize(800, 1280)));
    EXPECT_EQ(screen.frameGeometry().size(), QSize(1280, 768));
    EXPECT_EQ(keeper->displaySeen(), QSize(800, 1280));

    screen.resize(640, 480);
    EXPECT_TRUE(keeper->displayChanged(display)) << "and back again";
    EXPECT_EQ(screen.frameGeometry().size(), QSize(1280, 768));
}

TEST(WantedSize, TitleScreenKeepsItsSizeWhenTheDisplayChanges)
{
    Tvelmora00Frm title(NoConfig);
    expectWantedSizeKept(title);
}

TEST(WantedSize, LoadingScreenKeepsItsSizeWhenTheDisplayChanges)
{
    Tvelmora04Frm loading;
    expectWantedSizeKept(loading);
}

} // namespace
