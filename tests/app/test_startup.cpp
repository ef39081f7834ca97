// The program's start-up settings.

#include "app/startup.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

TEST(Application, WindowTitlesCarryNoProgramName)
{
    // A display name of the program's own would be appended to every window title ("終了前の確認
    // — VELMORA"); without one, Qt's display name simply follows the application name.
    setUpApplication();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("VELMORA"));
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
}

} // namespace
