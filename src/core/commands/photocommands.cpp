#include "core/commands/photocommands.h"

#include "core/commands/celllookup.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/commands/mediacommands.h"
#include "core/commands/substitution.h"
#include "core/common/error.h"
#include "core/media/mediapaths.h"
#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/records/recordstore.h"
#include "core/screen/screenport.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QUrl>

#include <optional>

namespace velmora {
namespace {

const QString kNoTarget = QStringLiteral("アドレスまたは PhotoIDが登録されていません。"
                                         "コマンドの入力内容を確認してください。");

// The record key as the last part of a file name: letters, digits and "-" as they are,
// everything else ("_" included) percent-encoded, so the name ends in the key after its last "_"
// and two IDs or keys never give one name; a long key by its hash.
QString keyInFileName(const QString &key)
{
    constexpr qsizetype kMaxEncoded = 120;
    const QByteArray encoded = QUrl::toPercentEncoding(key, QByteArray(), "._~");
    if (encoded.size() <= kMaxEncoded)
        return QString::fromLatin1(encoded);
    return QString::fromLatin1(
        QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The photo ID a cell's photo or note is saved under. References in brackets are substituted as
// in "str" (an empty value empties the whole ID, which is then refused). A fixed ID in a document
// with a record key would name one file for every record, so the record's own key is added to
// it: each record keeps its picture, and a "read" brings the ID with the key back.
QString photoIdFor(CommandContext &context, const QString &photoId, bool forCell)
{
    EntryModel &model = context.model;
    if (photoId.contains(u'['))
        return ReplaceDataByAddress(model, -1, photoId, 0, QStringLiteral("str"), QString());
    const QString key = forCell && !photoId.isEmpty() ? model.askKeyValue() : QString();
    if (key.isEmpty())
        return photoId;
    photoFile(model.state().imageFolder, photoId); // refuses the ID as written, not its key
    return photoId + u'_' + keyInFileName(key);
}

// Where a photo or note goes: the cell that receives its ID (none when the address was dropped
// or names no cell) and the file in the picture folder.
struct PhotoTarget {
    std::optional<CellPlace> place;
    QString photoId;
    QString file;
};

// The common start of both commands; nothing when the worker was told that neither an address
// nor a photo ID is given.
std::optional<PhotoTarget> photoTarget(CommandContext &context, const QString &address,
                                       const QString &writtenId)
{
    const QString named =
        address == u"this" ? context.model.session().CellInfo.CurrAddress : address;
    std::optional<CellPlace> place;
    if (!named.isEmpty())
        place = findCellByAddress(context.model, named);
    const QString photoId = photoIdFor(context, writtenId, place.has_value());
    // A cell without a photo ID has no file to show: its address is dropped. An address that
    // names no cell stays, and the empty photo ID is refused below as no file name.
    if (photoId.isEmpty() && (named.isEmpty() || place)) {
        context.port.dialogs().showMessage(kNoTarget);
        return std::nullopt;
    }
    return PhotoTarget{place, photoId, photoFile(context.model.state().imageFolder, photoId)};
}

// The saved photo or note becomes the cell's value, stored as a photo entry, and is shown over
// the cell. The formatted value and the cell's entry kind stay as they were.
void storePhoto(CommandContext &context, const PhotoTarget &target)
{
    if (!target.place)
        return;
    // Shown by the picture below, not as text.
    context.values.setQuietly(*target.place, target.photoId);
    context.records.write(target.place->row, target.place->column, ENTRY_PICTURE, QString());
    const TCellAttr &cell = context.model.grid().at(target.place->row, target.place->column);
    drawImage(context, cell.Address, QStringLiteral("c"), target.photoId + QStringLiteral(".jpg"));
}

// The picture a note starts from: the file named by the cell's value, when there is one. A value
// that names no file of the picture folder starts a white page.
QString startPicture(CommandContext &context, const PhotoTarget &target)
{
    if (!target.place)
        return QString();
    const QString data = context.model.grid().at(target.place->row, target.place->column).Data;
    if (data.isEmpty())
        return QString();
    try {
        const QString file = fileInFolder(context.model.state().imageFolder,
                                          data + QStringLiteral(".jpg"), QString());
        return QFileInfo(file).isFile() ? file : QString();
    } catch (const Error &) {
        return QString();
    }
}

} // namespace

void cameraPreview(CommandContext &context, const QString &address, const QString &photoId)
{
    const std::optional<PhotoTarget> target = photoTarget(context, address, photoId);
    if (target && context.port.takePhoto(target->file))
        storePhoto(context, *target);
}

void drawNote(CommandContext &context, const QString &address, const QString &mode,
              const QString &photoId)
{
    const std::optional<PhotoTarget> target = photoTarget(context, address, photoId);
    if (target && context.port.drawNote(target->file, startPicture(context, *target), mode))
        storePhoto(context, *target);
}

void registerPhotoCommands(CommandRegistry &registry)
{
    registry.add(QStringLiteral("camerapreview"),
                 [](CommandContext &c, const QStringList &a) { cameraPreview(c, a[0], a[1]); });
    registry.add(QStringLiteral("drawnote"),
                 [](CommandContext &c, const QStringList &a) { drawNote(c, a[0], a[1], a[2]); });
}

} // namespace velmora
