// A document package from raw bytes: header.txt, then the marker line "#data.txt", then
// data.txt (without the marker, both files hold the whole input). The bytes go through the
// catalogue and the screen builder's readers into an entry screen's grid, and every loaded cell
// through the look rules, as the selection and entry screens take them.

#include "core/common/error.h"
#include "core/model/cellstyle.h"
#include "core/model/entrymodel.h"
#include "core/package/documentcatalogue.h"
#include "core/package/screenloader.h"
#include "fuzz/fuzzcheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace velmora;

namespace {

const QString kGroup = QStringLiteral("G001");

const QTemporaryDir &packageRoot()
{
    static const QTemporaryDir root;
    return root;
}

QString packageFolder()
{
    return packageRoot().filePath(QStringLiteral("VelmoraDataV4"));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        fuzz::propertyBroken("the fuzz target writes its package", path);
}

void writePackage(const QByteArray &input)
{
    const QString group = packageFolder() + u'/' + kGroup;
    QDir().mkpath(group);
    static const QByteArray marker = QByteArrayLiteral("\n#data.txt\n");
    const qsizetype cut = input.indexOf(marker);
    writeFile(group + QStringLiteral("/header.txt"), cut < 0 ? input : input.left(cut));
    writeFile(group + QStringLiteral("/data.txt"),
              cut < 0 ? input : input.mid(cut + marker.size()));
}

// The screen identifiers the selection screen would offer, and the empty one (first screen).
QStringList screenIds(const DocumentCatalogue &catalogue)
{
    QStringList ids{QString()};
    try {
        for (const DocumentEntry &document : catalogue.documents(kGroup)) {
            const QString item = documentItemText(document);
            documentLabel(item);
            if (itemIdentifier(item) != document.id)
                fuzz::propertyBroken("a document item names its document", item);
            for (const ScreenEntry &screen : catalogue.screens(kGroup, document.id))
                ids << screen.id;
        }
    } catch (const Error &) {
        // A broken header is reported to the author; the fuzzer only wants no crash.
    }
    return ids;
}

void applyLookRules(const TCellAttr &cell, int row, int column)
{
    if (cell.Row != row || cell.Column != column)
        fuzz::propertyBroken("a loaded cell lies where its definition puts it", cell.Address);
    int nameRow = -1;
    int nameColumn = -1;
    if (!cellFromControlName(cellControlName(row, column), &nameRow, &nameColumn) ||
        nameRow != row || nameColumn != column)
        fuzz::propertyBroken("a control name reads back as its place", cell.Address);
    cellPointSize(cell.FontSize);
    cellBorderSides(cell.RulerType);
    cellVerticalPlacement(cell.TextArrangeVertical);
    cellHorizontalPlacement(cell.TextArrangeHorizontal, Placement::Near);
    cellListItems(cell.Params);
    cellCheckColor(cell.Params);
}

void loadScreen(const QString &screenId)
{
    Session session;
    EntryModel model(session);
    model.state().ScrnID = screenId;
    try {
        loadScreenDefinition(model, packageFolder(), kGroup);
    } catch (const Error &) {
        return;
    }
    const CellGrid &grid = model.grid();
    for (int r = 0; r < grid.scanRowCount(); ++r) {
        for (int c = 0; c < grid.scanColumnCount(r); ++c)
            applyLookRules(grid.at(r, c), r, c);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    writePackage(fuzz::bytesOf(data, size));
    const DocumentCatalogue catalogue(packageFolder());
    try {
        catalogue.groups();
    } catch (const Error &) {
    }
    const QStringList ids = screenIds(catalogue);
    // A few screens are enough to reach every reader; a header of thousands adds nothing.
    for (qsizetype i = 0; i < std::min<qsizetype>(ids.size(), 4); ++i)
        loadScreen(ids[i]);
    return 0;
}
