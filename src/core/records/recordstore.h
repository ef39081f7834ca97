#pragma once

#include "core/records/sqlitedatabase.h"

#include <QString>

#include <optional>

namespace velmora {

class EntryModel;
class ScreenPort;

// One stored row of a record as read() places it: the grid place it was written from and the
// cell's values.
struct StoredCellValue {
    int row = 0;
    int column = 0;
    int cnt = 0;
    QString data;
    QString dataDefault;
    QString dataFormatted;
    int cmdID = 0;
    QString cmd;
    QString devId;
    QString person;
    QString dateInputted;
    QString timeInputted;
    QString rc;
};

// The stored values of a vmData row whose select names RowNum, ColNum, Cnt, Dat, DataDef, DataFmt,
// ParamId, Param, DevID, PsnEnt, DateEnt, TimeEnt, RsnCode in that order from column `first`.
StoredCellValue storedCellValue(const SqliteStatement &select, int first = 0);

// Puts a stored row into the cell at its stored place and shows it through the port (none:
// only the model). A place outside the grid has nowhere to go and is skipped.
void placeStoredValue(EntryModel &model, ScreenPort *port, const StoredCellValue &stored);

// The supervisor who approved a value outside its approval limits (both empty for any other
// write).
struct Approver {
    QString code;
    QString name;
};

// The local record table vmData: one row per document, version, record key, screen, cell
// address and history count. Every committed value is written at once and is on the disk when
// write() returns; read() loads a whole screen back into the grid.
//
// Values are always bound, never spliced into SQL, so any text (quotes, semicolons, line feeds)
// is stored and read back exactly. The statements are prepared on first use and kept.
// The store must not outlive the database or the model it was made on.
class RecordStore
{
public:
    // The port shows values and moves the focus; null stores without showing.
    RecordStore(SqliteDatabase &db, EntryModel &model, ScreenPort *port);
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // The terminal ID written into every history row (the host name until set).
    void setTerminalId(const QString &id) { m_terminalId = id; }

    // Brings the file's tables to the current version (creates vmData unless it exists); every
    // error is ignored (a later write reports it).
    void createTable();
    // The version of the tables this program writes (PRAGMA user_version of the file).
    static int currentSchemaVersion();

    // True when at least one row matches. An empty address matches the whole record; a count
    // below 0 matches the address with any count.
    bool find(const QString &docId, const QString &docVer, const QString &key,
              const QString &screenId, const QString &address, int count);

    // Stores the cell's current value under the current record key (nothing when the key is
    // empty), together with a row of vmAudit that tells what changed and, for an approval, who
    // approved it: both or neither. Throws
    // velmora::Error naming the database file when the value could not be stored; the cell keeps
    // its value and the store stays usable.
    void write(int row, int column, int paramId, const QString &param,
               const Approver &approver = {});

    // Loads every row of the current record into the grid at its stored row and column and
    // shows it (nothing when the key is empty). Throws velmora::Error when the file is unreadable.
    void read();

    // Empties the input cells in memory (the database is untouched), then gives the focus to
    // the start cell and shows or hides the keypad.
    void clear();

private:
    SqliteStatement &statement(std::optional<SqliteStatement> &slot, const QString &sql);
    void addAuditRow(int row, int column, const QString &key, int paramId, const QString &param,
                     const Approver &approver);
    void upsert(int row, int column, const QString &key, int paramId, const QString &param);
    void focusStartCell();

    SqliteDatabase &m_db;
    EntryModel &m_model;
    ScreenPort *m_port;
    QString m_terminalId;
    std::optional<SqliteStatement> m_begin;
    std::optional<SqliteStatement> m_commit;
    std::optional<SqliteStatement> m_audit;
    std::optional<SqliteStatement> m_upsert;
    std::optional<SqliteStatement> m_findRecord;
    std::optional<SqliteStatement> m_findAddress;
    std::optional<SqliteStatement> m_findCount;
    std::optional<SqliteStatement> m_selectRecord;
};

} // namespace velmora
