// Test main: core tests get a QCoreApplication, widget tests a QApplication (offscreen in CTest).
#ifdef VELMORA_TEST_WITH_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Test programs have no condition helper beside them: they run the one of this build.
    if (!qEnvironmentVariableIsSet("VELMORA_CONDITION_HELPER"))
        qputenv("VELMORA_CONDITION_HELPER", VELMORA_CONDITION_HELPER);
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
