#include "core/upload/uploadservice.h"

#include "core/upload/uploadworker.h"

#include <atomic>

namespace velmora {
namespace {

std::atomic<UploadService *> g_active{nullptr};

} // namespace

// The uploader's thread: the worker is made when the thread starts and destroyed before it
// ends, so its connection, transport and timer never leave the thread.
class UploadService::Thread : public QThread
{
public:
    Thread(UploadService &service, UploadSettings settings)
        : m_service(service), m_settings(std::move(settings))
    {}

    // Calls a worker slot on the thread; nothing while the worker is not (or no longer) there.
    void invoke(const char *method)
    {
        const QMutexLocker lock(&m_workerMutex);
        if (m_worker)
            QMetaObject::invokeMethod(m_worker, method, Qt::QueuedConnection);
    }

protected:
    void run() override
    {
        Uploader::lowerThreadPriority();
        std::unique_ptr<UploadWorker> worker;
        try {
            worker = std::make_unique<UploadWorker>(m_settings);
        } catch (const Error &error) {
            // No database to send from: say why; the thread has nothing to do.
            UploadStatus status;
            status.lastFailure = error.message();
            QMetaObject::invokeMethod(&m_service, [this, status] { m_service.take(status); });
            return;
        }
        QObject::connect(worker.get(), &UploadWorker::statusChanged, &m_service,
                         &UploadService::take, Qt::QueuedConnection);
        setWorker(worker.get());
        worker->runNow();
        exec();
        setWorker(nullptr);
    }

private:
    void setWorker(UploadWorker *worker)
    {
        const QMutexLocker lock(&m_workerMutex);
        m_worker = worker;
    }

    UploadService &m_service;
    UploadSettings m_settings;
    QMutex m_workerMutex;
    UploadWorker *m_worker = nullptr;
};

UploadService::UploadService(UploadSettings settings, QObject *parent)
    : QObject(parent), m_thread(std::make_unique<Thread>(*this, std::move(settings)))
{
    qRegisterMetaType<UploadStatus>();
    m_thread->start();
    UploadService *none = nullptr;
    g_active.compare_exchange_strong(none, this);
}

UploadService::~UploadService()
{
    UploadService *self = this;
    g_active.compare_exchange_strong(self, nullptr);
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
}

void UploadService::syncNow()
{
    m_thread->invoke("syncNow");
}

void UploadService::refresh()
{
    m_thread->invoke("refresh");
}

UploadStatus UploadService::status() const
{
    const QMutexLocker lock(&m_mutex);
    return m_status;
}

UploadService *UploadService::active()
{
    return g_active.load();
}

void UploadService::take(const UploadStatus &status)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_status = status;
    }
    Q_EMIT statusChanged(status);
}

} // namespace velmora
