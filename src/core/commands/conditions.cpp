/*
 * Checks a cell's input or cancel condition against cell and extra values and records the unmet
 * items in the form state. It also picks the keyword-led part out of a parameter text.
 */
#include "core/commands/conditions.h"

#include "core/commands/extradata.h"
#include "core/common/delimitedlist.h"
#include "core/model/entrymodel.h"

namespace velmora {

bool checkCondition(EntryModel &model, const QString &mode, const QString &strCnd)
{
    if (strCnd.isEmpty())
        return false;
    EntryFormState &state = model.state();
    // Cleared here so that the message lists only the items left unmet by this call.
    state.MESSAGE_CONDITION.clear();
    bool unmet = false;
    // Empty items, kept by KeepEmptyParts, start with neither sign and fall into the ignored
    // branch.
    for (const QString &item : strCnd.split(u',', Qt::KeepEmptyParts)) {
        QString value;
        if (item.startsWith(u'@')) {
            // The lookup replaces this with the cell's description; an address that names no
            // cell is listed as written rather than with a stale description.
            state.MESSAGE_CONDITION_DESC = item;
            value = model.GetDataByAddress(-1, item);
        } else if (item.startsWith(u'%')) {
            value = extraValue(model.session(), item);
            state.MESSAGE_CONDITION_DESC = item;
        } else {
            continue;
        }
        // Under "I" an item is unmet when it is empty; under any other mode it is unmet when it
        // holds a value.
        const bool itemUnmet = mode == u"I" ? value.isEmpty() : !value.isEmpty();
        if (itemUnmet) {
            state.MESSAGE_CONDITION += state.MESSAGE_CONDITION_DESC + QStringLiteral("\r\n");
            unmet = true;
        }
    }
    return unmet;
}

QString getCommandFromParam(const QString &keyword, int id, const QString &param)
{
    Q_UNUSED(id);
    for (const QString &part : splitDelimited(param, QLatin1Char(';'))) {
        if (!part.startsWith(keyword))
            continue;
        QString result = part;
        // remove() drops every occurrence of the keyword, not only the leading one: keyword "go"
        // on part "go=go" leaves "=".
        result.remove(keyword);
        result.remove(u'"');
        return result;
    }
    return QString();
}

} // namespace velmora
