#include "core/records/recordstore.h"

#include "core/model/entrymodel.h"
#include "core/records/recordcolumns.h"
#include "core/records/recordschema.h"
#include "core/records/writegate.h"

#include <QDateTime>
#include <QSysInfo>
#include <QUuid>

#include <algorithm>
#include <limits>
#include <vector>

namespace velmora {
namespace {

// One statement stores a cell: a new row gets every column, an existing row of the same count
// gets the value columns and keeps its place, type and description. The sending columns are
// reset either way, so a changed value always reads as not yet sent.
const QString &upsertSql()
{
    static const QString sql = recordTable().insertSql() + recordTable().rewriteSql() + u';';
    return sql;
}

// One row of the history for every write that creates the row or changes its value, its shown
// text or its parameters, with what the row held before (NULL when the write creates it). A
// cell left again with the value it has (an empty cell passed through, a switch while a cell
// has the focus) is written but says nothing new. Runs before the upsert, in the same
// transaction. Both texts are made once: every write asks for them.
const QString &auditSql()
{
    static const QString sql =
        auditTable().insertSql(QStringLiteral(
            "from (select 1) left join vmData old on old.DocID=:DocID and "
            "old.DocVer=:DocVer and old.KeyDat=:KeyDat and old.ScrnID=:ScrnID and "
            "old.Address=:Address and old.Cnt=:Cnt where old.DocID is null or old.Dat is "
            "not :NewDat or old.DataFmt is not :NewDataFmt or old.ParamId is not :ParamId or "
            "old.Param is not :Param")) +
        u';';
    return sql;
}

const QString FindRecordSql = QStringLiteral(
    "select 1 from vmData where (DocID=?1)and(DocVer=?2)and(KeyDat=?3)and(ScrnID=?4) limit 1;");
const QString FindAddressSql =
    QStringLiteral("select 1 from vmData where (DocID=?1)and(DocVer=?2)and(KeyDat=?3)"
                   "and(ScrnID=?4)and(Address=?5) limit 1;");
const QString FindCountSql =
    QStringLiteral("select 1 from vmData where (DocID=?1)and(DocVer=?2)and(KeyDat=?3)"
                   "and(ScrnID=?4)and(Address=?5)and(Cnt=?6) limit 1;");

// Rows of one address come in ascending count, so the highest count is placed last and stays.
const QString SelectRecordSql = QStringLiteral(
    "select RowNum,ColNum,Cnt,Dat,DataDef,DataFmt,ParamId,Param,DevID,PsnEnt,DateEnt,TimeEnt,"
    "RsnCode from vmData where (DocID=?1 and DocVer=?2 and KeyDat=?3 and ScrnID=?4) "
    "order by ScrnID,Address,Cnt asc;");

// A stored number as a grid index or count; null, empty and non-numeric texts read as 0.
int storedInt(const SqliteStatement &select, int column)
{
    const qint64 value = select.integer(column);
    return static_cast<int>(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                               std::numeric_limits<int>::max()));
}

[[noreturn]] void throwStoreFailure(const SqliteDatabase &db, const SqliteError &error,
                                    const QString &what)
{
    throw Error(QStringLiteral("データベース %1 %2（%3）。\n\n%4")
                    .arg(db.path(), what, error.reason(), error.detail()));
}

// The columns that name a cell of a record, called alike in both tables.
void bindStoredCell(SqliteStatement &statement, const EntryFormState &form, const QString &key,
                    const TCellAttr &cell)
{
    statement.bind(":DocID", form.DocID);
    statement.bind(":DocVer", form.DocVer);
    statement.bind(":KeyDat", key);
    statement.bind(":ScrnID", form.ScrnID);
    statement.bind(":Address", cell.Address);
    statement.bind(":Cnt", qint64{cell.Cnt});
}

} // namespace

StoredCellValue storedCellValue(const SqliteStatement &select, int first)
{
    StoredCellValue loaded;
    loaded.row = storedInt(select, first);
    loaded.column = storedInt(select, first + 1);
    loaded.cnt = storedInt(select, first + 2);
    loaded.data = select.text(first + 3);
    loaded.dataDefault = select.text(first + 4);
    loaded.dataFormatted = select.text(first + 5);
    loaded.cmdID = storedInt(select, first + 6);
    loaded.cmd = select.text(first + 7);
    loaded.devId = select.text(first + 8);
    loaded.person = select.text(first + 9);
    loaded.dateInputted = select.text(first + 10);
    loaded.timeInputted = select.text(first + 11);
    loaded.rc = select.text(first + 12);
    return loaded;
}

RecordStore::RecordStore(SqliteDatabase &db, EntryModel &model)
    : m_db(db), m_model(model), m_terminalId(QSysInfo::machineHostName())
{}

RecordStore::~RecordStore() = default;

SqliteStatement &RecordStore::statement(std::optional<SqliteStatement> &slot, const QString &sql)
{
    if (!slot)
        slot.emplace(m_db.prepare(sql));
    return *slot;
}

int RecordStore::currentSchemaVersion()
{
    return RecordSchema::currentVersion();
}

