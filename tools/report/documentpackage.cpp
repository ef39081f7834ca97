/*
 * Finds the document group that holds a document in a folder of packages, and turns a document's
 * screens into a JSON list of their cells. findDocumentPackage walks every group of the catalogue,
 * returning at once on an exact version match and otherwise falling back to the first group that
 * holds the ID at all. documentCellsJson loads each screen of a found package into its own entry
 * model with the terminal's screen loader and collects every cell that has an address. Both hand
 * the catalogue and the loader the folder as an absolute path ending in a slash.
 */
#include "report/documentpackage.h"

#include "core/common/error.h"
#include "core/model/entrymodel.h"
#include "core/model/session.h"
#include "core/package/screenloader.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <optional>

namespace velmora {

DocumentPackage findDocumentPackage(const QString &packages, const QString &docId,
                                    const QString &docVer)
{
    // Making the path absolute lets a relative --packages folder work; the same absolute,
    // slash-ended form is used in documentCellsJson.
    const DocumentCatalogue catalogue(QDir(packages).absolutePath() + u'/');
    // Holds the first match of the ID in catalogue order; later matches never replace it. With
    // groups A (v2) and B (v3), asking for v3 keeps A's entry here and then returns B's; asking
    // for v1 returns A's with the note.
    std::optional<DocumentPackage> other;
    for (const DocumentGroup &group : catalogue.groups()) {
        for (const DocumentEntry &document : catalogue.documents(group.id)) {
            if (document.id != docId)
                continue;
            // Screens are read only for entries whose ID matches.
            DocumentPackage found{group.id, document, catalogue.screens(group.id, document.id)};
            if (document.version == docVer)
                return found;
            if (!other)
                other = std::move(found);
        }
    }
    // Reached only when no group holds the asked version.
    if (!other)
        throw Error(QStringLiteral("%1: no package holds document %2").arg(packages, docId));
    std::fprintf(stderr, "document %s version %s is read from the package of version %s\n",
                 qPrintable(docId), qPrintable(docVer), qPrintable(other->document.version));
    return *other;
}

QByteArray documentCellsJson(const QString &packages, const DocumentPackage &package)
{
    // Builds one limit object; the Data1 fields go under "warning" and the Data2 fields under
    // "approval".
    const auto limits = [](const QString &lower, const QString &lowerCheck, const QString &upper,
                           const QString &upperCheck) {
        return QJsonObject{{QStringLiteral("lower"), lower},
                           {QStringLiteral("lowerCheck"), lowerCheck},
                           {QStringLiteral("upper"), upper},
                           {QStringLiteral("upperCheck"), upperCheck}};
    };
    QJsonArray cells;
    // One session serves every screen, while each screen gets a new model whose DocID and ScrnID
    // are set before the loader runs, since the loader gets no screen ID of its own.
    Session session;
    for (const ScreenEntry &screen : package.screens) {
        EntryModel model(session);
        model.state().DocID = package.document.id;
        model.state().ScrnID = screen.id;
        loadScreenDefinition(model, QDir(packages).absolutePath() + u'/', package.group);
        model.grid().forEachCell([&](const TCellAttr &cell) {
            // Cells without an address are left out, so the array holds only addressable cells.
            if (cell.Address.isEmpty())
                return;
            cells.append(QJsonObject{
                {QStringLiteral("ScrnID"), screen.id},
                {QStringLiteral("Address"), cell.Address},
                {QStringLiteral("CellType"), cell.CellType},
                {QStringLiteral("Desc"), cell.Desc},
                {QStringLiteral("warning"), limits(cell.Data1Lower, cell.Data1LowerCheck,
                                                   cell.Data1Upper, cell.Data1UpperCheck)},
                {QStringLiteral("approval"), limits(cell.Data2Lower, cell.Data2LowerCheck,
                                                    cell.Data2Upper, cell.Data2UpperCheck)}});
        });
    }
    // Compact JSON is a single line; main adds the newline.
    return QJsonDocument(cells).toJson(QJsonDocument::Compact);
}

} // namespace velmora
