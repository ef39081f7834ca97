#pragma once

#include "core/records/writegate.h"
#include "core/upload/uploadbatch.h"

#include <QDateTime>

namespace velmora {

// What the server refused and why, for the title screen and velmora-history.
struct RefusedRows {
    int count = 0;
    QString reason; // the reason of the latest refusal
};

// The upload's bookkeeping in vm.db: which rows are sent, which the server refused (and why),
// which pictures it has, and when the last upload succeeded. Every change is a short write
// transaction that touches only the rows it names, found by their IDs, and gives way to the
// worker's commits (WriteGate).
class UploadLedger
{
public:
    explicit UploadLedger(SqliteDatabase &db) : m_db(db) {}

    // Marks sent (StsSend1 "1", DateSent, TimeSent) each row of the batch that still holds what
    // was sent; a record written since stays unsent. Returns the number marked.
    int markSent(const UploadBatch &batch, const QDateTime &when);
    // Sets rows aside with the server's reason: they stay unsent, and later runs pass over them
    // until retryRefused().
    void setAside(const std::vector<std::pair<const UploadRow *, QString>> &records,
                  const std::vector<std::pair<const UploadRow *, QString>> &audit,
                  const QDateTime &when);
    // Lets the refused rows go again with the next batch.
    void retryRefused();
    RefusedRows refused();

    QDateTime lastSuccess();
    void setLastSuccess(const QDateTime &when);

    bool pictureSent(const QString &sha256);
    void notePictureSent(const QString &sha256, const QDateTime &when);

private:
    // Runs `change` in one immediate transaction, as a step that gives way to the worker's
    // commits.
    template <typename F> void write(F &&change);

    SqliteDatabase &m_db;
    WriteGate &m_gate = WriteGate::program();
};

// The number of records (document, version, key and screen) with a row not yet sent.
int unsentRecordCount(SqliteDatabase &db);

} // namespace velmora
