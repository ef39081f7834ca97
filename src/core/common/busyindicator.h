#pragma once

namespace velmora {

// Tells the worker that the terminal is waiting (for the server, for instance): the screens show
// the busy cursor between busyBegin and busyEnd. Calls may nest; each busyBegin has its busyEnd.
class BusyIndicator
{
public:
    virtual ~BusyIndicator() = default;
    virtual void busyBegin() = 0;
    virtual void busyEnd() = 0;
};

// Shows the indicator for as long as the scope lives, also when the wait ends in an exception.
// A null indicator shows nothing.
class BusyScope
{
public:
    explicit BusyScope(BusyIndicator *indicator) : m_indicator(indicator)
    {
        if (m_indicator)
            m_indicator->busyBegin();
    }
    ~BusyScope()
    {
        if (m_indicator)
            m_indicator->busyEnd();
    }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    BusyIndicator *m_indicator;
};

} // namespace velmora
