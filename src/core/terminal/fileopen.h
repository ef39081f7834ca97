#pragma once

#include <QString>

namespace velmora {

class TvelmoraDBFrm;
struct TerminalConfig;

// Reads DatabaseInfo.Ini of the program at exeFile (by the standard search order) into `config`
// and, in server mode, rebuilds and connects the data module's MySQL connection and reopens its
// queries. Returns true; throws velmora::Error ("データベース情報ファイルがありません" when the
// file is missing, or the database's own error). `config` holds what was read even when the
// connection then fails.
bool File_Open(TvelmoraDBFrm &db, TerminalConfig &config, const QString &exeFile);
// Closes every query and the server connection.
bool File_Close(TvelmoraDBFrm &db);

} // namespace velmora
