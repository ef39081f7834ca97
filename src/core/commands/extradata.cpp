/*
 * Keeps named values in the slots of session.ExtraData. Setting, searching and reading each scan
 * the slots from the start by Id.
 */
#include "core/commands/extradata.h"

#include "core/model/session.h"

namespace velmora {

void SetExtraData(Session &session, const QString &ID, const QString &Value,
                  const QString &CellType)
{
    for (TExtraData &slot : session.ExtraData) {
        // A slot already holding ID is overwritten in place; failing that, the first empty slot
        // takes the value.
        if (slot.Id == ID || slot.Id.isEmpty()) {
            slot = TExtraData{ID, Value, CellType};
            return;
        }
    }
}

int SearchExtraData(const Session &session, const QString &ID)
{
    for (size_t i = 0; i < session.ExtraData.size(); ++i) {
        if (session.ExtraData[i].Id == ID)
            return static_cast<int>(i);
    }
    return -1;
}

QString extraValue(const Session &session, const QString &ID)
{
    const int slot = SearchExtraData(session, ID);
    // A missing name and an empty stored value both read as an empty string.
    return slot < 0 ? QString() : session.ExtraData[static_cast<size_t>(slot)].Value;
}

} // namespace velmora
