/*
 * Moves values between cells and the session's named extra values. putExtra stores a cell value,
 * another extra value or a literal under a name. getExtra copies one back into a cell or into
 * another name, and "setkey" hands its text to the model.
 */
#include "core/commands/referencecommands.h"

#include "core/commands/celllookup.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/extradata.h"
#include "core/format/changedataformat.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"

namespace velmora {

void putExtra(CommandContext &context, const QString &paramID, const QString &addrs)
{
    EntryModel &model = context.model;
    QString value;
    QString cellType;
    if (addrs.startsWith(u'@')) {
        // A "@" address naming no cell still stores the name, with an empty value and type.
        if (model.GetCellInfoTemp(addrs, kNoTag)) {
            value = model.GetDataByAddress(-1, addrs);
            cellType = model.session().CellInfoTemp.CellType;
        }
    } else if (addrs.startsWith(u'%')) {
        value = extraValue(model.session(), addrs);
    } else {
        value = addrs;
    }
    // The cell type is set only for a cell source; literals and extra values store it empty.
    SetExtraData(model.session(), paramID, value, cellType);
}

void getExtra(CommandContext &context, const QString &paramID, const QString &addrs,
              const QString &showOrHide)
{
    EntryModel &model = context.model;
    const int slot = SearchExtraData(model.session(), paramID);
    // An unknown name changes nothing, and so does a target that starts with neither "%" nor "@"
    // or that names no cell.
    if (slot < 0)
        return;
    const QString value = model.session().ExtraData[static_cast<size_t>(slot)].Value;
    if (addrs.startsWith(u'%')) {
        SetExtraData(model.session(), addrs, value, QString());
        return;
    }
    if (!addrs.startsWith(u'@'))
        return;
    const auto place = findCellByAddress(model, addrs);
    if (!place)
        return;
    // Only the exact text "show" reaches the formatted write and the ordinary record below.
    if (showOrHide != u"show") {
        context.values.setQuietly(*place, value); // nothing is shown or stored
        return;
    }
    const TCellAttr &cell = model.grid().at(place->row, place->column);
    const QString formatted = ChangeDataFormat(cell.CellType, value, cell.Format);
    context.values.setValue(*place, value, formatted);
    context.records.write(place->row, place->column, ENTRY_ORDINARY, QString());
}

void registerReferenceCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("setkey"),
                 [](CommandContext &c, const QStringList &a) { c.model.setKey(a[0]); });
    registry.add(QStringLiteral("putextra"),
                 [](CommandContext &c, const QStringList &a) { putExtra(c, a[0], a[1]); });
    registry.add(QStringLiteral("getextra"),
                 [](CommandContext &c, const QStringList &a) { getExtra(c, a[0], a[1], a[2]); });
}

} // namespace velmora
