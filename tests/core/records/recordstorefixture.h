#pragma once

#include "core/entry/entrydocument.h"
#include "core/model/entrymodel.h"
#include "core/records/recordstore.h"
#include "support/fakescreen.h"
#include "support/gridcells.h"

#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace velmora::test {

// One entry document on a fresh database: the key cell @LOT (holding L1) at (0,0), input cells
// @A (M) and @B (N) beside it, and the record key set to @LOT.
class RecordStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        model.state().DocID = QStringLiteral("DOC1");
        model.state().DocVer = QStringLiteral("1.0");
        model.state().ScrnID = QStringLiteral("S1");
        put(0, 0, QStringLiteral("C"), QStringLiteral("@LOT"), QStringLiteral("L1"));
        put(0, 1, QStringLiteral("M"), QStringLiteral("@A"));
        put(0, 2, QStringLiteral("N"), QStringLiteral("@B"));
        model.setKey(QStringLiteral("@LOT"));
        store.createTable();
    }

    QString dbPath() const { return dir.filePath(QStringLiteral("vm.db")); }

    TCellAttr &put(int row, int column, const QString &type, const QString &address,
                   const QString &data = QString())
    {
        return putCell(model, row, column, type, address, data);
    }

    // Commits a value the way an entry does: the cell holds it, then the store writes it.
    void commit(int row, int column, const QString &data, int paramId = 0,
                const QString &param = QString(), const Approver &approver = {})
    {
        TCellAttr &cell = model.grid().cell(row, column);
        cell.Data = data;
        cell.DataFormatted = QStringLiteral("[") + data + QStringLiteral("]");
        store.write(row, column, paramId, param, approver);
    }

    // A stored row of document DOC1 1.0, screen S1, as column name -> "type:text" ("null" for
    // NULL), so tests see both the value and how SQLite holds it. Empty when there is no row.
    QMap<QString, QString> stored(const QString &key, const QString &address, int cnt = 0)
    {
        SqliteStatement select = db.prepare(QStringLiteral(
            "select * from vmData where DocID='DOC1' and DocVer='1.0' and ScrnID='S1' "
            "and KeyDat=?1 and Address=?2 and Cnt=?3;"));
        select.bind(1, key);
        select.bind(2, address);
        select.bind(3, qint64{cnt});
        QMap<QString, QString> row;
        if (!select.step())
            return row;
        for (int c = 0; c < select.columnCount(); ++c)
            row.insert(select.columnName(c), typed(select.value(c)));
        return row;
    }

    static QString typed(const QVariant &value)
    {
        if (!value.isValid())
            return QStringLiteral("null");
        const bool integer = value.metaType().id() == QMetaType::LongLong;
        return (integer ? QStringLiteral("integer:") : QStringLiteral("text:")) + value.toString();
    }

    int rowCount()
    {
        SqliteStatement count = db.prepare(QStringLiteral("select count(*) from vmData;"));
        count.step();
        return static_cast<int>(count.integer(0));
    }

    // Every row of the table as text, in a fixed order.
    QString dump()
    {
        SqliteStatement select = db.prepare(QStringLiteral("select * from vmData order by rowid;"));
        QString text;
        while (select.step()) {
            for (int c = 0; c < select.columnCount(); ++c)
                text += typed(select.value(c)) + QLatin1Char('|');
            text += QLatin1Char('\n');
        }
        return text;
    }

    QTemporaryDir dir;
    SqliteDatabase db{dbPath()};
    Session session;
    FakeScreen port;
    EntryDocument document{session, db, port};
    EntryModel &model = document.model();
    RecordStore &store = document.records();
};

} // namespace velmora::test
