#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

struct HeaderFile;

// Width, in cp932 bytes, that a document name is padded to in the document list, and the width
// of the version column.
inline constexpr int DOCUMENT_NAME_BYTES = 45;
inline constexpr int DOCUMENT_VERSION_CHARS = 5;

struct DocumentGroup {
    QString id;
    QString description;
};

struct DocumentEntry {
    QString id;
    QString name;
    QString version;
    QString releaseDate;
};

struct ScreenEntry {
    QString id;
    QString name;
};

// The server's lists of server mode: document groups, the documents of a group and the screens of
// a document, each in the order the server gives. Failures throw velmora::Error.
class DocumentListSource
{
public:
    virtual ~DocumentListSource() = default;
    virtual std::vector<DocumentGroup> groups() = 0;
    virtual std::vector<DocumentEntry> documents(const QString &groupId) = 0;
    virtual std::vector<ScreenEntry> screens(const QString &documentId) = 0;
};

// Two-line list items of the selection screen.
QString groupItemText(const DocumentGroup &group);
// Identifier, CR LF, name padded with spaces to 45 cp932 bytes, version cut or padded to 5
// characters, release date.
QString documentItemText(const DocumentEntry &document);
// The item's first line: the group or document identifier.
QString itemIdentifier(const QString &itemText);
// The entry screen's document-name label: the item with CR LF made an ideographic space, cut at
// the first run of five spaces (identifier, ideographic space, name, two spaces). Empty when the
// item has no such run.
QString documentLabel(const QString &itemText);

// The lists of the selection screen: from the package folder in SD-card mode, from the server's
// tables in server mode. Every failure throws velmora::Error.
class DocumentCatalogue
{
public:
    // SD-card mode: packageFolder is the folder holding one sub-folder per group.
    explicit DocumentCatalogue(QString packageFolder);
    // Server mode: lists come from the server; definitions still from the folder. The server's
    // lists must outlive the catalogue.
    DocumentCatalogue(QString packageFolder, DocumentListSource &server);

    bool serverMode() const { return m_server != nullptr; }

    std::vector<DocumentGroup> groups() const;
    std::vector<DocumentEntry> documents(const QString &groupId) const;
    std::vector<ScreenEntry> screens(const QString &groupId, const QString &documentId) const;

private:
    // The group's header.txt; a group id or link that leads out of the package folder throws.
    HeaderFile readGroupHeader(const QString &groupId) const;

    QString m_packageFolder;
    DocumentListSource *m_server = nullptr;
};

} // namespace velmora
