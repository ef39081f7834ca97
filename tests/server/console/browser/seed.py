"""Records for the console's browser test: the demo tool writes them through the terminal's
record store into a vm.db, and they are stored in the console's upload tables row for row as
the upload script stores them (all values travel as hexadecimal literals)."""

import os
import sqlite3
import subprocess

RECORD_COLUMNS = ["DocID", "DocVer", "KeyDat", "ScrnID", "Address", "Cnt", "RowNum", "ColNum", "RowCtrl",
                  "CellType", "Dsc", "Dat", "DataDef", "DataFmt", "ParamId", "Param", "DevID", "PsnEnt",
                  "DateEnt", "TimeEnt", "RsnCode"]
AUDIT_COLUMNS = ["AuditID", "Seq", "DateAud", "TimeAud", "DocID", "DocVer", "KeyDat", "ScrnID", "Address",
                 "Cnt", "OldDat", "OldDataFmt", "NewDat", "NewDataFmt", "ParamId", "Param", "PsnEnt"]
NUMBERS = {"Cnt", "RowNum", "ColNum", "RowCtrl", "ParamId", "Seq"}


def load_env(path):
    env = {}
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            name, _, value = line.rstrip("\n").partition("=")
            env[name] = value
    return env


def literal(column, value):
    if value is None:
        return "NULL"
    if column in NUMBERS:
        return str(int(value or 0))
    return "X'" + str(value).encode("utf-8").hex() + "'"


def upload_sql(vm_db, terminal):
    db = sqlite3.connect(vm_db)
    statements = []
    for row in db.execute(f"select {','.join(RECORD_COLUMNS)} from vmData"):
        values = dict(zip(RECORD_COLUMNS, row))
        key = "\0".join(str(values[c]) for c in RECORD_COLUMNS[:6])
        statements.append(
            f"INSERT INTO vmDataUpload (TerminalID,RowKey,{','.join(RECORD_COLUMNS)}) VALUES ("
            f"'{terminal}',UNHEX(SHA2({literal('k', key)},256)),"
            + ",".join(literal(c, values[c]) for c in RECORD_COLUMNS) + ");")
    for row in db.execute(f"select {','.join(AUDIT_COLUMNS)} from vmAudit"):
        values = dict(zip(AUDIT_COLUMNS, row))
        statements.append(
            f"INSERT INTO vmAuditUpload (TerminalID,WriterID,{','.join(AUDIT_COLUMNS)}) VALUES ("
            f"'{terminal}','{terminal}'," + ",".join(literal(c, values[c]) for c in AUDIT_COLUMNS) + ");")
    db.close()
    return "\n".join(statements)


def seed_records(env, build, vm_db, count, terminal="T-01"):
    subprocess.run([os.path.join(build, "velmora-demo-records"), "--packages", env["VMDB_PACKAGE_DIR"],
                    "--db", vm_db, "--records", str(count), "--terminal", terminal],
                   check=True, capture_output=True)
    sql = "DELETE FROM vmDataUpload; DELETE FROM vmAuditUpload; DELETE FROM vmRecord;\n" + upload_sql(vm_db, terminal)
    subprocess.run(["mariadb", f"--socket={env['SOCKET']}", "-uroot", "--default-character-set=utf8mb4",
                    env["DATABASE"]], input=sql.encode(), check=True)
