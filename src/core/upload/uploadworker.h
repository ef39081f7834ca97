#pragma once

#include "core/records/sqlitedatabase.h"
#include "core/upload/uploadservice.h"

#include <QTimer>

namespace velmora {

// The uploader's side of UploadService: made, used and destroyed on the uploader's thread.
class UploadWorker : public QObject
{
    Q_OBJECT

public:
    explicit UploadWorker(const UploadSettings &settings);
    ~UploadWorker() override;

public Q_SLOTS:
    void runNow();
    // A run asked for by the worker: rows the server refused go once more.
    void syncNow();
    void refresh();

Q_SIGNALS:
    void statusChanged(const velmora::UploadStatus &status);

private:
    void schedule(std::chrono::seconds delay);
    void retryRefused();

    UploadSettings m_settings;
    SqliteDatabase m_db;
    std::unique_ptr<UploadTransport> m_transport;
    UploadSigner m_signer;
    Uploader m_uploader;
    QTimer m_timer;
    UploadStatus m_status;
    int m_failuresInARow = 0;
    bool m_running = false;
    bool m_again = false;
    bool m_retryRefused = true; // at start, then after each sync
};

} // namespace velmora
