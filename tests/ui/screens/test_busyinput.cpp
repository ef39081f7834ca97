// While the terminal waits for a server script, the window goes on painting under the wait
// cursor, but no tap or key reaches it: nothing can start another command line before the
// answer is in.
#include "core/exchange/httpclient.h"
#include "ui/screens/waitcursor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace velmora;

namespace {

// Answers every request after a delay.
class SlowServer : public QTcpServer
{
public:
    explicit SlowServer(int delayMs) : m_delayMs(delayMs)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket *socket = nextPendingConnection();
            QTimer::singleShot(m_delayMs, socket, [socket] {
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 3\r\nConnection: close\r\n\r\n"
                              "\x02"
                              "C\x03");
                socket->disconnectFromHost();
            });
        });
        listen(QHostAddress::LocalHost);
    }

private:
    int m_delayMs;
};

TEST(BusyInput, TapsAndKeysDuringARequestNeverReachTheScreen)
{
    SlowServer server(400);
    QWidget window;
    auto *button = new QPushButton(QStringLiteral("run"), &window);
    auto *edit = new QLineEdit(&window);
    edit->move(0, 40);
    int runs = 0;
    QObject::connect(button, &QPushButton::clicked, [&] { ++runs; });
    QObject::connect(edit, &QLineEdit::returnPressed, [&] { ++runs; });
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    edit->setFocus();

    WaitCursor cursor;
    HttpClient http;
    http.setBusyIndicator(&cursor);
    bool cursorShown = false;
    QTimer::singleShot(150, [&] {
        cursorShown = QApplication::overrideCursor() &&
                      QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, QStringLiteral("abc"));
    });
    const QByteArray answer =
        http.post(QUrl(QStringLiteral("http://127.0.0.1:%1/x.php").arg(server.serverPort())), "");
    EXPECT_EQ(answer, QByteArray("\x02"
                                 "C\x03"));
    EXPECT_TRUE(cursorShown);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(edit->text(), QString());

    // Once the answer is in, the screen takes input again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(runs, 2);
}

} // namespace
