#pragma once

#include <QString>

#include <stdexcept>

namespace velmora {

// The one exception type of the terminal. Any operation may throw it; the screens catch it at the
// edge of an event handler and show its message in the general error display, so the screen stays
// usable and nothing already done is undone.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {}

    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace velmora
