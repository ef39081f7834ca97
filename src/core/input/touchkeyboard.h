#pragma once

#include <QString>

#include <memory>

class QProcess;

namespace velmora {

// The on-screen keyboard program shown while a free-text cell has the focus, so a worker without
// a hardware keyboard can type Japanese. It is started when such a cell takes the focus and
// closed when any edit loses it; a program that is missing or fails to start is skipped without
// a word, since the keypad still works.
class TouchKeyboard
{
public:
    // `command` is a program name or path, optionally followed by arguments; empty means none.
    explicit TouchKeyboard(const QString &command = QString());
    ~TouchKeyboard();
    TouchKeyboard(const TouchKeyboard &) = delete;
    TouchKeyboard &operator=(const TouchKeyboard &) = delete;

    // The command for a configuration value: empty picks the first of "onboard" and "florence"
    // found on the search path (none when neither is installed); "none" in any case turns the
    // keyboard off; anything else is taken as written.
    static QString commandFromSetting(const QString &setting);

    const QString &command() const { return m_command; }
    void setCommand(const QString &command) { m_command = command.trimmed(); }
    bool isOpen() const;
    void open();
    void close();

private:
    QString m_command;
    std::unique_ptr<QProcess> m_process;
};

} // namespace velmora
