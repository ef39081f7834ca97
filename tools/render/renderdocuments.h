#pragma once

#include <QString>
#include <QStringList>

namespace velmora {

// Renders the document selection screen and the entry screens of the demo documents (with a few
// values filled in, as a worker would see them) into PNG files in `folder`. `demoFolder` is the
// folder that holds VelmoraDataV4. Returns false when a picture could not be made.
bool renderDocumentScreens(const QString &folder, const QString &demoFolder);

// Renders every screen of the given package folders (each one document group holding header.txt
// and data.txt), as the worker first sees it, into "<group>-<screen>.png" files in `folder`.
bool renderPackageScreens(const QString &folder, const QStringList &packages);

} // namespace velmora
