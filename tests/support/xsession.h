#pragma once

// A real window system for the faults only it shows (the focus after a modal box, input the X
// server queues while the terminal waits, which window stands over which): Xvfb on a free
// display with openbox as the window manager, the real terminal program started on a package the
// test writes, and real input through the X server's queue with xdotool. QTest events and the
// fake screen go around exactly the paths that go wrong there.
//
// Nothing is skipped: a missing Xvfb, openbox, xdotool, xprop or ImageMagick fails the test.

#include "core/records/sqlitedatabase.h"
#include "support/testpaths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test {

inline void pause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

// Waits until `done` holds, looking every 50 ms; false after `timeoutMs`.
template <typename Condition> bool waitFor(Condition done, int timeoutMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > timeoutMs)
            return false;
        pause(50);
    }
    return true;
}

class XSession
{
public:
    explicit XSession(const QString &screenSize = QStringLiteral("1280x800x24"))
    {
        for (const char *tool : {"Xvfb", "openbox", "xdotool", "xprop", "import"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                m_failure = QStringLiteral("%1 is not installed (scripts/install-deps.sh)")
                                .arg(QString::fromLatin1(tool));
                return;
            }
        }
        // Xvfb picks a free display itself and writes its number to descriptor 3.
        const QString numberFile = m_dir.filePath(QStringLiteral("display"));
        m_xvfb.setProgram(QStringLiteral("sh"));
        m_xvfb.setArguments({QStringLiteral("-c"),
                             QStringLiteral("exec Xvfb -displayfd 3 -noreset -nolisten tcp "
                                            "-screen 0 %1 3>\"$0\"")
                                 .arg(screenSize),
                             numberFile});
        m_xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_xvfb.start();
        const bool numbered = waitFor([&] {
            QFile file(numberFile);
            return file.open(QIODevice::ReadOnly) && file.readAll().endsWith('\n');
        });
        if (!numbered) {
            m_failure = QStringLiteral("Xvfb did not start");
            return;
        }
        QFile file(numberFile);
        file.open(QIODevice::ReadOnly);
        m_display = u':' + QString::fromLatin1(file.readAll().trimmed());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("DISPLAY"), m_display);
        m_environment.remove(QStringLiteral("XAUTHORITY"));
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

        m_openbox.setProcessEnvironment(m_environment);
        m_openbox.setProgram(QStringLiteral("openbox"));
        m_openbox.setArguments({QStringLiteral("--sm-disable")});
        m_openbox.start();
        const bool managed = waitFor([&] {
            return run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                .contains(QStringLiteral("window id"));
        });
        if (!managed)
            m_failure = QStringLiteral("openbox did not start on %1").arg(m_display);
    }

    ~XSession()
    {
        for (QProcess *process : {&m_openbox, &m_xvfb}) {
            if (process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(3000))
                process->kill();
            process->waitForFinished(1000);
        }
    }

    XSession(const XSession &) = delete;
    XSession &operator=(const XSession &) = delete;

    // Empty when the session is up, else why it is not.
    const QString &failure() const { return m_failure; }
    const QProcessEnvironment &environment() const { return m_environment; }

    // Runs a tool on the display to its end and gives its standard output.
    QString run(const QString &program, const QStringList &arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.start(program, arguments);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    QString xdotool(const QStringList &arguments) const
    {
        return run(QStringLiteral("xdotool"), arguments).trimmed();
    }

    // A left-button tap at a point of a window's client area, as a finger makes it.
    void tap(const QString &window, QPoint at) const
    {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
                 QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
                 QStringLiteral("1")});
    }

    // Keys (xdotool key names) to the window that has the keyboard focus.
    void keys(const QStringList &names) const
    {
        xdotool(
            QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} +
            names);
    }

    QString activeWindow() const { return xdotool({QStringLiteral("getactivewindow")}); }

    QString windowName(const QString &window) const
    {
        return xdotool({QStringLiteral("getwindowname"), window});
    }

    // The managed windows from the bottom to the top, as openbox stacks them.
    QStringList stacking() const
    {
        const QString line =
            run(QStringLiteral("xprop"),
                {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
        QStringList windows;
        const QRegularExpression id(QStringLiteral("0x[0-9a-fA-F]+"));
        for (auto it = id.globalMatch(line); it.hasNext();)
            windows << QString::number(it.next().captured().toULongLong(nullptr, 16));
        return windows;
    }

    // The whole screen as it is shown now.
    QImage screenshot() const
    {
        const QString file = m_dir.filePath(QStringLiteral("shot.png"));
        run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), file});
        return QImage(file);
    }

private:
    QTemporaryDir m_dir;
    QString m_failure;
    QString m_display;
    QProcessEnvironment m_environment;
    QProcess m_xvfb;
    QProcess m_openbox;
};

