#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

class HttpTransport;

// The entry screen's link to the server scripts: the base address (scheme, server name and the
// script folder), the server use switch and the transport. A link without a transport is not in
// use.
struct ServerLink {
    HttpTransport *transport = nullptr;
    QString httpAddress;
    bool httpUse = false;

    bool inUse() const { return transport && httpUse && !httpAddress.isEmpty(); }
    // The same link with the server use switch set: the approval check needs only an address
    // and a script, whether or not the screen works in server mode.
    ServerLink ignoringServerMode() const { return {transport, httpAddress, true}; }
};

// Posts the Key and Value texts to a script of the link's folder and returns the answer body
// decoded as UTF-8. A script name that would leave the folder, and a failed transport, throw
// velmora::Error.
QString connectHttpSelectValue(const ServerLink &link, const QString &key, const QString &value,
                               const QString &script);

// One exchange: sends the key and data lists framed in STX/ETX to the script and reads the
// answer (ExchangeResult codes, or 0 or more on success). For "read" in list mode phpAddrs must
// hold one entry per requested pair; afterwards phpAddrs[i] is the target address of pair i and
// phpData[i] its value (the count is the result). In single mode phpData[0] is the whole payload.
int da_execPHP(const ServerLink &link, const QString &mode, const QString &keys,
               const QString &script, const QString &data, bool arryMode, QStringList &phpAddrs,
               QStringList &phpData);

} // namespace velmora
