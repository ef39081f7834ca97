/*
 * Carries out the drawimage, showpdf and showchart commands and registers them by name. Images and
 * PDFs go through mediaFile, which maps the command's source to a file in the package folder, in
 * the picture folder or downloaded from the server. requireFile then stops on an empty result
 * before the screen port shows the file. A chart replaces its two group arguments with the values
 * of those groups' cells, in tag order, and passes the rest of the arguments through to the port.
 * With no data, it shows a message instead.
 */
#include "core/commands/mediacommands.h"

#include "core/commands/celllookup.h"
#include "core/commands/commandcontext.h"
#include "core/commands/commandgroups.h"
#include "core/commands/commandregistry.h"
#include "core/common/error.h"
#include "core/media/chartgeometry.h"
#include "core/media/downloader.h"
#include "core/media/mediapaths.h"
#include "core/media/mediatype.h"
#include "core/model/entrymodel.h"
#include "core/screen/screenport.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace velmora {
namespace {

const QString kPackageFolder = QStringLiteral("文書フォルダー");
const QString kPictureFolder = QStringLiteral("画像フォルダー");
const QString kPdfFolder = QStringLiteral("PDF フォルダー");
const QString kNoChartData =
    QStringLiteral("データが入力されていません。グラフの描画はできません。");

// Downloads a server file into a local folder under the last segment of its address, when its
// first bytes are of the kind the command shows.
QString downloadInto(CommandContext &context, const QString &filePath, const QString &folder,
                     const QString &folderKind, const Downloader::ContentCheck &check)
{
    // The target file is named after the last segment of the address. The missing-connection check
    // comes after the address is built, so the error can name that address.
    const QString url = serverFileUrl(context.model.state().httpAddress, filePath);
    const QString target = writableFileInFolder(folder, downloadFileName(url), folderKind);
    if (!context.downloads)
        throw Error(QStringLiteral("%1 を取得できません: サーバーとの接続がありません").arg(url));
    context.downloads->download(url, target, check);
    return target;
}

// The file a source and path stand for; empty for a source that gives no file.
QString mediaFile(CommandContext &context, MediaSource source, const QString &filePath,
                  const QString &downloadFolder, const QString &downloadKind,
                  const Downloader::ContentCheck &check)
{
    // MediaSource::None gives an empty path, which requireFile turns into an error naming the
    // source and the path.
    const EntryFormState &state = context.model.state();
    switch (source) {
    case MediaSource::SdCard:
        return fileInFolder(state.extSDpath, filePath, kPackageFolder);
    case MediaSource::Server:
        return downloadInto(context, filePath, downloadFolder, downloadKind, check);
    case MediaSource::LocalPictures:
        return fileInFolder(state.imageFolder, filePath, kPictureFolder);
    case MediaSource::None:
        break;
    }
    return QString();
}

void requireFile(const QString &file, const QString &source, const QString &filePath)
{
    if (file.isEmpty()) {
        throw Error(QStringLiteral("ソース '%1' からはファイル '%2' を取り出せません "
                                   "(ソースは空、sd、url、c のいずれかです)")
                        .arg(source, filePath));
    }
    existingFile(file);
}

} // namespace

void drawImage(CommandContext &context, const QString &address, const QString &source,
               const QString &filePath)
{
    // "full" opens the file in the viewer. Any other address is looked up, and an address with no
    // cell also ends in the viewer, since the place is then empty.
    const std::optional<CellPlace> place =
        address == u"full" ? std::nullopt : findCellByAddress(context.model, address);
    const EntryFormState &state = context.model.state();
    // A server image is downloaded into the image folder, and notAPicture checks its first bytes.
    const QString file = mediaFile(context, pictureSource(source), filePath, state.imageFolder,
                                   kPictureFolder, notAPicture);
    requireFile(file, source, filePath);
    if (place)
        context.port.showCellPicture(place->row, place->column, file);
    else
        context.port.openInViewer(file);
}

void showPDF(CommandContext &context, const QString &source, const QString &filePath)
{
    const QString file = mediaFile(context, pdfSource(source), filePath,
                                   context.model.state().pdfFolder, kPdfFolder, notAPdf);
    requireFile(file, source, filePath);
    context.port.openInViewer(file);
}

// Takes each cell whose CheckBoxGroupID contains the group as a substring and whose Data is not
// empty. It sorts them by the TagID padded to eight digits followed by the data: tag 7 with "12"
// gives "0000000712", which sorts before tag 10's "000000103...". It returns the values joined by
// commas, or empty when the group is empty.
QString getChartElemets(const CellGrid &grid, const QString &group)
{
    if (group.isEmpty())
        return QString();
    std::vector<std::pair<QString, QString>> found; // sort text, value
    grid.forEachCell([&](const TCellAttr &cell) {
        if (cell.CheckBoxGroupID.contains(group) && !cell.Data.isEmpty())
            found.emplace_back(QStringLiteral("%1").arg(cell.TagID, 8, 10, QLatin1Char('0')) +
                                   cell.Data,
                               cell.Data);
    });
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    QStringList values;
    for (const auto &item : found)
        values << item.second;
    return values.join(u',');
}

void showChart(CommandContext &context, const QStringList &a)
{
    const CellGrid &grid = context.model.grid();
    // Reads a[0] to a[10]. The group names at a[4] and a[5] are replaced by their joined cell
    // values.
    const ChartInput chart{
        a[0], a[1], a[2], a[3], getChartElemets(grid, a[4]), getChartElemets(grid, a[5]), a[6],
        a[7], a[8], a[9], a[10]};
    if (chart.data.isEmpty()) {
        context.port.dialogs().showMessage(kNoChartData);
        return;
    }
    context.port.showChart(chart);
}

void registerMediaCommands(CommandRegistry &registry)
{
    // These lambdas index a[0] to a[2], a[0] to a[1] and a[0] to a[10] without checking the list's
    // size.
    registry.add(QStringLiteral("drawimage"),
                 [](CommandContext &c, const QStringList &a) { drawImage(c, a[0], a[1], a[2]); });
    registry.add(QStringLiteral("showpdf"),
                 [](CommandContext &c, const QStringList &a) { showPDF(c, a[0], a[1]); });
    registry.add(QStringLiteral("showchart"),
                 [](CommandContext &c, const QStringList &a) { showChart(c, a); });
}

} // namespace velmora
