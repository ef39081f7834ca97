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

// What one exchange brought back. `result` is an ExchangeResult code, or 0 or more on success.
// A "read" in list mode fills one address and one value per requested "address:name" pair of
// the data list (their count is the result); in single mode `values` holds the whole payload.
struct ServerReply {
    int result = 0;
    QStringList addresses;
    QStringList values;

    // The whole payload of a single-mode read; empty when the exchange failed.
    QString payload() const { return values.value(0); }
};

// One exchange: sends the key and data lists framed in STX/ETX to the script and reads the
// answer.
ServerReply da_execPHP(const ServerLink &link, const QString &mode, const QString &keys,
                       const QString &script, const QString &data, bool arryMode);

} // namespace velmora
