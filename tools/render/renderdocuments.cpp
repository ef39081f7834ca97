/*
 * Renders the terminal's own screens into PNG files without a running terminal. Each picture gets
 * a fresh entry form: a screen is shown, cells are filled with typed values, and one button's
 * command line may be run before the widget is grabbed. `renderPackageScreens` copies package
 * folders onto a temporary drive and draws every screen unfilled, while `renderDocumentScreens`
 * draws chosen demo screens filled in. A `PictureDisplayScope` and an `OpenedTerminal` stay alive
 * for the whole run. A failed picture is reported on stderr and folded into the returned flag, so
 * the remaining pictures are still made; an `Error` thrown while opening the terminal ends the run
 * with false.
 */
#include "render/renderdocuments.h"

#include "core/commands/commandrunner.h"
#include "core/common/error.h"
#include "core/common/nullvalues.h"
#include "core/config/terminalconfig.h"
#include "core/exchange/serverlink.h"
#include "core/format/changedataformat.h"
#include "core/input/serverlist.h"
#include "core/model/session.h"
#include "core/package/documentcatalogue.h"
#include "render/renderphotos.h"
#include "render/renderterminal.h"
#include "ui/controls/xcombobox.h"
#include "ui/controls/xinplacelist.h"
#include "ui/media/chartwindow.h"
#include "ui/screens/dialogs.h"
#include "ui/screens/entryscreen.h"
#include "ui/screens/primarydisplay.h"
#include "ui/screens/selectionscreen.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

using namespace Qt::StringLiterals;

