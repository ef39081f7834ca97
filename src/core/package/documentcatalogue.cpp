#include "core/package/documentcatalogue.h"

#include "core/common/error.h"
#include "core/common/textcodec.h"
#include "core/package/packagefolder.h"
#include "core/package/screenheader.h"
#include "core/records/datamodule.h"

#include <QDir>
#include <QSqlRecord>

namespace velmora {
namespace {

const QString kItemBreak = QStringLiteral("\r\n");

QString text(const QSqlQuery &q, const QString &column)
{
    const QVariant value = q.value(column);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

QString groupItemText(const DocumentGroup &group)
{
    return group.id + kItemBreak + group.description;
}

QString documentItemText(const DocumentEntry &document)
{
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

DocumentCatalogue::DocumentCatalogue(QString packageFolder, TvelmoraDBFrm &db)
    : m_packageFolder(std::move(packageFolder)), m_db(&db)
{}

HeaderFile DocumentCatalogue::readGroupHeader(const QString &groupId) const
{
    return HeaderFile::read(groupFilePath(m_packageFolder, groupId, QStringLiteral("header.txt")));
}

std::vector<DocumentGroup> DocumentCatalogue::groups() const
{
    std::vector<DocumentGroup> result;
    if (m_db) {
        QSqlQuery &q = m_db->runQuery(QStringLiteral("DOCGRPTB"));
        while (q.next())
            result.push_back(
                {text(q, QStringLiteral("GrpID")), text(q, QStringLiteral("GrpDesc"))});
        return result;
    }
    const QDir folder(m_packageFolder);
    if (!folder.exists())
        throw Error(QStringLiteral("文書フォルダー %1 がありません").arg(m_packageFolder));
    // Every entry is a group, plain files included (their documents cannot be read); the
    // file system's order, as the card gives it.
    const QStringList entries =
        folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Unsorted);
    for (const QString &entry : entries)
        result.push_back({entry, QStringLiteral("-")});
    return result;
}

std::vector<DocumentEntry> DocumentCatalogue::documents(const QString &groupId) const
{
    std::vector<DocumentEntry> result;
    if (m_db) {
        QSqlQuery &q = m_db->runQuery(QStringLiteral("DOCGRPTB2"), {groupId});
        while (q.next()) {
            result.push_back({text(q, QStringLiteral("DocID")), text(q, QStringLiteral("DocDesc")),
                              text(q, QStringLiteral("DocVer")),
                              text(q, QStringLiteral("DocRelDate"))});
        }
        return result;
    }
    const HeaderFile header = readGroupHeader(groupId);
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
    std::vector<ScreenEntry> result;
    if (m_db) {
        QSqlQuery &q = m_db->runQuery(QStringLiteral("DOCHDRTB"), {documentId});
        while (q.next())
            result.push_back({text(q, QStringLiteral("dhSID")), text(q, QStringLiteral("dhSDs"))});
        return result;
    }
    const HeaderFile header = readGroupHeader(groupId);
    for (const HeaderLine &line : header.lines)
        result.push_back(
            {line.field(HeaderColumn::ScreenID), line.field(HeaderColumn::ScreenName)});
    return result;
}

} // namespace velmora
