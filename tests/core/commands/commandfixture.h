/*
 * Gives command tests a real entry document: model, record store and runner built over a SQLite
 * file in a fresh temporary folder, with a fake screen in front. The registry is the standard one
 * plus three probes that note their calls in the fixture's calls vector or throw. The members are
 * constructed in declaration order, which the code relies on. The folder exists before db opens
 * its file, calls exists before the probes capture it, and document exists before model, records
 * and runner refer into it.
 */
#pragma once

#include "core/commands/commandregistry.h"
#include "core/commands/commandrunner.h"
#include "core/common/error.h"
#include "core/entry/entrydocument.h"
#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"
#include "core/records/sqlitedatabase.h"
#include "core/screen/screenport.h"
#include "support/fakescreen.h"
#include "support/gridcells.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <utility>
#include <vector>

namespace velmora::test {

// A fake screen on which an unexpected question fails the test.
inline FakeScreen strictScreen()
{
    FakeScreen screen;
    // Any question the code under test asks records a non-fatal failure, and the test goes on.
    screen.unexpectedQuestion = [](const QString &message) {
        ADD_FAILURE() << "unexpected question: " << message.toStdString();
    };
    return screen;
}

// The standard commands plus three probes: "rec" and "calc" note their arguments, "fail"
// raises an error.
inline CommandRegistry probeRegistry(std::vector<QStringList> &calls)
{
    CommandRegistry registry = buildStandardCommands();
    // Each probe captures calls by reference, so the vector must outlive the registry.
    // CommandFixture declares calls before registry for this reason.
    auto recorder = [&calls](const QString &name) {
        return [&calls, name](CommandContext &, const QStringList &args) {
            calls.push_back(QStringList{name} + args);
        };
    };
    registry.add({QStringLiteral("rec"), 3, false, recorder(QStringLiteral("rec"))});
    registry.add({QStringLiteral("calc"), 4, false, recorder(QStringLiteral("calc"))});
    registry.add(
        {QStringLiteral("fail"), 0, false, [&calls](CommandContext &, const QStringList &) {
             // The call is noted before the throw so a test can see that the probe was reached.
             calls.push_back({QStringLiteral("fail")});
             throw Error(QStringLiteral("probe failed"));
         }});
    return registry;
}

// A real entry document (model, record store in a fresh database, runner) on a fake screen.
class CommandFixture : public ::testing::Test
{
protected:
    // The document's identity and screen are set, and the record table created, before any test
    // body runs a command.
    CommandFixture()
    {
        model.state().DocID = QStringLiteral("DOC1");
        model.state().DocVer = QStringLiteral("1");
        model.state().ScrnID = QStringLiteral("S1");
        records.createTable();
    }

    TCellAttr &put(int row, int column, const QString &type, const QString &address,
                   const QString &data = QString())
    {
        // DataFormatted is made equal to the raw data, so a cell starts out as if it had been
        // entered and formatted with no change.
        TCellAttr &cell = putCell(model, row, column, type, address, data);
        cell.DataFormatted = data;
        return cell;
    }

    const TCellAttr &cellAt(const QString &address)
    {
        // The lookup leaves its result in session.CellInfoTemp, and the cell is read from the row
        // and column found there.
        EXPECT_TRUE(model.GetCellInfoTemp(address, kNoTag)) << address.toStdString();
        return model.grid().at(session.CellInfoTemp.Row, session.CellInfoTemp.Column);
    }

    void run(const QString &line) { runner.ExecCommand(line); }

    // Stored rows of the record table as "Address=Dat|DataFmt|Param" under a key.
    QStringList storedRows(const QString &key)
    {
        // Rows are ordered by Address so a comparison does not depend on insertion order. An empty
        // field gives entries like "@OUT=||".
        SqliteStatement select = db.prepare(QStringLiteral(
            "select Address, Dat, DataFmt, Param from vmData where KeyDat=?1 order by Address"));
        select.bind(1, key);
        QStringList rows;
        while (select.step())
            rows << select.text(0) + u'=' + select.text(1) + u'|' + select.text(2) + u'|' +
                        select.text(3);
        return rows;
    }

    QTemporaryDir dir;
    SqliteDatabase db{dir.filePath(QStringLiteral("vm.db"))};
    Session session;
    FakeScreen port = strictScreen();
    std::vector<QStringList> calls;
    CommandRegistry registry = probeRegistry(calls);
    EntryDocument document{session, db, port, registry};
    EntryModel &model = document.model();
    RecordStore &records = document.records();
    CommandRunner &runner = document.runner();
};

} // namespace velmora::test
