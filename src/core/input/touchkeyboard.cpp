/*
 * Runs an external on-screen keyboard program as a child process owned by TouchKeyboard. open
 * starts it from the trimmed command and close stops it. The destructor also closes it, so the
 * program does not outlive the object.
 */
#include "core/input/touchkeyboard.h"

#include <QProcess>
#include <QStandardPaths>

namespace velmora {
namespace {

constexpr int kCloseWaitMs = 500;

} // namespace

TouchKeyboard::TouchKeyboard(const QString &command) : m_command(command.trimmed()) {}

TouchKeyboard::~TouchKeyboard()
{
    close();
}

QString TouchKeyboard::commandFromSetting(const QString &setting)
{
    const QString value = setting.trimmed();
    if (value.compare(QStringLiteral("none"), Qt::CaseInsensitive) == 0)
        return QString();
    if (!value.isEmpty())
        return value;
    for (const QString &program : {QStringLiteral("onboard"), QStringLiteral("florence")}) {
        if (!QStandardPaths::findExecutable(program).isEmpty())
            return program;
    }
    return QString();
}

bool TouchKeyboard::isOpen() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

void TouchKeyboard::open()
{
    if (m_command.isEmpty() || isOpen())
        return;
    // splitCommand honours quotes, so a quoted path with blanks stays one program name.
    QStringList arguments = QProcess::splitCommand(m_command);
    if (arguments.isEmpty())
        return;
    const QString program = arguments.takeFirst();
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->start(program, arguments);
    // A program that is not there reports FailedToStart at once; nothing further is done.
}

void TouchKeyboard::close()
{
    if (!isOpen())
        return;
    // The program is asked to end first and is killed only if it has not ended within
    // kCloseWaitMs. The process is then dropped so that the next open starts afresh.
    m_process->terminate();
    if (!m_process->waitForFinished(kCloseWaitMs)) {
        m_process->kill();
        m_process->waitForFinished(kCloseWaitMs);
    }
    m_process.reset();
}

} // namespace velmora
