/*
 * Runs the uploader on its own thread. The constructor opens the database, builds the transport
 * and signer, and prepares the schema. runNow performs upload runs, updates UploadStatus, emits it
 * through refresh and rearms a single-shot timer whose delay depends on the failures in a row. The
 * timer calls runNow again. syncNow also makes the next run send refused rows once more.
 */
#include "core/upload/uploadworker.h"

#include "core/records/recordschema.h"
#include "core/upload/uploadtransport.h"

namespace velmora {

// UploadKey::read runs in the initializer list, outside the try below, so a missing or bad key
// throws out of the constructor. m_uploader is built from m_db, the transport and the signer,
// which are declared and so initialized before it.
UploadWorker::UploadWorker(const UploadSettings &settings)
    : m_settings(settings), m_db(settings.databasePath), m_transport(settings.makeTransport()),
      m_signer(settings.terminalId, UploadKey::read(settings.keyFile)),
      m_uploader(m_db, *m_transport, m_signer, settings.target)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &UploadWorker::runNow);
    // Schema or ledger errors do not stop construction; they only show up as lastFailure.
    try {
        Uploader::prepareConnection(m_db);
        RecordSchema::upgrade(m_db);
        m_status.lastSuccess = m_uploader.ledger().lastSuccess();
    } catch (const Error &error) {
        m_status.lastFailure = error.message();
    }
}

void UploadWorker::syncNow()
{
    m_retryRefused = true;
    runNow();
}

UploadWorker::~UploadWorker() = default;

void UploadWorker::runNow()
{
    // The transport waits in a local event loop, where another request may arrive: it is
    // served by one more run right after this one.
    if (m_running) {
        m_again = true;
        return;
    }
    m_running = true;
    do {
        m_again = false;
        if (m_retryRefused) {
            m_retryRefused = false;
            // Its errors are only recorded, and the upload run still follows.
            retryRefused();
        }
        const UploadRun run = m_uploader.run();
        if (run.succeeded) {
            m_failuresInARow = 0;
            m_status.lastSuccess = QDateTime::currentDateTime();
            m_status.lastFailure.clear();
        } else {
            ++m_failuresInARow;
            m_status.lastFailure = run.failure;
        }
    } while (m_again && m_failuresInARow == 0 &&
             !QThread::currentThread()->isInterruptionRequested());
    m_running = false;
    refresh();
    // Starting a single-shot timer that is already running restarts it, so only one next run is
    // ever pending.
    schedule(Uploader::nextDelay(m_failuresInARow, m_settings.interval));
}

void UploadWorker::retryRefused()
{
    try {
        RecordSchema::upgrade(m_db);
        m_uploader.ledger().retryRefused();
    } catch (const Error &error) {
        m_status.lastFailure = error.message();
    }
}

void UploadWorker::refresh()
{
    try {
        m_status.unsentRecords = m_uploader.unsentRecords();
        m_status.refused = m_uploader.ledger().refused();
    } catch (const Error &error) {
        m_status.lastFailure = error.message();
    }
    Q_EMIT statusChanged(m_status);
}

void UploadWorker::schedule(std::chrono::seconds delay)
{
    m_timer.start(std::chrono::duration_cast<std::chrono::milliseconds>(delay));
}

} // namespace velmora
