#pragma once

#include "core/records/recordstore.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

#include <vector>

namespace velmora {

// One stored cell of a record: its screen and address, what the terminal stored, and the kind
// of entry (ParamId / Param).
struct RecordCell {
    QString screen;
    QString address;
    QString cellType;
    StoredCellValue value;
};

// A record as the terminal stored it: document, version, record key and every cell of every
// screen, in the order the terminal reads them back (screen, address, ascending count).
struct RecordValues {
    QString docId;
    QString docVer;
    QString key;
    std::vector<RecordCell> cells;
    // Photo and note pictures by photo ID: the file that holds each one.
    QMap<QString, QString> pictures;

    // The screens that hold values, in the order they first occur.
    QStringList screens() const;
};

// A record from JSON: {"DocID", "DocVer", "KeyDat", "rows": [{"ScrnID", "Address", "Cnt",
// "RowNum", "ColNum", "CellType", "Dat", "DataDef", "DataFmt", "ParamId", "Param", "PsnEnt",
// "RsnCode"}...], "pictures": {"PHOTOID": "FILE"}}, the columns of the record tables (numbers may
// be written as numeric texts). Throws velmora::Error naming `source` and the field at fault.
RecordValues readRecordJson(const QByteArray &json, const QString &source);

// A record from a terminal's vm.db (read, never written). Throws velmora::Error when the file
// cannot be read or holds no row of the record.
RecordValues readRecordDatabase(const QString &dbPath, const QString &docId, const QString &docVer,
                                const QString &key);

} // namespace velmora