namespace velmora {
namespace {

// One cell to fill: its `@` address on the screen and the raw text typed into it, both as UTF-16
// literals so lists of them can be written inline.
struct Value {
    const char16_t *address;
    const char16_t *data;
};

// Values a worker might have entered, so the pictures show filled cells.
void fillCell(Tvelmora02Frm &form, const QString &address, const QString &data)
{
    // The lookup writes the found cell into the session's `CellInfoTemp`, which the next two lines
    // read; an address the screen does not have is skipped without a message.
    EntryModel &model = form.model();
    if (!model.GetCellInfoTemp(address, kNoTag))
        return;
    const int row = model.session().CellInfoTemp.Row;
    const int column = model.session().CellInfoTemp.Column;
    const TCellAttr &cell = model.grid().at(row, column);
    // The cell keeps both the raw text and the text formatted by its cell type and format, as a
    // typed value would.
    const QString shown = ChangeDataFormat(cell.CellType, data, cell.Format);
    form.document().setValue({row, column}, data, shown);
}

// Cells are filled in list order, so a later entry for the same address wins.
void fill(Tvelmora02Frm &form, std::initializer_list<Value> values)
{
    for (const Value &v : values)
        fillCell(form, QString::fromUtf16(v.address), QString::fromUtf16(v.data));
}

bool grabTo(QWidget &widget, const QString &folder, const QString &name)
{
    // Showing and then processing events lets the layout and painting finish before the grab.
    widget.show();
    QApplication::processEvents();
    const bool ok = widget.grab().save(QDir(folder).filePath(name));
    if (!ok)
        std::fprintf(stderr, "could not write %s\n", qPrintable(name));
    return ok;
}

// Runs the command line of a button as a tap would, so computed cells show their values.
void press(Tvelmora02Frm &form, const QString &button)
{
    EntryModel &model = form.model();
    // An empty button name means no press, and a name the screen lacks is ignored.
    if (button.isEmpty() || !model.GetCellInfoTemp(button, kNoTag))
        return;
    const TCellInfo &info = model.session().CellInfoTemp;
    form.runner().ExecCommand(model.grid().at(info.Row, info.Column).onClick);
}

// Each call builds its own form, so values filled for one picture never reach the next. `finish`,
// when given, replaces the plain grab and returns the picture to save under the same name.
bool renderEntry(const TerminalParts &terminal, const QString &group, const QString &screen,
                 std::initializer_list<Value> values, const QString &button, const QString &folder,
                 const QString &name,
                 const std::function<QPixmap(Tvelmora02Frm &)> &finish = nullptr)
{
    ConsoleDialogs dialogs;
    Tvelmora02Frm form(terminal, &dialogs);
    showEntry(form, terminal.config, group, screen);
    fill(form, values);
    press(form, button);
    if (!finish)
        return grabTo(form, folder, name);
    const QPixmap picture = finish(form);
    const bool ok = picture.save(QDir(folder).filePath(name));
    if (!ok)
        std::fprintf(stderr, "could not write %s\n", qPrintable(name));
    return ok;
}

// The demo assembly record with its line list entered, filled by the example server whose
// script folder is given, and dropped down.
bool renderServerList(const TerminalParts &terminal, const QString &scripts, const QString &folder)
{
    // The server-filled list is made by hand inside `finish`, after the typed values are in.
    return renderEntry(
        terminal, QStringLiteral("G002"), QStringLiteral("P1"),
        {{u"@SAGYOSHA", u"佐藤 花子"}, {u"@SEIBAN", u"PU24-0815"}, {u"@KISHU", u"P-100"}},
        QString(), folder, QStringLiteral("server-list.png"), [&](Tvelmora02Frm &form) {
            EntryFormState &state = form.model().state();
            // Points the form's HTTP address at the script folder and turns HTTP on before the
            // `execphp` line runs.
            state.httpAddress = scripts;
            state.httpUse = true;
            form.runner().setHttpTransport(&terminal.http);
            form.runner().ExecCommand(
                QStringLiteral("da.execphp(\"read\",\"PART\",\"parts_read.php\")"));
            // `info` refers to the session's scratch cell info, so it describes `@LINE` only until
            // the next lookup.
            form.model().GetCellInfoTemp(QStringLiteral("@LINE"), kNoTag);
            const TCellInfo &info = form.model().session().CellInfoTemp;
            const ServerLink link{&terminal.http, scripts, true};
            const TCellAttr &cell = form.model().grid().at(info.Row, info.Column);
            // An absent `entries` becomes an empty list, so the cell is then shown with no items.
            const ServerListFill fill = ShowListByCellType(link, cell.Params);
            form.setListItems(info.Row, info.Column, fill.entries.value_or(QStringList()));
            auto *list = qobject_cast<TxComboBox *>(form.cellControl(info.Row, info.Column));
            form.show();
            QApplication::processEvents();
            // The form is grabbed before the list drops down; the dropped list is drawn onto this
            // picture afterwards.
            QPixmap picture = form.grab();
            // Room for five rows plus two pixels; with a font height of 20 that is 102 pixels.
            list->list()->resize(list->width(), list->fontHeight() * 5 + 2);
            list->list()->show();
            QApplication::processEvents();
            QPainter painter(&picture);
            // The dropped list is grabbed on its own and painted at the combo box's lower left
            // corner in form coordinates, where it would appear below the box.
            painter.drawPixmap(list->mapTo(&form, QPoint(0, list->height())), list->list()->grab());
            return picture;
        });
}

// Every screen of every document of one group, unfilled, as "<group>-<screen>.png".
bool renderGroupScreens(const TerminalParts &terminal, const QString &group, const QString &folder)
{
    // The catalogue is read from the package folder at call time, so packages copied after the
    // terminal was opened are found.
    const DocumentCatalogue catalogue(terminal.config.packageFolder());
    bool ok = true;
    for (const DocumentEntry &document : catalogue.documents(group)) {
        for (const ScreenEntry &screen : catalogue.screens(group, document.id)) {
            // The call comes before `&& ok` so a failed screen does not skip the rest.
            ok = renderEntry(terminal, group, screen.id, {}, QString(), folder,
                             group + u'-' + screen.id + QStringLiteral(".png")) &&
                 ok;
        }
    }
    return ok;
}

// The measurement screen of the inspection sheet with its part drawing, and the two charts its
// buttons open, each drawn at the design size of the screen.
bool renderMeasurements(const TerminalParts &terminal, const QString &folder)
{
    // The inspection sheet's measurement screen, filled with eight readings before any picture is
    // taken.
    ConsoleDialogs dialogs;
    Tvelmora02Frm form(terminal, &dialogs);
    showEntry(form, terminal.config, QStringLiteral("G001"), QStringLiteral("S02"));
    const char16_t *thickness[] = {u"1.212", u"1.236", u"1.198", u"1.254",
                                   u"1.221", u"1.187", u"1.143", u"1.209"};
    const char16_t *times[] = {u"0830", u"0845", u"0900", u"0915",
                               u"0930", u"0945", u"1000", u"1015"};
    for (int i = 0; i < 8; ++i) {
        const QString n = QString::number(i + 1);
        const QString value = QString::fromUtf16(thickness[i]);
        fillCell(form, u"@P"_s + n, value);
        fillCell(form, u"@PT"_s + n, QString::fromUtf16(times[i]));
        // The `@UM` cells take the thickness in thousandths, rounded: 1.212 becomes 1212.
        fillCell(form, u"@UM"_s + n, QString::number(qRound(value.toDouble() * 1000)));
    }
    bool ok = grabTo(form, folder, QStringLiteral("entry-picture.png"));
    QString chartName;
    // The hook runs when a button opens a chart window; it reads `chartName` by reference, so the
    // name must be set before each press.
    form.runChartWindow = [&](TDrawChart01Frm &window) {
        // A fixed size, so both chart pictures come out the same size on every run.
        window.setGeometry(0, 0, 1274, 739);
        ok = grabTo(window, folder, chartName) && ok;
    };
    chartName = QStringLiteral("chart-qc.png");
    press(form, QStringLiteral("@QCCHART"));
    chartName = QStringLiteral("chart-trend.png");
    press(form, QStringLiteral("@TREND"));
    ok = renderPhotoWindows(
             form, TerminalConfig::read(terminal.config.iniPath).CAMERA,
             terminal.config.packageFolder() + QStringLiteral("G001/img/bracket.png"), folder) &&
         ok;
    // Grabbed last, so the screen shows the photo and note just taken.
    return grabTo(form, folder, QStringLiteral("entry-photo.png")) && ok;
}

} // namespace

// The temporary folder serves as the drive, with the packages copied under its `VelmoraDataV4`
// folder, and it is removed when this function returns.
bool renderPackageScreens(const QString &folder, const QStringList &packages)
{
    QTemporaryDir drive;
    const QDir packageRoot(drive.filePath(QStringLiteral("VelmoraDataV4")));
    QDir().mkpath(packageRoot.path());
    RenderTerminal terminal(drive.path());
    // Without the ini nothing can be rendered.
    if (!terminal.writeIni())
        return false;
    const PictureDisplayScope pictureDisplay;
    bool ok = true;
    try {
        OpenedTerminal opened(terminal);
        for (const QString &package : packages) {
            // The package's folder name becomes its group name, which names its pictures as well.
            const QString group = QFileInfo(package).fileName();
            // Copying refuses a target that already exists, so of two packages with the same
            // folder name only the first is rendered.
            if (!copyPackage(package, packageRoot.filePath(group))) {
                std::fprintf(stderr,
                             "cannot render %s: it cannot be copied, or another package "
                             "is named %s\n",
                             qPrintable(package), qPrintable(group));
                ok = false;
                continue;
            }
            // An `Error` in one package is reported and the next package is still rendered.
            try {
                ok = renderGroupScreens(opened.parts(), group, folder) && ok;
            } catch (const Error &e) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(package), qPrintable(e.message()));
                ok = false;
            }
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
    return ok;
}

bool renderDocumentScreens(const QString &folder, const QString &demoFolder)
{
    // The demo folder is used in place of a drive, and the ini goes into the terminal's own
    // temporary folder.
    RenderTerminal terminal(demoFolder);
    if (!terminal.writeIni())
        return false;
    QTemporaryDir &dir = terminal.dir;
    const PictureDisplayScope pictureDisplay;
    try {
        OpenedTerminal opened(terminal);
        const TerminalParts parts = opened.parts();
        ConsoleDialogs dialogs;

        Tvelmora01Frm selection(parts, dir.filePath(QStringLiteral("velmora")), nullptr, &dialogs);
        selection.FormShow();
        // Selects the first group whose text starts with `G001`, and runs its click so the picture
        // shows that group's documents; without such a group the screen is grabbed with no group
        // chosen.
        const auto groups =
            selection.GrpList()->findItems(QStringLiteral("G001"), Qt::MatchStartsWith);
        if (!groups.isEmpty()) {
            selection.GrpList()->setCurrentItem(groups.front());
            selection.GrpListClick(selection.GrpList()->row(groups.front()));
        }
        bool ok = grabTo(selection, folder, QStringLiteral("selection.png"));
        // Pressing `@RECALC` after filling lets the computed cells show their values in the
        // landscape picture.
        ok =
            renderEntry(parts, QStringLiteral("G001"), QStringLiteral("S01"),
                        {{u"@HINBAN", u"BR100A"},
                         {u"@LOT", u"4211"},
                         {u"@KENSABI", u"20261212"},
                         {u"@KENSASHA", u"山田 太郎"},
                         {u"@KOTEI", u"工程内検査"},
                         {u"@START", u"0830"},
                         {u"@LINE", u"A2"},
                         {u"@A1", u"25.012"},
                         {u"@B1", u"12.488"},
                         {u"@X1", u"1"},
                         {u"@J1", u"合格"},
                         {u"@A2", u"24.987"},
                         {u"@B2", u"12.505"},
                         {u"@X2", u"1"},
                         {u"@J2", u"合格"},
                         {u"@A3", u"25.061"},
                         {u"@B3", u"12.512"}},
                        QStringLiteral("@RECALC"), folder, QStringLiteral("entry-landscape.png")) &&
            ok;
        ok = renderEntry(parts, QStringLiteral("G002"), QStringLiteral("P1"),
                         {{u"@SAGYOSHA", u"佐藤 花子"},
                          {u"@HIZUKE", u"20261212"},
                          {u"@SEIBAN", u"PU24-0815"},
                          {u"@KISHU", u"P-200"},
                          {u"@TQ1", u"22.35"},
                          {u"@OK1", u"1"},
                          {u"@TM1", u"0912"},
                          {u"@TQ2", u"21.8"},
                          {u"@PAINT1", u"1"},
                          {u"@DAY", u"1"}},
                         QString(), folder, QStringLiteral("entry-portrait.png")) &&
             ok;
        ok = renderMeasurements(parts, folder) && ok;
        // With the address of a running example server's script folder, also the list cell that
        // the server fills (scripts/run-demo-server.sh starts one).
        const QString scripts = qEnvironmentVariable("VELMORA_RENDER_SCRIPTS");
        // Only drawn when the variable names a script folder, since the list needs a running
        // server to answer.
        if (!scripts.isEmpty())
            ok = renderServerList(parts, scripts, folder) && ok;
        return ok;
    } catch (const Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return false;
    }
}

} // namespace velmora
