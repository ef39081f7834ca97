/*
 * Holds the commands that switch screens, toggle the screen list, trigger an upload and read or
 * clear the record. changeScreen uses screenNeedsSaving to decide whether to offer a save, which
 * calls sync. The on-close lines then run before the port switches screens.
 */
#include "core/commands/screencommands.h"

#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/commandrunner.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"
#include "core/screen/screenport.h"
#include "core/upload/uploadservice.h"

namespace velmora {
namespace {

const QString kSaveMarker = QStringLiteral("sync(\"rw\")");
const QString kSwitchQuestion =
    QStringLiteral("入力画面を切り替えます。\n更新が必要なデータがありますが、保存しますか？");

// Any cell whose load, click or close line contains the exact text sync("rw") marks the screen;
// other spellings of the call are not found.
bool screenNeedsSaving(const CellGrid &grid)
{
    return grid.findCell([](const TCellAttr &cell) {
        return cell.onLoad.contains(kSaveMarker) || cell.onClick.contains(kSaveMarker) ||
               cell.onClose.contains(kSaveMarker);
    }) != nullptr;
}

} // namespace

void changeScreen(CommandContext &context, const QString &scrnID)
{
    // With an empty askKeyValue the screen switches without asking.
    const bool keyComplete = !context.model.askKeyValue().isEmpty();
    if (keyComplete && screenNeedsSaving(context.model.grid())) {
        // Only "保存" syncs first; "切替", Escape and the close box go straight on.
        const QuestionAnswer answer = context.port.dialogs().askYesNo(
            kSwitchQuestion, QStringLiteral("切替"), QStringLiteral("保存"));
        if (answer == QuestionAnswer::No)
            sync(context, QStringLiteral("rw"));
    }
    // The on-close lines run on the current screen before switching, whatever the worker answered.
    context.runner.ExecCommandOnClose();
    context.port.switchToScreen(scrnID);
}

void screenList(CommandContext &context, const QString &mode)
{
    // Any other text, including "ON", turns the list off.
    context.port.setScreenListEnabled(mode == u"on");
}

void sync(CommandContext &context, const QString &mode)
{
    // Starts an upload of the unsent records at once when upload is on; the line goes on
    // without waiting for it. With upload off the command does nothing.
    Q_UNUSED(context);
    Q_UNUSED(mode);
    // The mode text is not read, so "rw" and any other argument act alike.
    if (UploadService *uploader = UploadService::active())
        uploader->syncNow();
}

void registerScreenCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("changescreen"),
                 [](CommandContext &c, const QStringList &a) { changeScreen(c, a[0]); });
    registry.add(QStringLiteral("screenlist"),
                 [](CommandContext &c, const QStringList &a) { screenList(c, a[0]); });
    registry.add(QStringLiteral("sync"),
                 [](CommandContext &c, const QStringList &a) { sync(c, a[0]); });
    registry.add(QStringLiteral("read"),
                 [](CommandContext &c, const QStringList &) { c.values.readRecord(); });
    registry.add(QStringLiteral("clear"),
                 [](CommandContext &c, const QStringList &) { c.values.clearRecord(); });
}

} // namespace velmora
