/*
 * Turns the rows of the data module's three named server queries into the document catalogue's
 * lists: the groups, the documents of a group and the screens of a document. Each method runs its
 * query, reads every row by column name and keeps the rows in the query's order.
 */
#include "core/terminal/serverdocumentlists.h"

#include "core/records/datamodule.h"

namespace velmora {
namespace {

QString text(const QSqlQuery &q, const QString &column)
{
    // A NULL column becomes a null QString.
    const QVariant value = q.value(column);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

std::vector<DocumentGroup> ServerDocumentLists::groups()
{
    std::vector<DocumentGroup> result;
    QSqlQuery &q = m_db.runQuery(QStringLiteral("DOCGRPTB"));
    while (q.next())
        result.push_back({text(q, QStringLiteral("GrpID")), text(q, QStringLiteral("GrpDesc"))});
    return result;
}

std::vector<DocumentEntry> ServerDocumentLists::documents(const QString &groupId)
{
    std::vector<DocumentEntry> result;
    // The group's ID is the query's only bound value, and DOCHDRTB below takes the document's ID
    // the same way.
    QSqlQuery &q = m_db.runQuery(QStringLiteral("DOCGRPTB2"), {groupId});
    while (q.next()) {
        result.push_back({text(q, QStringLiteral("DocID")), text(q, QStringLiteral("DocDesc")),
                          text(q, QStringLiteral("DocVer")),
                          text(q, QStringLiteral("DocRelDate"))});
    }
    return result;
}

std::vector<ScreenEntry> ServerDocumentLists::screens(const QString &documentId)
{
    std::vector<ScreenEntry> result;
    QSqlQuery &q = m_db.runQuery(QStringLiteral("DOCHDRTB"), {documentId});
    while (q.next())
        result.push_back({text(q, QStringLiteral("dhSID")), text(q, QStringLiteral("dhSDs"))});
    return result;
}

} // namespace velmora
