/*
 * Builds the selection screen's lists and the two-line item texts that show them. Each list call
 * goes to the server source when one was given and otherwise reads the package folder: the groups
 * are the folder's entries, and a group's documents and screens come from its header.txt, reached
 * through groupFilePath so that a group id leading out of the folder throws. An item text joins an
 * identifier and its details with CR LF, and itemIdentifier and documentLabel read it back, so the
 * break and the padding widths must stay in step with documentItemText.
 */
#include "core/package/documentcatalogue.h"

#include "core/common/error.h"
#include "core/common/textcodec.h"
#include "core/package/packagefolder.h"
#include "core/package/screenheader.h"

#include <QDir>

namespace velmora {
namespace {

const QString kItemBreak = QStringLiteral("\r\n");

} // namespace

QString groupItemText(const DocumentGroup &group)
{
    return group.id + kItemBreak + group.description;
}

QString documentItemText(const DocumentEntry &document)
{
    // Padding counts cp932 bytes rather than characters, so a full-width character fills two
    // columns: a name of 10 full-width characters is 20 bytes and gets 25 spaces, and a name over
    // 45 bytes gets none and is not cut.
    const auto nameBytes = encodeCp932(document.name).size();
    const QString padding(std::max<qsizetype>(0, DOCUMENT_NAME_BYTES - nameBytes), u' ');
    const QString version =
        document.version.left(DOCUMENT_VERSION_CHARS).leftJustified(DOCUMENT_VERSION_CHARS, u' ');
    return document.id + kItemBreak + document.name + padding + version + document.releaseDate;
}

QString itemIdentifier(const QString &itemText)
{
    const qsizetype end = itemText.indexOf(kItemBreak);
    return end < 0 ? itemText : itemText.left(end);
}

QString documentLabel(const QString &itemText)
{
    // The run is found before CR LF shrinks to one character, so left(run + 1) keeps the name and
    // two of its spaces: in "A", CR LF, "Name" and five spaces the run starts at 7, and the label
    // is "A", an ideographic space, "Name" and two spaces.
    const qsizetype run = itemText.indexOf(QStringLiteral("     "));
    if (run < 0)
        return QString();
    QString label = itemText;
    label.replace(kItemBreak, QStringLiteral("\u3000"));
    return label.left(run + 1);
}

DocumentCatalogue::DocumentCatalogue(QString packageFolder)
    : m_packageFolder(std::move(packageFolder))
{}

DocumentCatalogue::DocumentCatalogue(QString packageFolder, DocumentListSource &server)
    : m_packageFolder(std::move(packageFolder)), m_server(&server)
{}

HeaderFile DocumentCatalogue::readGroupHeader(const QString &groupId) const
{
    return HeaderFile::read(groupFilePath(m_packageFolder, groupId, QStringLiteral("header.txt")));
}

std::vector<DocumentGroup> DocumentCatalogue::groups() const
{
    if (m_server)
        return m_server->groups();
    std::vector<DocumentGroup> result;
    const QDir folder(m_packageFolder);
    if (!folder.exists())
        throw Error(QStringLiteral("文書フォルダー %1 がありません").arg(m_packageFolder));
    // Every entry is a group, plain files included (their documents cannot be read); the
    // file system's order, as the card gives it.
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    // Each entry gets "-" as its description, since the folder holds none.
    for (const QString &entry : entries)
        result.push_back({entry, QStringLiteral("-")});
    return result;
}

std::vector<DocumentEntry> DocumentCatalogue::documents(const QString &groupId) const
{
    if (m_server)
        return m_server->documents(groupId);
    std::vector<DocumentEntry> result;
    const HeaderFile header = readGroupHeader(groupId);
    // An empty header.txt gives no documents, and only the first line is read: a folder holds one
    // document.
    if (header.lines.empty())
        return result;
    const HeaderLine &first = header.lines.front();
    result.push_back({first.field(HeaderColumn::DocID), first.field(HeaderColumn::DocName),
                      first.field(HeaderColumn::DocVer), first.field(HeaderColumn::ReleaseDate)});
    return result;
}

std::vector<ScreenEntry> DocumentCatalogue::screens(const QString &groupId,
                                                    const QString &documentId) const
{
    if (m_server)
        return m_server->screens(documentId);
    std::vector<ScreenEntry> result;
    const HeaderFile header = readGroupHeader(groupId);
    for (const HeaderLine &line : header.lines)
        result.push_back(
            {line.field(HeaderColumn::ScreenID), line.field(HeaderColumn::ScreenName)});
    return result;
}

} // namespace velmora
