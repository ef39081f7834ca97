#include "core/records/recordstore.h"

#include "core/model/entrymodel.h"
#include "core/model/screenport.h"
#include "core/model/setdatabyattrtype.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace velmora {
namespace {

const QString CreateTableSql = QStringLiteral(
    "create table vmData (DocID text not null, DocVer text not null, KeyDat text, ScrnID text "
    "not null, Address text not null, "
    "Cnt number, RowNum number, ColNum number, RowCtrl number, CellType text, Dsc text, Dat "
    "text, DataDef text, DataFmt text, "
    "ParamId number, Param text, DateSent text, TimeSent text, StsSend1 text, StsSend2 text, "
    "DevID text, PsnEnt text, DateEnt text, TimeEnt text, RsnCode text,"
    " primary key (DocID, DocVer, KeyDat, ScrnID, Address, Cnt));");

// One statement stores a cell: a new row gets every column, an existing row of the same count
// gets the value columns and keeps its place, type and description. The sending columns are
// reset either way, so a changed value always reads as not yet sent.
const QString UpsertSql = QStringLiteral(
    "insert into vmData (DocID,DocVer,KeyDat,ScrnID,Address,Cnt,RowNum,ColNum,RowCtrl,CellType,"
    "Dsc,Dat,DataDef,DataFmt,ParamID,Param,DateSent,TimeSent,StsSend1,StsSend2,DevID,PsnEnt,"
    "DateEnt,TimeEnt,RsnCode) "
    "values (?1,?2,?3,?4,?5,?6,?7,?8,?9,?10,?11,?12,?13,?14,?15,?16,'','','0','0','',?17,'','',"
    "?18) "
    "on conflict (DocID,DocVer,KeyDat,ScrnID,Address,Cnt) do update set "
    "Dat=excluded.Dat,DataDef=excluded.DataDef,DataFmt=excluded.DataFmt,"
    "ParamId=excluded.ParamId,Param=excluded.Param,DateSent='',TimeSent='',StsSend1='0',"
    "StsSend2='0',DevID='',PsnEnt=excluded.PsnEnt,DateEnt='',TimeEnt='',"
    "RsnCode=excluded.RsnCode;");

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

// The cells that clear() empties: those whose type is one of these letters. A longer type text
// is no letter of the list, even where it stands inside it.
bool clearedWithRecord(const QString &cellType)
{
    static const QString letters = QStringLiteral("BNCDTKLXAGJEM");
    return cellType.size() == 1 && letters.contains(cellType);
}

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

} // namespace

