/*
 * Setup the renderers share to run a terminal on a temporary folder. A scope object installs a
 * picture display as the primary display for screen rotation. The terminal's ini is written before
 * the database and settings are opened; both callers do it in that order. Package folders are
 * copied without reaching outside their own root, and one screen of a group's document is shown on
 * an entry form.
 */
#include "render/renderterminal.h"

#include "core/package/documentcatalogue.h"
#include "core/terminal/fileopen.h"
#include "ui/controls/xcombobox.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/primarydisplay.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace velmora {

// The display stays installed until the scope ends; the destructor clears it to `nullptr`.
PictureDisplayScope::PictureDisplayScope()
{
    ScreenRotation::setPrimaryDisplayForTesting(&display);
}

PictureDisplayScope::~PictureDisplayScope()
{
    ScreenRotation::setPrimaryDisplayForTesting(nullptr);
}

bool RenderTerminal::writeIni() const
{
    // The file is written into the terminal's own folder; only a failure to open it returns false.
    QFile ini(dir.filePath(QStringLiteral("DatabaseInfo.Ini")));
    if (!ini.open(QIODevice::WriteOnly))
        return false;
    // `arg` fills the placeholders by number, not by position in the text: DATAPATH gets the data
    // folder, D the drive folder, and CAMERA the test video path in the terminal folder.
    ini.write(
        QStringLiteral("[FireDAC]\nMYSUSE=OFF\nSDCARDPATH=D\nDATAPATH=%1\nCAMERA=%3\n"
                       "[Drives]\nD=%2\n")
            .arg(dataFolder(), driveFolder, dir.filePath(QStringLiteral("data/test-camera.avi")))
            .toUtf8());
    return true;
}

// Written nowhere but under `to`: the terminal reads nothing that leads out of its package
// folder, so a link that does is not copied.
bool copyPackage(const QString &from, const QString &to)
{
    // An existing target is refused, so two packages can never be merged into one folder.
    if (QFileInfo::exists(to) || !QDir().mkpath(to))
        return false;
    // Both absolute: a relative folder would make every relative path come back unchanged.
    const QDir source(QFileInfo(from).absoluteFilePath());
    // The trailing slash keeps a sibling such as `/pkg-old` from matching the root `/pkg`.
    const QString sourceRoot = QFileInfo(source.path()).canonicalFilePath() + u'/';
    const QString targetRoot = QFileInfo(to).absoluteFilePath() + u'/';
    QDirIterator files(source.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        // Canonical paths resolve links, so a file whose link leads outside the source is skipped;
        // a broken link gives an empty path and is skipped as well.
        if (!QFileInfo(file).canonicalFilePath().startsWith(sourceRoot))
            continue;
        // A relative path that climbs out of the target after cleaning, such as `../x`, stops the
        // copy.
        const QString target = QDir::cleanPath(targetRoot + source.relativeFilePath(file));
        if (!target.startsWith(targetRoot))
            return false;
        // Stops at the first failure and leaves the files already copied; `QFile::copy` does not
        // overwrite an existing file.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(file, target))
            return false;
    }
    return true;
}

// The database file is `vm.db` in the data folder, opened together with this object's config.
OpenedTerminal::OpenedTerminal(const RenderTerminal &terminal)
    : db(terminal.dataFolder() + QStringLiteral("/vm.db"))
{
    File_Open(db, config, terminal.dir.filePath(QStringLiteral("velmora")));
}

void showEntry(Tvelmora02Frm &form, const TerminalConfig &config, const QString &group,
               const QString &screen, const QString &documentId)
{
    const DocumentCatalogue catalogue(config.packageFolder());
    const std::vector<DocumentEntry> documents = catalogue.documents(group);
    auto document = documents.begin();
    // With no id the group's first document is used, and with an id the document that has it.
    if (!documentId.isEmpty()) {
        document = std::find_if(documents.begin(), documents.end(),
                                [&](const DocumentEntry &d) { return d.id == documentId; });
    }
    // An unknown id, or a group with no documents, leaves the form as it was.
    if (document == documents.end())
        return;
    form.setDocumentName(documentLabel(documentItemText(*document)));
    QStringList ids;
    QStringList names;
    // The id and name lists are filled in the same order, so an index means the same screen in
    // both.
    for (const ScreenEntry &s : catalogue.screens(group, document->id)) {
        ids << s.id;
        names << s.name;
    }
    form.scrnIDList()->setItems(ids);
    form.scrnList()->setItems(names);
    form.FormShow({group, document->id, screen});
}

} // namespace velmora
