#pragma once

#include <QString>
#include <QVariant>

namespace velmora {

class TvelmoraDBFrm;

// Reads DatabaseInfo.Ini from the executable's folder into the data module's configuration and,
// in server mode, rebuilds and connects the MySQL connection and reopens its queries. Returns
// true; throws velmora::Error ("データベース情報ファイルがありません" when the file is missing,
// or the database's own error).
bool File_Open(TvelmoraDBFrm &db, const QString &exeFile);
// Closes every query and the server connection.
bool File_Close(TvelmoraDBFrm &db);

// Conversions of possibly-null database or definition values.
// A null value gives the empty text; anything else its text form.
QString NullToSp(const QVariant &value);
// Null, or a text that is empty after trimming spaces, gives 0; anything else must be an integer
// or velmora::Error is thrown.
int NullToZero(const QVariant &value);
// The same rule for a real number ("." is the decimal point).
double NullToExtended(const QVariant &value);

} // namespace velmora
