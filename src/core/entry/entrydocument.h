#pragma once

#include "core/model/entrymodel.h"
#include "core/model/valuewriter.h"
#include "core/package/screenloader.h"

#include <QString>

#include <memory>

namespace velmora {

class CellInput;
class CommandRegistry;
class CommandRunner;
class Downloader;
class FormulaEngine;
class HttpClient;
class RecordStore;
class ScreenPort;
class SqliteDatabase;
class TvelmoraDBFrm;
struct StoredCellValue;
struct TerminalConfig;

// Which screen of which document an entry document opens.
struct DocumentRef {
    QString groupId;
    QString documentId;
    QString screenId;
};

// One open entry screen's document: it owns the model (cells and form state), the record store,
// the command runner with its formula engines and the input cycle, and it is the one writer of
// cell values. Every write tells the screen once, through the port, so what the screen shows
// cannot drift from the model. The screen keeps only its frame, its controls and the port.
class EntryDocument final : public ValueWriter
{
public:
    // A document on the local record table only: calculations run locally, the server scripts
    // and server files are out of use. The registry defaults to the standard commands.
    EntryDocument(Session &session, SqliteDatabase &records, ScreenPort &port);
    EntryDocument(Session &session, SqliteDatabase &records, ScreenPort &port,
                  const CommandRegistry &registry);
    // A document of the terminal: the data module's local table and server connection (the
    // calculations of server mode) and the run's HTTP client (server scripts and files).
    EntryDocument(Session &session, TvelmoraDBFrm &db, HttpClient &http, ScreenPort &port);
    ~EntryDocument() override;
    EntryDocument(const EntryDocument &) = delete;
    EntryDocument &operator=(const EntryDocument &) = delete;

    EntryModel &model() { return m_model; }
    const EntryModel &model() const { return m_model; }
    RecordStore &records() { return *m_records; }
    CommandRunner &runner() { return *m_runner; }
    CellInput &input() { return *m_input; }

    // Opens a screen of a document: the configuration's folders, server link and terminal ID
    // into the form state, the record table brought up to date, and the screen's definition
    // loaded into the grid. Returns what the screen needs to make its controls. Throws
    // velmora::Error naming file, line and field of a bad definition.
    ScreenLayout open(const TerminalConfig &config, const DocumentRef &document);
    // Runs every cell's on-load line, once the screen has made its controls.
    void runOnLoad();
    // Runs every cell's on-close line (once however often it is asked for).
    void runOnClose();

    // The cell that takes the focus when the screen opens or is cleared: the first in scan order
    // whose address is the start address, unless it is tapped rather than entered (a button,
    // toggle, check box or picture). Null when there is none.
    const TCellAttr *startCell() const;
    // Gives the focus to the start cell of a screen being opened and shows or hides the keypad
    // as the screen's setting says; nothing when the screen names no start cell.
    void focusStartCell();

    // Puts a stored value (of the record read back, or of a record from elsewhere) into its
    // cell and shows it. A place outside the grid has nowhere to go and is skipped.
    void placeStoredValue(const StoredCellValue &stored);

    // ValueWriter
    void setValue(CellPlace place, const QString &data, const QString &formatted) override;
    void setQuietly(CellPlace place, const QString &data,
                    const std::optional<QString> &formatted = std::nullopt) override;
    void takeInput(CellPlace place, const QString &data,
                   const std::optional<QString> &formatted = std::nullopt) override;
    void setEntryKind(CellPlace place, int kind) override;
    void readRecord() override;
    void clearRecord() override;

private:
    EntryDocument(Session &session, SqliteDatabase &records, ScreenPort &port,
                  const CommandRegistry &registry, HttpClient *http);
    TCellAttr &writable(CellPlace place);
    void focusStart(bool opening);
    void showStoredPicture(const TCellAttr &cell);

    EntryModel m_model;
    ScreenPort &m_port;
    std::unique_ptr<RecordStore> m_records;
    std::unique_ptr<FormulaEngine> m_serverFormulas; // calculations in server mode
    std::unique_ptr<Downloader> m_downloads; // server pictures and PDFs, through the HTTP client
    std::unique_ptr<CommandRunner> m_runner;
    std::unique_ptr<CellInput> m_input;
};

} // namespace velmora