void RecordStore::createTable()
{
    try {
        RecordSchema::upgrade(m_db);
    } catch (const Error &) {
        // A file that cannot be written (read-only, full) is still read; the first write
        // reports the fault to the worker. A file of a later version is left as it is.
    }
}

bool RecordStore::find(const QString &docId, const QString &docVer, const QString &key,
                       const QString &screenId, const QString &address, int count)
{
    SqliteStatement &select = address.isEmpty()
                                  ? statement(m_findRecord, FindRecordSql)
                                  : (count < 0 ? statement(m_findAddress, FindAddressSql)
                                               : statement(m_findCount, FindCountSql));
    const SqliteStatement::Use use(select);
    select.bind(1, docId);
    select.bind(2, docVer);
    select.bind(3, key);
    select.bind(4, screenId);
    if (!address.isEmpty())
        select.bind(5, address);
    if (!address.isEmpty() && count >= 0)
        select.bind(6, qint64{count});
    return select.step();
}

void RecordStore::write(int row, int column, int paramId, const QString &param,
                        const Approver &approver)
{
    const QString key = m_model.askKeyValue();
    if (key.isEmpty())
        return;
    // Announced to the uploader of this program, which gives way: its steps end and wait.
    const WriteGate::Commit turn(WriteGate::program());
    try {
        // The value and its history row are committed together or not at all; the commit is
        // the one flush to the disk a write costs.
        statement(m_begin, QStringLiteral("begin immediate")).run();
        addAuditRow(row, column, key, paramId, param, approver);
        upsert(row, column, key, paramId, param);
        statement(m_commit, QStringLiteral("commit")).run();
    } catch (const SqliteError &error) {
        m_db.rollbackIfOpen();
        throwStoreFailure(m_db, error, QStringLiteral("に値を保存できません"));
    }
}

void RecordStore::addAuditRow(int row, int column, const QString &key, int paramId,
                              const QString &param, const Approver &approver)
{
    const TCellAttr &cell = m_model.grid().at(row, column);
    const EntryFormState &form = m_model.state();
    const QDateTime now = QDateTime::currentDateTime();
    SqliteStatement &insert = statement(m_audit, auditSql());
    const SqliteStatement::Use use(insert);
    insert.bind(":AuditID", QUuid::createUuid().toString(QUuid::WithoutBraces));
    insert.bind(":DateAud", now.toString(QStringLiteral("yyyy-MM-dd")));
    insert.bind(":TimeAud", now.toString(QStringLiteral("HH:mm:ss.zzz")));
    insert.bind(":TerminalID", m_terminalId);
    bindStoredCell(insert, form, key, cell);
    insert.bind(":NewDat", cell.Data);
    insert.bind(":NewDataFmt", cell.DataFormatted);
    insert.bind(":ParamId", qint64{paramId});
    insert.bind(":Param", param);
    insert.bind(":PsnEnt", cell.Person);
    insert.bind(":ApproverCode", approver.code);
    insert.bind(":ApproverName", approver.name);
    insert.run();
}

void RecordStore::upsert(int row, int column, const QString &key, int paramId, const QString &param)
{
    const TCellAttr &cell = m_model.grid().at(row, column);
    const EntryFormState &form = m_model.state();
    SqliteStatement &upsert = statement(m_upsert, upsertSql());
    const SqliteStatement::Use use(upsert);
    bindStoredCell(upsert, form, key, cell);
    upsert.bind(":RowNum", qint64{row});
    upsert.bind(":ColNum", qint64{column});
    upsert.bind(":RowCtrl", qint64{cell.RowCtrl});
    upsert.bind(":CellType", cell.CellType);
    upsert.bind(":Dsc", cell.Desc);
    upsert.bind(":Dat", cell.Data);
    upsert.bind(":DataDef", cell.DataDefault);
    upsert.bind(":DataFmt", cell.DataFormatted);
    upsert.bind(":ParamId", qint64{paramId});
    upsert.bind(":Param", param);
    upsert.bind(":PsnEnt", cell.Person);
    upsert.bind(":RsnCode", cell.RC);
    upsert.run();
}

std::vector<StoredCellValue> RecordStore::read()
{
    const QString key = m_model.askKeyValue();
    if (key.isEmpty())
        return {};
    const EntryFormState &form = m_model.state();
    std::vector<StoredCellValue> rows;
    try {
        SqliteStatement &select = statement(m_selectRecord, SelectRecordSql);
        const SqliteStatement::Use use(select);
        select.bind(1, form.DocID);
        select.bind(2, form.DocVer);
        select.bind(3, key);
        select.bind(4, form.ScrnID);
        while (select.step()) {
            StoredCellValue loaded = storedCellValue(select);
            // A row from elsewhere may name a place outside the grid; it has nowhere to go.
            if (CellGrid::inBounds(loaded.row, loaded.column))
                rows.push_back(std::move(loaded));
        }
    } catch (const SqliteError &error) {
        throwStoreFailure(m_db, error, QStringLiteral("から記録を読み込めません"));
    }
    return rows;
}

} // namespace velmora