// Pixels of exactly this colour in a picture.
inline int pixelsOf(const QImage &picture, QRgb colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            count += (line[x] & 0xFFFFFF) == (colour & 0xFFFFFF) ? 1 : 0;
    }
    return count;
}

// The real terminal program in a folder of its own: DatabaseInfo.Ini beside a copy of it (the
// drive letter D on the folder's card, the local data there too, no touch keyboard), started
// on the session's display.
class TerminalProgram
{
public:
    explicit TerminalProgram(const XSession &session) : m_session(session) {}

    ~TerminalProgram()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }

    QString folder(const QString &relative) const { return m_dir.filePath(relative); }
    QString groupFolder(const QString &group) const
    {
        return folder(QStringLiteral("card/VelmoraDataV4/") + group);
    }

    // Starts the program with these lines added to the section FireDAC; true once its title
    // screen is up and active.
    bool start(const QString &fireDacLines = QString())
    {
        const QString exe = folder(QStringLiteral("velmora"));
        QFile::remove(exe);
        // The build's program, or another build's named by VELMORA_PROGRAM (to compare).
        const QString program = qEnvironmentVariableIsSet("VELMORA_PROGRAM")
                                    ? qEnvironmentVariable("VELMORA_PROGRAM")
                                    : binaryPath(QStringLiteral("velmora"));
        if (!QFile::copy(program, exe))
            return false;
        QFile ini(folder(QStringLiteral("DatabaseInfo.Ini")));
        if (!ini.open(QIODevice::WriteOnly))
            return false;
        ini.write(
            QStringLiteral("[FireDAC]\n%1SDCARDPATH=D\nDATAPATH=%2\nTOUCHKEYBOARD=none\n"
                           "[Drives]\nD=%3\n")
                .arg(fireDacLines, folder(QStringLiteral("data")), folder(QStringLiteral("card")))
                .toUtf8());
        ini.close();
        QProcessEnvironment environment = m_session.environment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), folder(QStringLiteral("config")));
        environment.insert(QStringLiteral("HOME"), folder(QStringLiteral("home")));
        // The one-copy lock lies in the temporary folder: one of its own, so test programs
        // running side by side each start their terminal.
        QDir().mkpath(folder(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("TMPDIR"), folder(QStringLiteral("tmp")));
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(exe, {});
        if (!m_process.waitForStarted())
            return false;
        return waitFor([&] {
            const QString active = m_session.activeWindow();
            return !active.isEmpty() && m_session.windowName(active) == u"VELMORA";
        });
    }

    // No event loop runs here: the process's end is looked for.
    bool isRunning()
    {
        return !m_process.waitForFinished(0) && m_process.state() == QProcess::Running;
    }
    // How the program ended, for a failure message.
    QString ending()
    {
        if (isRunning())
            return QStringLiteral("running");
        return m_process.exitStatus() == QProcess::CrashExit
                   ? QStringLiteral("crashed")
                   : QStringLiteral("ended with exit code %1").arg(m_process.exitCode());
    }

    // Title screen -> selection screen -> the first group's first document (window-relative
    // points of the screens' controls): true once the entry screen is the active window and
    // stays so (the loading screen is active for a moment before it).
    struct Windows {
        QString title;
        QString selection;
        QString entry;
    };
    bool openFirstDocument(Windows *windows)
    {
        windows->title = m_session.activeWindow();
        m_session.tap(windows->title, {237, 620}); // 画面選択
        if (!waitFor([&] {
                windows->selection = m_session.activeWindow();
                return !windows->selection.isEmpty() && windows->selection != windows->title;
            }))
            return false;
        pause(300);
        m_session.tap(windows->selection, {50, 110}); // the first group
        pause(300);
        m_session.tap(windows->selection, {500, 110}); // its first document
        QString candidate;
        QElapsedTimer steady;
        return waitFor([&] {
            const QString active = m_session.activeWindow();
            if (active.isEmpty() || active == windows->selection || active != candidate) {
                candidate = active;
                steady.start();
                return false;
            }
            windows->entry = active;
            return steady.elapsed() >= 800;
        });
    }

    // The stored row of an address in vmData (Dat, ParamId), read through a connection of
    // its own; none when there is no row.
    struct Stored {
        QString data;
        int paramId = 0;
    };
    std::optional<Stored> stored(const QString &address) const
    {
        const QString path = folder(QStringLiteral("data/vm.db"));
        if (!QFile::exists(path))
            return std::nullopt;
        SqliteDatabase db(path);
        SqliteStatement select =
            db.prepare(QStringLiteral("select Dat, ParamId from vmData where Address=?1"));
        select.bind(1, address);
        if (!select.step())
            return std::nullopt;
        return Stored{select.text(0), int(select.integer(1))};
    }

private:
    const XSession &m_session;
    QTemporaryDir m_dir;
    QProcess m_process;
};

} // namespace velmora::test
