#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace velmora {

struct ServerLink;

// Whether a list cell's source is a server script ("php:" or "PHP:").
bool isServerListSource(const QString &params);

// A list filled from the server: the new entries (none when the answer was empty, so the list
// keeps what it had) and whether the server had the value ("N" among the pieces: not found).
struct ServerListFill {
    std::optional<QStringList> entries;
    bool found = true;
};

// Asks the script of a server source `php:"KEY","SCRIPT"` for the list of KEY. A failed
// transport throws velmora::Error.
ServerListFill ShowListByCellType(const ServerLink &link, const QString &params);

} // namespace velmora
