#include "core/entry/entrydocument.h"

#include "core/commands/commandregistry.h"
#include "core/commands/commandrunner.h"
#include "core/commands/serverformulaengine.h"
#include "core/common/error.h"
#include "core/config/terminalconfig.h"
#include "core/exchange/httpclient.h"
#include "core/input/cellinput.h"
#include "core/media/downloader.h"
#include "core/media/mediapaths.h"
#include "core/records/datamodule.h"
#include "core/records/recordstore.h"
#include "core/screen/screenport.h"

namespace velmora {
namespace {

// The cells that clearing a record empties: those whose type is one of these letters. A longer
// type text is no letter of the list, even where it stands inside it.
bool clearedWithRecord(const QString &cellType)
{
    static const QString letters = QStringLiteral("BNCDTKLXAGJEM");
    return cellType.size() == 1 && letters.contains(cellType);
}

// Cells that are tapped rather than entered do not take the first focus.
bool takesFirstFocus(CellKind kind)
{
    return kind != CellKind::Button && kind != CellKind::Toggle && kind != CellKind::CheckBox &&
           kind != CellKind::Picture;
}

} // namespace

EntryDocument::EntryDocument(Session &session, SqliteDatabase &records, ScreenPort &port)
    : EntryDocument(session, records, port, CommandRegistry::standard(), nullptr)
{}

EntryDocument::EntryDocument(Session &session, SqliteDatabase &records, ScreenPort &port,
                             const CommandRegistry &registry)
    : EntryDocument(session, records, port, registry, nullptr)
{}

EntryDocument::EntryDocument(Session &session, TvelmoraDBFrm &db, HttpClient &http,
                             ScreenPort &port)
    : EntryDocument(session, db.sqlite(), port, CommandRegistry::standard(), &http)
{
    m_serverFormulas = std::make_unique<ServerFormulaEngine>(db);
    m_runner->setServerFormulas(m_serverFormulas.get());
}

EntryDocument::EntryDocument(Session &session, SqliteDatabase &records, ScreenPort &port,
                             const CommandRegistry &registry, HttpClient *http)
    : m_model(session), m_port(port), m_records(std::make_unique<RecordStore>(records, m_model)),
      m_runner(std::make_unique<CommandRunner>(m_model, port, *m_records, *this, registry))
{
    if (http) {
        m_runner->setHttpTransport(http);
        m_downloads = std::make_unique<Downloader>(*http);
        m_runner->setDownloader(m_downloads.get());
    }
    m_input = std::make_unique<CellInput>(m_model, *this, *m_records, *m_runner, port);
}

EntryDocument::~EntryDocument() = default;

ScreenLayout EntryDocument::open(const TerminalConfig &config, const DocumentRef &document)
{
    EntryFormState &state = m_model.state();
    state.GrpID = document.groupId;
    state.DocID = document.documentId;
    state.ScrnID = document.screenId;
    state.httpAddress = config.scriptFolderAddress();
    state.extSDpath = config.packageFolder();
    state.imageFolder = config.imageFolder();
    state.pdfFolder = config.pdfFolder();
    state.httpUse = config.serverMode();
    m_input->touchKeyboard().setCommand(TouchKeyboard::commandFromSetting(config.TOUCHKEYBOARD));
    m_records->setTerminalId(config.terminalId());
    m_records->createTable();
    return loadScreenDefinition(m_model, state.extSDpath, state.GrpID);
}

void EntryDocument::runOnLoad()
{
    m_runner->ExecCommandOnLoad();
}

void EntryDocument::runOnClose()
{
    m_runner->ExecCommandOnClose();
}

const TCellAttr *EntryDocument::startCell() const
{
    const TCellAttr *start = m_model.startCell();
    return start && takesFirstFocus(start->Kind) ? start : nullptr;
}

void EntryDocument::focusStartCell()
{
    focusStart(true);
}

void EntryDocument::focusStart(bool opening)
{
    if (!m_model.startCell())
        return;
    if (const TCellAttr *start = startCell()) {
        const CellPlace place{start->Row, start->Column};
        // On opening, the keypad stays as the screen's setting has it when the start cell's
        // entry arrives; after a clear the cell's entry shows it as any entry does.
        if (opening)
            m_input->setStartCell(place);
        m_port.focusCell(place.row, place.column);
    }
    m_port.showKeyPad(m_model.state().keyPadAtStart);
}

TCellAttr &EntryDocument::writable(CellPlace place)
{
    return m_model.grid().valueCell(place.row, place.column);
}

void EntryDocument::setValue(CellPlace place, const QString &data, const QString &formatted)
{
    TCellAttr &cell = writable(place);
    cell.Data = data;
    cell.DataFormatted = formatted;
    m_port.cellValueChanged(place.row, place.column, ValueView::Show);
    showStoredPicture(cell);
}

void EntryDocument::setQuietly(CellPlace place, const QString &data,
                               const std::optional<QString> &formatted)
{
    TCellAttr &cell = writable(place);
    cell.Data = data;
    if (formatted)
        cell.DataFormatted = *formatted;
    m_port.cellValueChanged(place.row, place.column, ValueView::Leave);
}

void EntryDocument::takeInput(CellPlace place, const QString &data,
                              const std::optional<QString> &formatted)
{
    setQuietly(place, data, formatted);
}

void EntryDocument::setEntryKind(CellPlace place, int kind)
{
    writable(place).cmdID = kind;
    m_port.cellValueChanged(place.row, place.column, ValueView::Leave);
}

// A picture cell in its entered look whose value names a photo or note shows that picture from
// the picture folder. A picture that cannot be shown is reported, and the value stays stored and
// shown as text: a read of many records goes on with the next cell.
void EntryDocument::showStoredPicture(const TCellAttr &cell)
{
    const bool enteredLook = !cell.Data.isEmpty() && cell.ColorEntered != cell.FontColorEntered;
    if (cell.Kind != CellKind::Picture || !enteredLook || cell.cmdID != ENTRY_PICTURE)
        return;
    try {
        const QString file =
            fileInFolder(m_model.state().imageFolder, cell.Data + QStringLiteral(".jpg"),
                         QStringLiteral("画像フォルダー"));
        m_port.showCellPicture(cell.Row, cell.Column, existingFile(file));
    } catch (const Error &error) {
        m_port.dialogs().showError(error.message());
    }
}

void EntryDocument::placeStoredValue(const StoredCellValue &stored)
{
    const CellPlace place{stored.row, stored.column};
    if (!CellGrid::inBounds(place.row, place.column))
        return;
    TCellAttr &cell = writable(place);
    cell.Cnt = stored.cnt;
    cell.DataDefault = stored.dataDefault;
    cell.cmdID = stored.cmdID;
    cell.cmd = stored.cmd;
    cell.DevID = stored.devId;
    cell.Person = stored.person;
    cell.DateInputted = stored.dateInputted;
    cell.TimeInputted = stored.timeInputted;
    cell.RC = stored.rc;
    setValue(place, stored.data, stored.dataFormatted);
}

void EntryDocument::readRecord()
{
    // Placed after the read has ended: showing a value must not run inside an open read.
    for (const StoredCellValue &stored : m_records->read())
        placeStoredValue(stored);
}

void EntryDocument::clearRecord()
{
    std::as_const(m_model.grid()).forEachCell([this](const TCellAttr &shown) {
        if (!clearedWithRecord(shown.CellType))
            return;
        const CellPlace place{shown.Row, shown.Column};
        TCellAttr &cell = writable(place);
        cell.Cnt = 0;
        cell.DevID.clear();
        cell.Person.clear();
        cell.DateInputted.clear();
        cell.TimeInputted.clear();
        cell.RC.clear();
        setValue(place, QString(), QString());
    });
    focusStart(false);
}

} // namespace velmora
