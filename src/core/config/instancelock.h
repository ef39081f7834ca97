#pragma once

#include <QString>

#include <memory>

namespace velmora {

// One running copy per executable name: an exclusive advisory lock on a file named after the
// executable in the system's temporary folder. The lock goes with the object, or with the
// process however it ends.
class InstanceLock
{
public:
    // The lock, or nullptr when another process holds it.
    static std::unique_ptr<InstanceLock> tryAcquire(const QString &instanceName);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    static QString lockPath(const QString &instanceName);

private:
    explicit InstanceLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace velmora
