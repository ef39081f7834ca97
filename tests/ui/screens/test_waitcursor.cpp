// The wait cursor of a server exchange: shown at once over what was pending, nested waits.

#include "support/paintcounter.h"
#include "ui/screens/waitcursor.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(WaitCursor, ShowsTheBusyCursorAndDrawsWhatIsPendingFirst)
{
    QWidget window;
    window.resize(100, 60);
    window.show();
    QApplication::processEvents();
    velmora::test::PaintCounter counter;
    window.installEventFilter(&counter);
    window.update(); // a change waiting for the event loop, which stands still during the wait

    WaitCursor cursor;
    cursor.busyBegin();
    EXPECT_GE(counter.paints, 1);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.busyBegin();
    cursor.busyEnd();
    EXPECT_NE(QApplication::overrideCursor(), nullptr) << "a nested wait keeps the cursor";
    cursor.busyEnd();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace
