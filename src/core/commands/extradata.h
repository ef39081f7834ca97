#pragma once

#include <QString>

namespace velmora {

struct Session;

// The extra values: named values kept for the whole run of the program. Used slots form a
// prefix of the table and are never freed.

// Stores into the first slot holding ID or empty; a store into a full table is dropped.
void SetExtraData(Session &session, const QString &ID, const QString &Value,
                  const QString &CellType);
// The slot holding ID, or -1.
int SearchExtraData(const Session &session, const QString &ID);
// The value stored under ID, or empty when the name is not in the table.
QString extraValue(const Session &session, const QString &ID);

} // namespace velmora
