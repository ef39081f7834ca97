#pragma once

#include "core/package/documentcatalogue.h"

#include <QString>

#include <vector>

namespace velmora {

// The package of a document in a folder of document groups.
struct DocumentPackage {
    QString group;
    DocumentEntry document;
    std::vector<ScreenEntry> screens;
};

// The group that holds the document: the one of the same version when there is one, else the
// first that holds the document at all (with a note on standard error). Throws velmora::Error
// when no group holds it.
DocumentPackage findDocumentPackage(const QString &packages, const QString &docId,
                                    const QString &docVer);

// Every cell of every screen of the document with its limits, as a JSON array:
// {"ScrnID", "Address", "CellType", "Desc", "warning": {"lower", "lowerCheck", "upper",
// "upperCheck"}, "approval": {...}}, read by the terminal's own package reader.
QByteArray documentCellsJson(const QString &packages, const DocumentPackage &package);

} // namespace velmora
