#include "core/records/recordcolumns.h"

#include <algorithm>

namespace velmora {
namespace {

const QString Bound = QStringLiteral(":");
const QString Empty = QStringLiteral("''");
const QString Unsent = QStringLiteral("'0'");

// A column of the record's identity or of its place on the screen: written once.
RecordColumn placed(const char *name, const char *declaration, bool numeric = false)
{
    return {QLatin1String(name), QLatin1String(declaration), Bound, true, true, numeric};
}

// A column a write sets each time, to a bound value or to `value`.
RecordColumn rewritten(const char *name, const char *declaration, bool numeric = false,
                       const QString &value = Bound)
{
    return {QLatin1String(name), QLatin1String(declaration), value, false, true, numeric};
}

// A column of the upload's state: reset by every write, never sent.
RecordColumn sendState(const char *name, const QString &value)
{
    return {QLatin1String(name), QStringLiteral("text"), value, false, false, false};
}

// A column of a history row; its value comes from `value`.
RecordColumn history(const char *name, const char *declaration, bool numeric = false,
                     const QString &value = Bound)
{
    return {QLatin1String(name), QLatin1String(declaration), value, true, true, numeric, 2};
}

// A history column of an approval, added by the fourth step; an empty value stores NULL.
RecordColumn approval(const char *name)
{
    return {QLatin1String(name),
            QStringLiteral("text"),
            QStringLiteral("nullif(:%1,'')").arg(QLatin1String(name)),
            true,
            true,
            false,
            4};
}

RecordTable makeRecordTable()
{
    return {
        QStringLiteral("vmData"),
        QStringLiteral("rowid"),
        QStringLiteral("DocID, DocVer, KeyDat, ScrnID, Address, Cnt"),
        {
            placed("DocID", "text not null"),
            placed("DocVer", "text not null"),
            placed("KeyDat", "text"),
            placed("ScrnID", "text not null"),
            placed("Address", "text not null"),
            placed("Cnt", "number", true),
            placed("RowNum", "number", true),
            placed("ColNum", "number", true),
            placed("RowCtrl", "number", true),
            placed("CellType", "text"),
            placed("Dsc", "text"),
            rewritten("Dat", "text"),
            rewritten("DataDef", "text"),
            rewritten("DataFmt", "text"),
            rewritten("ParamId", "number", true),
            rewritten("Param", "text"),
            sendState("DateSent", Empty),
            sendState("TimeSent", Empty),
            sendState("StsSend1", Unsent),
            sendState("StsSend2", Unsent),
            rewritten("DevID", "text", false, Empty),
            rewritten("PsnEnt", "text"),
            rewritten("DateEnt", "text", false, Empty),
            rewritten("TimeEnt", "text", false, Empty),
            rewritten("RsnCode", "text"),
        },
    };
}

// AuditID is unique beyond the file (a new vm.db starts Seq at 1 again), so the server keys the
// rows it receives on it. OldDat and OldDataFmt are NULL when the write created the row.
RecordTable makeAuditTable()
{
    const auto state = [](const char *name, const char *declaration) {
        return RecordColumn{
            QLatin1String(name), QLatin1String(declaration), QString(), true, false, false, 2};
    };
    return {
        QStringLiteral("vmAudit"),
        QStringLiteral("Seq"),
        QString(),
        {
            history("Seq", "integer primary key", true, QString()),
            history("AuditID", "text not null unique"),
            history("DateAud", "text not null"),
            history("TimeAud", "text not null"),
            history("TerminalID", "text not null"),
            history("DocID", "text not null"),
            history("DocVer", "text not null"),
            history("KeyDat", "text"),
            history("ScrnID", "text not null"),
            history("Address", "text not null"),
            history("Cnt", "number", true),
            history("OldDat", "text", false, QStringLiteral("old.Dat")),
            history("OldDataFmt", "text", false, QStringLiteral("old.DataFmt")),
            history("NewDat", "text"),
            history("NewDataFmt", "text"),
            history("ParamId", "number", true),
            history("Param", "text"),
            history("PsnEnt", "text"),
            state("DateSent", "text not null default ''"),
            state("TimeSent", "text not null default ''"),
            state("StsSend1", "text not null default '0'"),
            // Who approved a value outside its approval limits: NULL on every other row and on
            // the rows written before the step that added them.
            approval("ApproverCode"),
            approval("ApproverName"),
        },
    };
}

} // namespace

QString RecordTable::createSql(int version) const
{
    QStringList parts;
    for (const RecordColumn &c : columns) {
        if (c.since <= version)
            parts << c.name + u' ' + c.declaration;
    }
    if (!key.isEmpty())
        parts << QStringLiteral("primary key (%1)").arg(key);
    return QStringLiteral("create table %1 (%2);").arg(name, parts.join(QStringLiteral(", ")));
}

QString RecordTable::insertSql(const QString &from) const
{
    QStringList names;
    QStringList values;
    for (const RecordColumn &c : columns) {
        if (c.written.isEmpty())
            continue;
        names << c.name;
        values << (c.written == Bound ? QString(u':' + c.name) : c.written);
    }
    const QString head = QStringLiteral("insert into %1 (%2) ").arg(name, names.join(u','));
    if (from.isEmpty())
        return head + QStringLiteral("values (%1)").arg(values.join(u','));
    return head + QStringLiteral("select %1 %2").arg(values.join(u','), from);
}

QString RecordTable::rewriteSql() const
{
    QStringList sets;
    for (const RecordColumn &c : columns) {
        if (!c.keptOnRewrite && !c.written.isEmpty())
            sets << QStringLiteral("%1=excluded.%1").arg(c.name);
    }
    return QStringLiteral(" on conflict (%1) do update set %2").arg(key, sets.join(u','));
}

QStringList RecordTable::sentColumns() const
{
    QStringList names;
    for (const RecordColumn &c : columns) {
        if (c.sent)
            names << c.name;
    }
    return names;
}

const RecordColumn *RecordTable::column(const QString &columnName) const
{
    const auto it = std::find_if(columns.begin(), columns.end(),
                                 [&](const RecordColumn &c) { return c.name == columnName; });
    return it == columns.end() ? nullptr : &*it;
}

const RecordTable &recordTable()
{
    static const RecordTable table = makeRecordTable();
    return table;
}

const RecordTable &auditTable()
{
    static const RecordTable table = makeAuditTable();
    return table;
}

} // namespace velmora
