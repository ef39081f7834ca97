#pragma once

#include "core/package/documentcatalogue.h"

namespace velmora {

class TvelmoraDBFrm;

// The server's document lists of server mode, read through the data module's queries on the
// MySQL connection (DOCGRPTB, DOCGRPTB2, DOCHDRTB). Failures throw velmora::Error naming the
// query.
class ServerDocumentLists final : public DocumentListSource
{
public:
    explicit ServerDocumentLists(TvelmoraDBFrm &db) : m_db(db) {}

    std::vector<DocumentGroup> groups() override;
    std::vector<DocumentEntry> documents(const QString &groupId) override;
    std::vector<ScreenEntry> screens(const QString &documentId) override;

private:
    TvelmoraDBFrm &m_db;
};

} // namespace velmora
