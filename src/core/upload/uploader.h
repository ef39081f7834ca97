#pragma once

#include <QDateTime>
#include <QString>

#include <chrono>

namespace velmora {

class SqliteDatabase;
class UploadTransport;

// What the title screen shows of the uploader.
struct UploadStatus {
    int unsentRecords = -1; // not yet counted
    QDateTime lastSuccess;  // invalid until an upload has succeeded in this run
    QString lastFailure;    // empty after a success
};

// The result of one upload run.
struct UploadRun {
    bool succeeded = false; // every unsent row at the start was confirmed (or there was none)
    int marked = 0;         // rows marked sent
    QString failure;        // why not
};

// Sends the unsent rows of vmData and vmAudit to the upload script in batches and marks exactly
// the rows the server confirmed. Works on a connection of its own; the transport may block.
//
// A batch travels as the form fields "Key" = STX + {"terminal": ID} + ETX and "Value" = STX +
// the batch's JSON + ETX. The script answers STX "C" ETX once the batch is committed; anything
// else leaves every row of the batch unsent, to be sent again.
class Uploader
{
public:
    static constexpr int BatchRows = 200;

    Uploader(SqliteDatabase &db, UploadTransport &transport, QString script, QString terminalId);

    // Sends batches until no unsent row is left, a batch fails, or a batch marked nothing
    // (each of its rows changed on the way: they go with the next run).
    UploadRun run();

    int unsentRecords();

    // The wait before the next run: the interval after a success; after failures in a row a
    // back-off that starts short and doubles, never longer than the interval or ten minutes,
    // whichever is longer.
    static std::chrono::seconds nextDelay(int failuresInARow, std::chrono::seconds interval);

private:
    UploadRun sendBatch();

    SqliteDatabase &m_db;
    UploadTransport &m_transport;
    QString m_script;
    QString m_terminalId;
};

} // namespace velmora
