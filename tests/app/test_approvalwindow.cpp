// The approval of a value outside its approval limits in the real terminal under a window
// manager, with real taps and keys: the employee list and the password check come from the
// example server scripts, and the history row names the employee whose password was accepted.

#include "support/fixtureport.h"
#include "support/mariadbserver.h"
#include "support/packagebuilder.h"
#include "support/xsession.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velmora;
using namespace velmora::test;

namespace {

// Points of the approval dialog's controls in its window.
const QPoint kFirstEmployee(200, 105 + 21);
const QPoint kSecondEmployee(200, 105 + 42 + 21);
const QPoint kPassword(200, 256 + 13);
const QPoint kReason(200, 328 + 13);
const QPoint kConfirm(351 + 77, 376 + 24); // "認証", then "受領"

// Each character as an xdotool key name.
QStringList typed(const QString &text)
{
    QStringList names;
    for (const QChar c : text)
        names << QString(c);
    return names;
}

TEST(ApprovalWindow, TheApprovedValueNamesTheEmployeeWhosePasswordWasAccepted)
{
    XSession session;
    ASSERT_TRUE(session.failure().isEmpty()) << qPrintable(session.failure());
    const MariaDbServer mariadb = MariaDbServer::fromFixture();
    ASSERT_NE(mariadb.port, 0) << "the mariadb fixture is not running";
    const int php = fixturePort(binaryPath(u"phpserver/env"_s));
    ASSERT_NE(php, 0) << "the phpserver fixture is not running";
    ScratchDatabase lists(mariadb.port);
    lists.exec(u"INSERT INTO docgrp VALUES (?, ?, ?, ?, ?, ?)"_s,
               {u"G1"_s, u"組"_s, u"DOC1"_s, u"記録"_s, u"1.0"_s, u"2026.1.1"_s});

    TerminalProgram terminal(session);
    QMap<int, QString> checked = rangeLimits();
    checked.insert(52, uR"(checkdatarange("@B","warn","approve","検査"))"_s);
    checked.insert(58, uR"(php:"emplist.php","approve.php")"_s);
    ASSERT_TRUE(writeLines(terminal.groupFolder(u"G1"_s) + u"/header.txt"_s,
                           {inputHeader(u"L"_s, u"@KEY"_s)}));
    ASSERT_TRUE(writeLines(
        terminal.groupFolder(u"G1"_s) + u"/data.txt"_s,
        {inputCell(1, 0, u"C"_s, u"@KEY"_s, 10, 1, {{53, uR"(setkey("@KEY"))"_s}}),
         inputCell(0, 0, u"N"_s, u"@B"_s, 1, 2, checked), inputCell(0, 1, u"N"_s, u"@C"_s, 2, 1)}));
    ASSERT_TRUE(
        terminal.start(u"MYSUSE=ON\nMYSSERVER=127.0.0.1:%1\nMYSPORT=%2\nMYSDATABASE=%3\n"_s.arg(php)
                           .arg(mariadb.port)
                           .arg(lists.name())));
    TerminalProgram::Windows windows;
    ASSERT_TRUE(terminal.openFirstDocument(&windows));

    session.keys({u"7"_s, u"Return"_s});         // the record key
    session.keys({u"3"_s, u"5"_s, u"Return"_s}); // outside the approval limits 0 to 30
    QString dialog;
    ASSERT_TRUE(waitFor([&] {
        dialog = session.activeWindow();
        return session.windowName(dialog) == u"velmora05Frm"_s;
    })) << "no approval dialog";

    // The second employee (E002) gives the password; the first is chosen afterwards.
    session.tap(dialog, kSecondEmployee);
    session.tap(dialog, kPassword);
    session.keys(typed(u"vm1234"_s));
    session.tap(dialog, kConfirm);
    pause(1500); // the password check on the server
    session.tap(dialog, kFirstEmployee);
    session.tap(dialog, kReason);
    session.keys(typed(u"recheck"_s));
    session.tap(dialog, kConfirm);
    ASSERT_TRUE(waitFor([&] { return session.activeWindow() == windows.entry; }))
        << "the dialog stayed open";

    ASSERT_TRUE(waitFor([&] {
        const auto b = terminal.stored(u"@B"_s);
        return b && b->paramId == 4;
    })) << "the value was not stored as approved: "
        << qPrintable(terminal.ending());
    SqliteDatabase db(terminal.folder(u"data/vm.db"_s));
    SqliteStatement audit = db.prepare(
        u"select NewDat, Param, ApproverCode, ApproverName from vmAudit where ParamId=4"_s);
    ASSERT_TRUE(audit.step());
    EXPECT_EQ((QStringList{audit.text(0), audit.text(1), audit.text(2), audit.text(3)}),
              (QStringList{u"35"_s, u"recheck"_s, u"E002"_s, u"佐藤花子"_s}));
    EXPECT_TRUE(terminal.isRunning()) << qPrintable(terminal.ending());
}

} // namespace
