// The title screen: the date, the menu buttons and the orientation on show.

#include "support/primarydisplayscope.h"
#include "ui/controls/bitbtnex.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/settingsscreen.h"
#include "ui/screens/titlescreen.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// The folders do not exist, so the title screen runs with no configuration file.
const ConfigSearch NoConfig{QStringLiteral("/nonexistent"), QStringLiteral("/nonexistent/user"),
                            QStringLiteral("/nonexistent/etc")};

TEST(TitleScreen, DateIsYearMonthDayWithoutLeadingZeros)
{
    struct Case {
        QDate date;
        const char *shown;
    };
    // Trace: 7 March 2024 gives "2024.3.7" with no zero padding. Two-digit parts keep both digits,
    // as "12.31" and "10.1" show.
    for (const Case &c :
         {Case{QDate(2024, 3, 7), "2024.3.7"}, Case{QDate(2025, 12, 31), "2025.12.31"},
          Case{QDate(2030, 10, 1), "2030.10.1"}})
        EXPECT_EQ(Tvelmora00Frm::titleDate(c.date), QString::fromLatin1(c.shown));

    // Before show the label is empty. Showing it fills in today's date in the same format.
    Tvelmora00Frm title(NoConfig);
    EXPECT_EQ(title.Label3->text(), QString()) << "set when shown";
    title.show();
    EXPECT_EQ(title.Label3->text(), Tvelmora00Frm::titleDate(QDate::currentDate()));
}

TEST(TitleScreen, FourGreyMenuButtonsInARow)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    EXPECT_EQ(title.size(), QSize(1274, 739));
    const QList<TBitBtnEx *> buttons = {title.pb01, title.pb03, title.pb04, title.pbQuit};
    // The left edges step by 270, which is the 264 button width plus a 6 pixel gap: 106 + 270 =
    // 376.
    const int lefts[] = {106, 376, 646, 916};
    const QImage screen = title.grab().toImage();
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(buttons[i]->geometry(), QRect(lefts[i], 579, 264, 84));
        EXPECT_EQ(buttons[i]->color(), QColor(102, 102, 102));
        // Pixel (left + 250, 654) lies inside each 264 x 84 face near its lower right. This checks
        // the painted grey, not only the color property.
        EXPECT_EQ(screen.pixelColor(lefts[i] + 250, 579 + 75), QColor(102, 102, 102))
            << "face of button " << i;
    }
    EXPECT_EQ(title.pb01->accessibleName(), QStringLiteral("画面選択"));
    EXPECT_EQ(title.pbQuit->accessibleName(), QStringLiteral("終了"));
}

TEST(TitleScreen, SelectOpensTheSelectionScreenOnlyWhenThereIsOne)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    QTest::mouseClick(title.pb01, Qt::LeftButton); // no selection screen yet: nothing happens
    EXPECT_TRUE(title.isVisible());
    QWidget *openedOver = nullptr;
    // openSelectionScreen starts empty, and the first click does nothing. Once it is set, a click
    // calls it with the title screen as parent.
    title.openSelectionScreen = [&openedOver](QWidget *parent) { openedOver = parent; };
    QTest::mouseClick(title.pb01, Qt::LeftButton);
    EXPECT_EQ(openedOver, &title);
}

TEST(TitleScreen, SettingsOpensModallyAndIsReleasedAfterwards)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    QPointer<QWidget> seen;
    bool wasModal = false;
    // The timer runs inside the modal loop the click starts. QPointer `seen` turns null once the
    // settings widget is deleted, which proves it is released after closing.
    QTimer::singleShot(0, [&] {
        seen = QApplication::activeModalWidget();
        wasModal = seen && seen->isModal();
        if (auto *settings = qobject_cast<Tvelmora03Frm *>(seen.data()))
            settings->cmdPrev->click();
    });
    QTest::mouseClick(title.pb03, Qt::LeftButton);
    EXPECT_TRUE(wasModal);
    EXPECT_TRUE(seen.isNull()) << "the settings screen is gone once it has closed";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(TitleScreen, MaintenanceDoesNothingAndQuitCloses)
{
    Tvelmora00Frm title(NoConfig);
    title.show();
    QTest::mouseClick(title.pb04, Qt::LeftButton);
    EXPECT_TRUE(title.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    QTest::mouseClick(title.pbQuit, Qt::LeftButton);
    EXPECT_FALSE(title.isVisible());
}

TEST(TitleScreen, ShowingItTurnsTheDisplayToLandscape)
{
    // The fake display starts at 800 x 1280, turned 90 degrees. The scope makes it the primary
    // display while the title screen is shown.
    test::FakeDisplay display(ScreenRotation::DisplaySettings{800, 1280, ScreenRotation::DMDO_90});
    {
        const test::PrimaryDisplayScope scope(display);
        Tvelmora00Frm title(NoConfig);
        title.show();
    }
    // The check comes after the scope and the screen are gone, so the landscape change must
    // persist in the display itself.
    EXPECT_EQ(display.current->orientation, ScreenRotation::DMDO_DEFAULT);
    EXPECT_EQ(display.current->width, 1280);
    EXPECT_EQ(display.current->height, 800);
}

} // namespace
