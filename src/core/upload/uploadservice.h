#pragma once

#include "core/upload/uploader.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <functional>

#include <memory>

namespace velmora {

class UploadTransport;

// How the uploader is set up: from DatabaseInfo.Ini in the terminal, by hand in tests.
struct UploadSettings {
    QString databasePath;
    UploadTarget target;
    QString terminalId;
    QString keyFile; // the terminal's upload key
    std::chrono::seconds interval{60};
    // Makes the transport on the uploader's thread; it is used and destroyed there.
    std::function<std::unique_ptr<UploadTransport>()> makeTransport;
};

class UploadWorker;

// Runs the uploader on a thread of its own: at start, every interval, at once on syncNow(), and
// after a failure again with a growing back-off. Nothing here ever waits for an upload: the
// state comes back through statusChanged() and status().
class UploadService : public QObject
{
    Q_OBJECT

public:
    explicit UploadService(UploadSettings settings, QObject *parent = nullptr);
    // Stops the thread; an upload on the way is abandoned unconfirmed (its rows stay unsent).
    ~UploadService() override;

    // Starts an upload now (or right after the one running), with the rows the server refused
    // before tried once more. Safe from any thread.
    void syncNow();
    // Counts the unsent records again and reports them.
    void refresh();

    UploadStatus status() const;

    // The service "sync" reaches: the one the program runs, or none when upload is off.
    static UploadService *active();

Q_SIGNALS:
    void statusChanged(const velmora::UploadStatus &status);

private:
    class Thread;
    void take(const UploadStatus &status);

    mutable QMutex m_mutex;
    UploadStatus m_status;
    std::unique_ptr<Thread> m_thread;
};

} // namespace velmora

Q_DECLARE_METATYPE(velmora::UploadStatus)
