#pragma once

#include "core/records/writegate.h"
#include "core/upload/uploadledger.h"
#include "core/upload/uploadsigner.h"

#include <QDateTime>
#include <QString>

#include <chrono>

namespace velmora {

class SqliteDatabase;
class UploadTransport;

// What the title screen shows of the uploader.
struct UploadStatus {
    int unsentRecords = -1; // not yet counted
    QDateTime lastSuccess;  // invalid until an upload has ever succeeded from this file
    QString lastFailure;    // empty after a success
    RefusedRows refused;    // rows the server refused, set aside
};

// The result of one upload run.
struct UploadRun {
    bool succeeded = false; // every unsent row at the start was confirmed or refused
    int marked = 0;         // rows marked sent
    int refused = 0;        // rows set aside as refused by the server
    QString failure;        // why not
};

// Where the uploader sends to and how much at a time.
struct UploadTarget {
    QString script = QStringLiteral("upload.php");
    QString pictureScript = QStringLiteral("picture.php");
    QString pictureFolder; // the terminal's photo and note files
    int batchRows = 200;   // of each table per request
    // Form body of a request. PHP takes 8 MB by default and nginx 1 MB: a batch stays below both.
    qint64 batchBytes = 1000000;
    // Pages of the write-ahead log after which the uploader writes it back into the file, just
    // before it marks a batch: below the threshold of 1,000 at which a commit of the worker's
    // would do it, with room for what one batch's cycle adds. A checkpoint costs about the same
    // whatever its size (its flushes), so fewer and larger ones meet fewer of the worker's
    // commits.
    int checkpointPages = 600;
};

// Sends the unsent rows of vmData and vmAudit to the upload script in signed requests, each
// bounded in rows and bytes, and marks exactly the rows the server stored. The pictures the
// records name go first, once per content. A row the server refuses is set aside with the
// reason (and stays unsent) instead of holding up the rows behind it. Works on a connection of
// its own; the transport may block.
class Uploader
{
public:
    Uploader(SqliteDatabase &db, UploadTransport &transport, UploadSigner &signer,
             UploadTarget target = {});
    ~Uploader();
    Uploader(const Uploader &) = delete;
    Uploader &operator=(const Uploader &) = delete;

    // Sets up the uploader's own connection (never one the records are written through).
    static void prepareConnection(SqliteDatabase &db);
    // SQLite's own threshold for writing the log back, which the worker's connection keeps
    // (and the uploader's gets back when the uploader goes).
    static constexpr int DefaultCheckpointPages = 1000;
    // Lowers the priority of the calling thread, the uploader's own: its reading, encoding and
    // signing give way to the screen's thread whenever both want the processor.
    static void lowerThreadPriority();
    static constexpr int ThreadNicenessStep = 10;

    // Sends batches until no unsent row is left, a request fails, or a batch changed nothing
    // (each of its rows was written again on the way: they go with the next run). A success is
    // kept in the file as the last successful upload.
    UploadRun run();

    int unsentRecords();
    UploadLedger &ledger() { return m_ledger; }

    // The wait before the next run: the interval after a success; after failures in a row a
    // back-off that starts short and doubles, never longer than the interval or ten minutes,
    // whichever is longer.
    static std::chrono::seconds nextDelay(int failuresInARow, std::chrono::seconds interval);

private:
    struct Sent;
    Sent send(const UploadBatch &batch);
    Sent narrow(const UploadBatch &batch, const QString &reason);
    Sent setAsideAll(const UploadBatch &batch, const QString &reason);
    Sent setAsideListed(const UploadBatch &batch, const QString &answer);
    QString sendPictures(UploadBatch &batch, int &refused);
    void writeBackLogIfDue();
    int markSent(const UploadBatch &batch, const QDateTime &when);

    SqliteDatabase &m_db;
    UploadTransport &m_transport;
    UploadSigner &m_signer;
    UploadTarget m_target;
    UploadLedger m_ledger;
    WriteGate &m_gate = WriteGate::program();
    int m_logFrames = 0; // pages in the write-ahead log after the uploader's last commit
};

} // namespace velmora