struct RecordStore::LoadedRow {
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

RecordStore::RecordStore(SqliteDatabase &db, EntryModel &model, ScreenPort *port)
    : m_db(db), m_model(model), m_port(port)
{}

RecordStore::~RecordStore() = default;

SqliteStatement &RecordStore::statement(std::optional<SqliteStatement> &slot, const QString &sql)
{
    if (!slot)
        slot.emplace(m_db.prepare(sql));
    return *slot;
}

namespace {

// The local database keeps the version of its tables in PRAGMA user_version. Files written
// before versions were kept read 0, with or without vmData. Each step brings a file from the
// version before it to its own; a later version adds its step here (an added column, a table)
// and existing rows stay as they are.
struct SchemaStep {
    int version;
    void (*apply)(SqliteDatabase &db);
};

bool tableExists(SqliteDatabase &db, const QString &name)
{
    SqliteStatement select =
        db.prepare(QStringLiteral("select 1 from sqlite_master where type='table' and name=?1"));
    select.bind(1, name);
    return select.step();
}

void createRecordTable(SqliteDatabase &db)
{
    if (!tableExists(db, QStringLiteral("vmData")))
        db.exec(CreateTableSql);
}

const SchemaStep kSchemaSteps[] = {
    {1, &createRecordTable},
};

int schemaVersion(SqliteDatabase &db)
{
    SqliteStatement select = db.prepare(QStringLiteral("PRAGMA user_version"));
    return select.step() ? static_cast<int>(select.integer(0)) : 0;
}

} // namespace

int RecordStore::currentSchemaVersion()
{
    return std::size(kSchemaSteps) == 0 ? 0 : kSchemaSteps[std::size(kSchemaSteps) - 1].version;
}

void RecordStore::createTable()
{
    try {
        const int found = schemaVersion(m_db);
        for (const SchemaStep &step : kSchemaSteps) {
            if (step.version <= found)
                continue;
            // One transaction a step: a file is at one version or the next, never between.
            m_db.exec(QStringLiteral("begin immediate"));
            step.apply(m_db);
            m_db.exec(QStringLiteral("PRAGMA user_version = %1").arg(step.version));
            m_db.exec(QStringLiteral("commit"));
        }
    } catch (const Error &) {
        // A file that cannot be written (read-only, full) is still read; the first write
        // reports the fault to the worker. A file of a later version is left as it is.
        m_db.rollbackIfOpen();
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

void RecordStore::write(int row, int column, int paramId, const QString &param)
{
    const QString key = m_model.askKeyValue();
    if (key.isEmpty())
        return;
    const TCellAttr &cell = m_model.grid().cell(row, column);
    const EntryFormState &form = m_model.state();
    try {
        SqliteStatement &upsert = statement(m_upsert, UpsertSql);
        const SqliteStatement::Use use(upsert);
        upsert.bind(1, form.DocID);
        upsert.bind(2, form.DocVer);
        upsert.bind(3, key);
        upsert.bind(4, form.ScrnID);
        upsert.bind(5, cell.Address);
        upsert.bind(6, qint64{cell.Cnt});
        upsert.bind(7, qint64{row});
        upsert.bind(8, qint64{column});
        upsert.bind(9, qint64{cell.RowCtrl});
        upsert.bind(10, cell.CellType);
        upsert.bind(11, cell.Desc);
        upsert.bind(12, cell.Data);
        upsert.bind(13, cell.DataDefault);
        upsert.bind(14, cell.DataFormatted);
        upsert.bind(15, qint64{paramId});
        upsert.bind(16, param);
        upsert.bind(17, cell.Person);
        upsert.bind(18, cell.RC);
        upsert.run();
    } catch (const SqliteError &error) {
        m_db.rollbackIfOpen();
        throwStoreFailure(m_db, error, QStringLiteral("に値を保存できません"));
    }
}

std::optional<RecordStore::LoadedRow> RecordStore::loadedRow(const SqliteStatement &select) const
{
    LoadedRow loaded;
    loaded.row = storedInt(select, 0);
    loaded.column = storedInt(select, 1);
    // A row from elsewhere may name a place outside the grid; it has nowhere to go.
    if (!CellGrid::inBounds(loaded.row, loaded.column))
        return std::nullopt;
    loaded.cnt = storedInt(select, 2);
    loaded.data = select.text(3);
    loaded.dataDefault = select.text(4);
    loaded.dataFormatted = select.text(5);
    loaded.cmdID = storedInt(select, 6);
    loaded.cmd = select.text(7);
    loaded.devId = select.text(8);
    loaded.person = select.text(9);
    loaded.dateInputted = select.text(10);
    loaded.timeInputted = select.text(11);
    loaded.rc = select.text(12);
    return loaded;
}

void RecordStore::read()
{
    const QString key = m_model.askKeyValue();
    if (key.isEmpty())
        return;
    const EntryFormState &form = m_model.state();
    std::vector<LoadedRow> rows;
    try {
        SqliteStatement &select = statement(m_selectRecord, SelectRecordSql);
        const SqliteStatement::Use use(select);
        select.bind(1, form.DocID);
        select.bind(2, form.DocVer);
        select.bind(3, key);
        select.bind(4, form.ScrnID);
        while (select.step()) {
            if (auto loaded = loadedRow(select))
                rows.push_back(std::move(*loaded));
        }
    } catch (const SqliteError &error) {
        throwStoreFailure(m_db, error, QStringLiteral("から記録を読み込めません"));
    }
    // Placed after the select has ended: showing a value must not run inside an open read.
    for (const LoadedRow &loaded : rows)
        place(loaded);
}

void RecordStore::place(const LoadedRow &loaded)
{
    TCellAttr &cell = m_model.grid().cell(loaded.row, loaded.column);
    cell.Cnt = loaded.cnt;
    cell.Data = loaded.data;
    cell.DataDefault = loaded.dataDefault;
    cell.DataFormatted = loaded.dataFormatted;
    cell.cmdID = loaded.cmdID;
    cell.cmd = loaded.cmd;
    cell.DevID = loaded.devId;
    cell.Person = loaded.person;
    cell.DateInputted = loaded.dateInputted;
    cell.TimeInputted = loaded.timeInputted;
    cell.RC = loaded.rc;
    SetDataByAttrType(m_model, m_port, loaded.row, loaded.column, cell.Data, cell.DataFormatted);
}

void RecordStore::clear()
{
    m_model.grid().forEachCell([this](TCellAttr &cell) {
        if (!clearedWithRecord(cell.CellType))
            return;
        cell.Cnt = 0;
        cell.DevID.clear();
        cell.Person.clear();
        cell.DateInputted.clear();
        cell.TimeInputted.clear();
        cell.RC.clear();
        SetDataByAttrType(m_model, m_port, cell.Row, cell.Column, QString(), QString());
    });
    focusStartCell();
}

void RecordStore::focusStartCell()
{
    // After clearing, the start cell takes the focus whatever its kind.
    const TCellAttr *start = m_model.startCell();
    if (!start || !m_port)
        return;
    m_port->focusCell(start->Row, start->Column);
    m_port->showKeyPad(m_model.state().keyPadWanted());
}

} // namespace velmora
