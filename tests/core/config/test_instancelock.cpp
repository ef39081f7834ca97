/*
 * Tests InstanceLock within one process, one holder per name, and across processes by starting two
 * copies of the terminal program. holdsLock and waitFor hold the test back until the first copy
 * really holds its flock. Only then does the second copy start, so its quiet exit does not depend
 * on timing.
 */
#include "core/config/instancelock.h"
#include "support/testpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace velmora;

namespace {

// True when the process holds an flock on the file, as /proc/locks reports it.
bool holdsLock(qint64 pid, const QString &path)
{
    // The inode identifies the file in /proc/locks, where the sixth field ends in ":inode" after
    // the device numbers.
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    QFile locks(u"/proc/locks"_s);
    if (!locks.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inode = QByteArray(":") + QByteArray::number(qulonglong(st.st_ino));
    for (const QByteArray &line : locks.readAll().split('\n')) {
        // simplified collapses runs of blanks, so the split gives one field per column: field 1 is
        // the lock type and field 4 the pid.
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() > 5 && f[1] == "FLOCK" && f[4].toLongLong() == pid && f[5].endsWith(inode))
            return true;
    }
    return false;
}

// Polls every 20 ms; returns true as soon as the condition holds, and false once ms milliseconds
// have passed.
bool waitFor(const std::function<bool()> &condition, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > ms)
            return false;
        QThread::msleep(20);
    }
    return true;
}

TEST(InstanceLock, OneHolderPerName)
{
    const QString name =
        u"velmora-lock-unit-"_s + QString::number(QCoreApplication::applicationPid());
    // A second acquire of a held name fails and a different name succeeds. Resetting the holder
    // frees the name again.
    auto first = InstanceLock::tryAcquire(name);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(InstanceLock::tryAcquire(name), nullptr);
    EXPECT_NE(InstanceLock::tryAcquire(name + u"-other"_s), nullptr);
    first.reset();
    EXPECT_NE(InstanceLock::tryAcquire(name), nullptr);
}

// Two real terminal processes: the second start ends silently while the first runs.
TEST(InstanceLock, SecondTerminalEndsSilently)
{
    QTemporaryDir dir;
    // The lock is named after the program copy's file name, and the pid in that name keeps
    // concurrent test runs apart.
    const QString exeName =
        u"velmora-locktest-"_s + QString::number(QCoreApplication::applicationPid());
    const QString exe = dir.filePath(exeName);
    ASSERT_TRUE(QFile::copy(test::binaryPath(u"velmora"_s), exe));
    QFile ini(dir.filePath(u"DatabaseInfo.Ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Local mode with data inside the temporary folder, so the first copy needs no server.
    ini.write(u"[FireDAC]\nMYSUSE=OFF\nDATAPATH=%1\n"_s.arg(dir.filePath(u"data"_s)).toUtf8());
    ini.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    QProcess firstCopy;
    firstCopy.setProcessEnvironment(env);
    firstCopy.start(exe, {});
    ASSERT_TRUE(firstCopy.waitForStarted());
    const QString lockFile = InstanceLock::lockPath(exeName);
    ASSERT_TRUE(waitFor([&] { return holdsLock(firstCopy.processId(), lockFile); }, 10000));

    QProcess secondCopy;
    secondCopy.setProcessEnvironment(env);
    secondCopy.start(exe, {});
    ASSERT_TRUE(secondCopy.waitForFinished(10000));
    EXPECT_EQ(secondCopy.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(secondCopy.exitCode(), 0);
    EXPECT_TRUE(secondCopy.readAllStandardError().isEmpty());
    EXPECT_EQ(firstCopy.state(), QProcess::Running);
    // vm.db shows the first copy went on to open its data while the second one exited.
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(u"data/vm.db"_s)));

    firstCopy.kill(); // the lock goes with the process however it ends
    firstCopy.waitForFinished();
    EXPECT_NE(InstanceLock::tryAcquire(exeName), nullptr);
}

} // namespace
