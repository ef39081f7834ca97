// Taps and keys that arrive while the terminal waits for a server script are dropped, not kept
// in the X server's queue and played after the answer: the real terminal in server mode under
// a window manager, a script that answers late, and real input through xdotool.

#include "support/mariadbserver.h"
#include "support/packagebuilder.h"
#include "support/xsession.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Keypad keys of a number cell on a landscape screen of 1280 x 800, as points of its window.
const QPoint kKey1(259, 674);
const QPoint kKey2(347, 674);
const QPoint kEnter(1007, 714);

// PHP's built-in server on a free port of 127.0.0.1, serving a folder the test fills.
class PhpServer
{
public:
    PhpServer()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        m_port = probe.serverPort();
        probe.close();
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(u"php"_s, {u"-S"_s, u"127.0.0.1:%1"_s.arg(m_port), u"-t"_s, m_root.path()});
        waitFor([&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, m_port);
            return socket.waitForConnected(100);
        });
    }
    ~PhpServer()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
    }
    int port() const { return m_port; }
    QString path(const QString &relative) const { return m_root.filePath(relative); }

private:
    QTemporaryDir m_root;
    QProcess m_process;
    int m_port = 0;
};

TEST(ServerWait, InputDuringARequestIsDroppedNotReplayed)
{
    XSession session;
    ASSERT_TRUE(session.failure().isEmpty()) << qPrintable(session.failure());
    const auto lists = ScratchDatabase::onFixture();
    ASSERT_NE(lists, nullptr) << "the mariadb fixture is not running";
    lists->exec(u"INSERT INTO docgrp VALUES (?, ?, ?, ?, ?, ?)"_s,
                {u"G1"_s, u"組"_s, u"DOC1"_s, u"記録"_s, u"1.0"_s, u"2026.1.1"_s});

    // A read script that notes each call and answers "nothing found" 2.5 s later.
    PhpServer php;
    ASSERT_TRUE(writeLines(
        php.path(u"vmdb/slow.php"_s),
        {u"<?php"_s, u"file_put_contents(__DIR__ . '/calls.log', \"call\\n\", FILE_APPEND);"_s,
         u"usleep(2500000);"_s, u"echo \"\\x02N\\x03\";"_s},
        Encoding::Cp932, u"\n"_s));

    TerminalProgram terminal(session);
    const QStringList cells = {
        inputCell(1, 0, u"C"_s, u"@KEY"_s, 10, 1, {{53, uR"(setkey("@KEY"))"_s}}),
        inputCell(0, 0, u"N"_s, u"@A"_s, 1, 2,
                  {{52, uR"(execphp("read","@A","slow.php","@X:x");calc("@X","2","F0"))"_s}}),
        inputCell(0, 1, u"N"_s, u"@B"_s, 2, 3),
        inputCell(0, 2, u"N"_s, u"@X"_s, 3, 1),
    };
    ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/header.txt"_s,
                           {inputHeader(u"L"_s, u"@KEY"_s)}));
    ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/data.txt"_s, cells));
    ASSERT_TRUE(terminal.start(
        u"MYSUSE=ON\nMYSSERVER=127.0.0.1:%1\nMYSPORT=%2\nMYSDATABASE=%3\n"_s.arg(php.port())
            .arg(lists->port())
            .arg(lists->name())));
    TerminalProgram::Windows windows;
    ASSERT_TRUE(terminal.openFirstDocument(&windows));

    session.keys({u"7"_s, u"Return"_s}); // the record key
    // 1 and Enter start the request; while it runs, 2 and Enter are tapped twice on the keypad
    // and typed once on the keyboard.
    session.tap(windows.entry, kKey1);
    session.tap(windows.entry, kEnter);
    QElapsedTimer clock;
    clock.start();
    pause(500);
    for (int i = 0; i < 2; ++i) {
        session.tap(windows.entry, kKey2);
        session.tap(windows.entry, kEnter);
        pause(200);
    }
    session.keys({u"2"_s, u"Return"_s});
    EXPECT_LT(clock.elapsed(), 2000) << "the input came after the wait";

    // The line goes on after the answer and stores @X.
    ASSERT_TRUE(waitFor(
        [&] {
            const auto x = terminal.stored(u"@X"_s);
            return x && x->data == u"2";
        },
        8000))
        << "the line did not end";
    pause(1500); // anything replayed after the answer would be typed and committed by now
    QFile calls(php.path(u"vmdb/calls.log"_s));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    EXPECT_EQ(calls.readAll(), QByteArray("call\n")) << "the request ran more than once";
    ASSERT_TRUE(terminal.stored(u"@A"_s).has_value());
    EXPECT_EQ(terminal.stored(u"@A"_s)->data, u"1"_s);
    EXPECT_FALSE(terminal.stored(u"@B"_s).has_value())
        << "input made during the wait reached @B: " << qPrintable(terminal.stored(u"@B"_s)->data);
    EXPECT_TRUE(terminal.isRunning()) << qPrintable(terminal.ending());
}

} // namespace
