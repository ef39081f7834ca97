/*
 * Keeps one running copy per name. lockPath turns the name into a lock file in the temporary
 * folder. tryAcquire creates or opens that file, takes a non-blocking exclusive flock on it, and
 * hands the descriptor to the object. The destructor unlocks and closes it.
 */
#include "core/config/instancelock.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace velmora {

QString InstanceLock::lockPath(const QString &instanceName)
{
    QString name = instanceName.trimmed().left(255);
    // A slash would reach into subfolders: "a/b" becomes "velmora-instance-a_b.lock".
    name.replace(u'/', u'_');
    return QDir::tempPath() + QStringLiteral("/velmora-instance-") + name + QStringLiteral(".lock");
}

std::unique_ptr<InstanceLock> InstanceLock::tryAcquire(const QString &instanceName)
{
    const QByteArray path = QFile::encodeName(lockPath(instanceName));
    // Read-only is enough for flock, so a lock file left by another user still works.
    const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return nullptr;
    // LOCK_NB makes a lock already held fail at once instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<InstanceLock>(new InstanceLock(fd));
}

InstanceLock::~InstanceLock()
{
    ::flock(m_fd, LOCK_UN);
    ::close(m_fd);
}

} // namespace velmora
