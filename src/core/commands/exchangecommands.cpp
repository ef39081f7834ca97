/*
 * Exchanges cell and extra values with a server script through da_execPHP on the screen's
 * ServerLink. "execphp" takes its key and data lists from the command line. "da.execphp" builds
 * them from a group's data-link cell attributes with GetParamExecPHP and substitutes the keys
 * first. Both then go through exchange, which substitutes per mode, calls the server and shows
 * exchangeFailureMessage's text for the result. Values read back go into cells through setText or
 * into extra values through SetExtraData.
 */
#include "core/commands/exchangecommands.h"

#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/extradata.h"
#include "core/commands/substitution.h"
#include "core/commands/textcommands.h"
#include "core/common/delimitedlist.h"
#include "core/exchange/serveranswer.h"
#include "core/exchange/serverlink.h"
#include "core/model/entrymodel.h"
#include "core/screen/screenport.h"

namespace velmora {
namespace {

const QString kNotInUse =
    QStringLiteral("端末設定画面の Http Address が未入力か、通信設定が off になっています。");
const QString kFetchFailed = QStringLiteral("データの取得に失敗しました。\n\n端末設定、通信状況、ph"
                                            "pファイルの記述内容を確認してください。");
const QString kMissingKeys =
    QStringLiteral("PHPファイルへの転送に必要なキー項目またはデータ値のフィールド名がありません。"
                   "画面マスタ属性シートのデータ連携項目を確認してください。");

QString sendable(EntryModel &model, const QString &list)
{
    return ReplaceDataByParamSequence(model, list, u':');
}

// A value read from the server goes into its cell as settext puts it there, or under its extra
// value name as it is: a value is never read as a reference to another cell.
void storeReadValue(CommandContext &context, const QString &address, const QString &value)
{
    // An address that starts with neither "@" nor "%" is dropped.
    if (address.startsWith(u'@'))
        setText(context, address, value);
    else if (address.startsWith(u'%'))
        SetExtraData(context.model.session(), address, value, QString());
}

int readInto(CommandContext &context, const QString &keys, const QString &script,
             const QString &data)
{
    const ServerReply reply =
        da_execPHP(screenServerLink(context), QStringLiteral("read"), keys, script, data, true);
    // reply.result serves as the pair count; value(i) yields an empty string past the end of a
    // shorter list, and a result of zero or below stores nothing.
    for (int i = 0; i < reply.result; ++i)
        storeReadValue(context, reply.addresses.value(i), reply.values.value(i));
    return reply.result;
}

int send(CommandContext &context, const QString &mode, const QString &keys, const QString &script,
         const QString &data)
{
    // Only the result code is kept; any values in the reply are ignored.
    return da_execPHP(screenServerLink(context), mode, keys, script, data, true).result;
}

void tellFailure(CommandContext &context, int result)
{
    // A result the switch does not list maps to an empty message, so nothing is shown.
    const QString message = exchangeFailureMessage(result);
    if (!message.isEmpty())
        context.port.dialogs().showMessage(message);
}

// Runs one mode with a key list ready for substitution; false for an unknown mode.
bool exchange(CommandContext &context, const QString &mode, const QString &keys,
              const QString &script, const QString &data)
{
    EntryModel &model = context.model;
    int result = 0;
    // "read" substitutes only the keys, since its data names where values go; "write" substitutes
    // both lists; "delete" sends no data.
    if (mode == u"read")
        result = readInto(context, sendable(model, keys), script, data);
    else if (mode == u"write")
        result = send(context, mode, sendable(model, keys), script, sendable(model, data));
    else if (mode == u"delete")
        result = send(context, mode, sendable(model, keys), script, QString());
    else
        return false;
    tellFailure(context, result);
    return true;
}

bool inWalk(const TCellAttr &cell)
{
    // The walk stops one short of the last row and column of the grid.
    return cell.Row < MAX_ROW && cell.Column < MAX_COLUMN;
}

} // namespace

ServerLink screenServerLink(const CommandContext &context)
{
    const EntryFormState &state = context.model.state();
    // Built from the current form state on every call, so a changed address or use flag applies to
    // the next exchange.
    return {context.http, state.httpAddress, state.httpUse};
}

QString exchangeFailureMessage(int result)
{
    switch (result) {
    case EXCHANGE_NOT_IN_USE:
        return kNotInUse;
    case EXCHANGE_BROKEN_ANSWER:
    case EXCHANGE_SERVER_FAILED:
    case EXCHANGE_EMPTY_ANSWER:
        return kFetchFailed;
    default:
        return QString();
    }
}

void execPHP(CommandContext &context, const QString &mode, const QString &keys,
             const QString &script, const QString &data)
{
    // The bool from exchange is dropped, so an unknown mode passes silently.
    exchange(context, mode, keys, script, data);
}

QString GetParamExecPHP(const EntryModel &model, const QString &mode, const QString &group)
{
    QStringList keys;
    QStringList data;
    bool keyWithoutName = false;
    bool dataWithoutName = false;
    model.grid().forEachCell([&](const TCellAttr &cell) {
        // An empty group names no cell (every text would contain it).
        if (!inWalk(cell) || group.isEmpty() || !cell.DaGroupID.contains(group))
            return;
        // "K" cells become keys and "D" cells data; other field types add nothing. Under "delete"
        // a data cell adds no entry, but a nameless one still marks the data list. For key cell X
        // with field id and data cell Y with field name, "read" gives "[X]:id" TAB "Y:name".
        if (cell.DaFieldType == u"K") {
            keys << u'[' + cell.Address + QStringLiteral("]:") + cell.DaFieldName;
            keyWithoutName = keyWithoutName || cell.DaFieldName.isEmpty();
        } else if (cell.DaFieldType == u"D") {
            if (mode == u"read")
                data << cell.Address + u':' + cell.DaFieldName;
            else if (mode == u"write")
                data << u'[' + cell.Address + QStringLiteral("]:") + cell.DaFieldName;
            dataWithoutName = dataWithoutName || cell.DaFieldName.isEmpty();
        }
    });
    // A nameless key cell empties the key list, which dAexecPHP then reports as missing keys.
    const QString keyList = keyWithoutName ? QString() : keys.join(u',');
    const QString dataList = dataWithoutName ? QString() : data.join(u',');
    return keyList + u'\t' + dataList;
}

void dAexecPHP(CommandContext &context, const QString &mode, const QString &group,
               const QString &script)
{
    QString lists = GetParamExecPHP(context.model, mode, group);
    // The split is on "~", so part 0 is the key list and part 1 the data list, empty when it is
    // absent.
    lists.replace(u'\t', u'~');
    const QStringList parts = splitDelimited(lists, u'~');
    const QString keys = parts.value(0);
    if (keys.isEmpty()) {
        context.port.dialogs().showMessage(kMissingKeys);
        return;
    }
    // The keys are substituted here with ReplaceDataByAddress, and exchange passes them through
    // sendable again.
    const QString keyValues =
        ReplaceDataByAddress(context.model, -1, keys, 0, QString(), QString());
    exchange(context, mode, keyValues, script, parts.value(1));
}

void registerExchangeCommands(CommandRegistry &registry)
{
    // "execphp" reads four arguments and "da.execphp" reads three, in the order of the called
    // functions' parameters.
    registry.add(QStringLiteral("execphp"), [](CommandContext &c, const QStringList &a) {
        execPHP(c, a[0], a[1], a[2], a[3]);
    });
    registry.add(QStringLiteral("da.execphp"),
                 [](CommandContext &c, const QStringList &a) { dAexecPHP(c, a[0], a[1], a[2]); });
}

} // namespace velmora
