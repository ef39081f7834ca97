/*
 * Implements the "trim" and "settext" commands and registers them by name. trimExec reads its
 * source from a cell, through the session's CellInfoTemp, or from an extra value. It cuts slices
 * with trimExecSub and delivers the result to a cell or an extra value. A cell is always written
 * through storeIntoCell, which first sets the shown value and then writes the record. setText
 * formats its text with the target cell's type and format before storing it.
 */
#include "core/commands/textcommands.h"

#include "core/commands/celllookup.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/extradata.h"
#include "core/common/error.h"
#include "core/format/changedataformat.h"
#include "core/format/changelfcode.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"

namespace velmora {
namespace {

// A slice part; an empty or missing part counts as 0.
int slicePart(const QString &part)
{
    if (part.isEmpty())
        return 0;
    bool ok = false;
    const int value = part.toInt(&ok);
    // A part such as "a" throws.
    if (!ok)
        throw Error(QStringLiteral("'%1' は整数ではありません").arg(part));
    return value;
}

// Stores a value into a cell, shows it and writes it with its parameter text.
void storeIntoCell(CommandContext &context, CellPlace place, const QString &data,
                   const QString &formatted, const QString &param)
{
    // The record is written as an ordinary entry after the value store has taken the data and its
    // shown form.
    context.values.setValue(place, data, formatted);
    context.records.write(place.row, place.column, ENTRY_ORDINARY, param);
}

} // namespace

QString trimExecSub(const QString &src, const QString &dest)
{
    QString slices = dest;
    // Blanks are removed, so "2: 3" reads as "2:3".
    slices.remove(u' ');
    QString result;
    for (const QString &slice : slices.split(u',')) {
        const QStringList parts = slice.split(u':');
        // The start is clamped to 1, so ":3", "0:3" and "-4:3" all begin at the first character.
        const int start = std::max(slicePart(parts.value(0)), 1);
        const int length = slicePart(parts.value(1));
        // For "ABCDEF" with "2:3,5:9", this gives "BCD" plus "EF" (mid stops at the end), so
        // "BCDEF".
        if (length > 0 && start <= src.size())
            result += src.mid(start - 1, length);
    }
    return result.isEmpty() ? src : result;
}

void trimExec(CommandContext &context, const QString &fromData, const QString &toData,
              const QString &param)
{
    if (fromData.isEmpty())
        return;
    const QString target = toData.isEmpty() ? fromData : toData;
    EntryModel &model = context.model;

    QString result;
    QString sourceType;
    QString sourceText = fromData;
    // The slices come from the cell's stored Data, while the parameter text records the cell's
    // value as GetDataByAddress returns it.
    if (fromData.startsWith(u'@') && model.GetCellInfoTemp(fromData, kNoTag)) {
        const TCellInfo &source = model.session().CellInfoTemp;
        result = trimExecSub(source.Data, param);
        sourceType = source.CellType;
        sourceText = model.GetDataByAddress(-1, fromData);
    } else if (fromData.startsWith(u'%') && SearchExtraData(model.session(), fromData) >= 0) {
        result = trimExecSub(extraValue(model.session(), fromData), param);
    }

    // When the source is neither a found cell nor an existing extra value, the result stays empty
    // and the target still receives it.
    if (target.startsWith(u'@')) {
        if (const auto place = findCellByAddress(model, target))
            storeIntoCell(context, *place, result, result, sourceText + u':' + param);
    } else if (target.startsWith(u'%')) {
        // sourceType stays empty unless the source was a cell.
        SetExtraData(model.session(), target, result, sourceType);
    }
}

void setText(CommandContext &context, const QString &addrs, const QString &param)
{
    const auto place = findCellByAddress(context.model, addrs);
    if (!place)
        return;
    const TCellAttr &cell = context.model.grid().at(place->row, place->column);
    // Only the shown form is formatted; the cell keeps param unchanged as its data, with an empty
    // parameter text.
    const QString formatted = ChangeLFCode(ChangeDataFormat(cell.CellType, param, cell.Format));
    storeIntoCell(context, *place, param, formatted, QString());
}

void registerTextCommands(CommandRegistry &registry)
{
    // The three arguments are taken positionally as source, target and slices.
    registry.add(QStringLiteral("trim"),
                 [](CommandContext &c, const QStringList &a) { trimExec(c, a[0], a[1], a[2]); });
    registry.add(QStringLiteral("settext"),
                 [](CommandContext &c, const QStringList &a) { setText(c, a[0], a[1]); });
}

} // namespace velmora
