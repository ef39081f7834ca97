#pragma once

#include "core/records/sqlitedatabase.h"

#include <QString>

#include <optional>
#include <vector>

namespace velmora {

class EntryModel;

// One stored value of a record as read back: the grid place it was written from and what the
// cell holds.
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

// The supervisor who approved a value outside its approval limits (both empty for any other
// write).
struct Approver {
    QString code;
    QString name;
};

// The local record table vmData: one row per document, version, record key, screen, cell
// address and history count. Every committed value is written at once and is on the disk when
// write() returns; read() returns a whole screen's stored values, for the entry document to
// place into its cells.
//
// Values are always bound, never spliced into SQL, so any text (quotes, semicolons, line feeds)
// is stored and read back exactly. The statements are prepared on first use and kept.
// The store must not outlive the database or the model it was made on.
class RecordStore
{
public:
    // The model gives the record key, the form's identifiers and the cells' values.
    RecordStore(SqliteDatabase &db, EntryModel &model);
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

    // Every stored value of the current record that has a place in the grid, in ascending count
    // per address, so that the highest count comes last (nothing when the key is empty). Throws
    // velmora::Error when the file is unreadable.
    std::vector<StoredCellValue> read();

private:
    SqliteStatement &statement(std::optional<SqliteStatement> &slot, const QString &sql);
    void addAuditRow(int row, int column, const QString &key, int paramId, const QString &param,
                     const Approver &approver);
    void upsert(int row, int column, const QString &key, int paramId, const QString &param);

    SqliteDatabase &m_db;
    EntryModel &m_model;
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
