#pragma once

// An entry screen on a real, active window with the keypad and cell controls, and a second
// connection to the record file to see what a commit stored.

#include "core/input/cellinput.h"
#include "core/records/sqlitedatabase.h"
#include "support/fakescreen.h"
#include "support/terminalfixture.h"
#include "ui/controls/colorspeedbutton.h"
#include "ui/controls/xedit.h"
#include "ui/keypad/keypad.h"
#include "ui/screens/cellevents.h"
#include "ui/screens/entryscreen.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

namespace velmora::test {

class InputScreenTest : public ::testing::Test
{
protected:
    // Builds the screen, shows it and waits until its window is active, so focus events flow.
    void open(const QStringList &headerLines, const QStringList &cells)
    {
        ASSERT_TRUE(terminal.writeGroup(QStringLiteral("G1"), headerLines, cells));
        openScreen(QStringLiteral("G1"), QStringLiteral("DOC1"), QStringLiteral("S1"));
    }

    void openScreen(const QString &group, const QString &document, const QString &screen)
    {
        form = std::make_unique<Tvelmora02Frm>(terminal.parts(), &dialogs);
        form->model().state().GrpID = group;
        form->model().state().ScrnID = screen;
        form->model().state().DocID = document;
        form->FormShow();
        form->flashMilliseconds = 0;
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    TxEdit *edit(int row, int column) const
    {
        return qobject_cast<TxEdit *>(form->cellControl(row, column));
    }
    template <typename T> T *control(int row, int column) const
    {
        return qobject_cast<T *>(form->cellControl(row, column));
    }
    void focus(int row, int column) const { form->focusCell(row, column); }
    QString focusedName() const
    {
        QWidget *w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // Taps keypad keys by name ("pb_3", "pb_entP", ...).
    void tap(std::initializer_list<const char *> names) const
    {
        for (const char *name : names) {
            TColorSpeedButton *key = form->keyPad().key(QString::fromLatin1(name));
            ASSERT_NE(key, nullptr) << name;
            QTest::mouseClick(key, Qt::LeftButton);
        }
    }

    // Types the record key with the hardware keyboard and commits it.
    void enterRecordKey(int row, int column, const QString &key) const
    {
        focus(row, column);
        QTest::keyClicks(edit(row, column), key);
        QTest::keyClick(edit(row, column), Qt::Key_Return);
    }

    // What vmData holds for an address of the current record (Dat, DataFmt, ParamId), read
    // through a connection of its own.
    struct Stored {
        QString data;
        QString formatted;
        int paramId = 0;
    };
    std::optional<Stored> stored(const QString &address,
                                 const QString &screen = QStringLiteral("S1")) const
    {
        SqliteDatabase db(terminal.db->sqlite().path());
        SqliteStatement select = db.prepare(QStringLiteral(
            "select Dat, DataFmt, ParamId from vmData where Address=?1 and ScrnID=?2"));
        select.bind(1, address);
        select.bind(2, screen);
        if (!select.step())
            return std::nullopt;
        return Stored{select.text(0), select.text(1), int(select.integer(2))};
    }

    TerminalFixture terminal;
    FakeScreen dialogs;
    std::unique_ptr<Tvelmora02Frm> form;
};

} // namespace velmora::test
