#pragma once

// A record store with a terminal's upload key, and what the upload tests ask of its file.

#include "../records/recordstorefixture.h"
#include "core/upload/uploader.h"
#include "core/upload/uploadservice.h"

namespace velmora::test {

class UploadTest : public RecordStoreTest
{
protected:
    void SetUp() override
    {
        RecordStoreTest::SetUp();
        store.setTerminalId(QStringLiteral("T-07"));
        ASSERT_TRUE(UploadKey::create(keyFile()));
    }

    QString keyFile() const { return dir.filePath(QStringLiteral("upload.key")); }
    QString pictureFolder() const { return dir.filePath(QStringLiteral("image")); }

    // StsSend1 of every row of a table, in row order.
    QString sentFlags(const QString &table = QStringLiteral("vmData"))
    {
        SqliteStatement select = db.prepare(QStringLiteral("select StsSend1 from ") + table +
                                            QStringLiteral(" order by rowid;"));
        QString flags;
        while (select.step())
            flags += select.text(0);
        return flags;
    }

    // Rows under keys L0 ... L(n-1), written as the worker would (each with its history row).
    void commitRows(int count, const QString &value = QStringLiteral("1"))
    {
        for (int i = 0; i < count; ++i) {
            model.grid().cell(0, 0).Data = QStringLiteral("L%1").arg(i);
            commit(0, 1, value);
        }
    }

    // The same data in bulk, already sent, as a file that has been in use for a long time.
    void addSentRows(int count)
    {
        db.exec(
            QStringLiteral(
                "begin; with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                "insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,RowNum,ColNum,Dat,"
                "StsSend1,StsSend2) select 'OLD','1','K'||(i+%2),'S1','@A',0,0,1,'v'||i,'1','0' "
                "from n; commit;")
                .arg(count)
                .arg(rowCount()));
    }

    UploadTarget target() const
    {
        UploadTarget t;
        t.pictureFolder = pictureFolder();
        return t;
    }

    UploadSettings serviceSettings(std::function<std::unique_ptr<UploadTransport>()> transport)
    {
        UploadSettings settings;
        settings.databasePath = dbPath();
        settings.terminalId = QStringLiteral("T-07");
        settings.keyFile = keyFile();
        settings.target = target();
        settings.makeTransport = std::move(transport);
        return settings;
    }

    UploadRun upload(UploadTransport &transport, UploadTarget t)
    {
        UploadSigner signer(QStringLiteral("T-07"), UploadKey::read(keyFile()));
        Uploader uploader(uploaderDb, transport, signer, std::move(t));
        return uploader.run();
    }
    UploadRun upload(UploadTransport &transport) { return upload(transport, target()); }

public:
    UploadRun runUpload(UploadTransport &transport, UploadTarget t)
    {
        return upload(transport, std::move(t));
    }

protected:
    SqliteDatabase uploaderDb{dbPath()};
};

} // namespace velmora::test
