-- Tables the upload script fills: the records and the history of writes that terminals send,
-- the terminals allowed to send, and the pictures their photo and note cells name.
--
-- Values are stored byte for byte: text columns are binary, so they compare exactly (letter
-- case and trailing blanks count) and keep bytes that are not UTF-8. A record cell is keyed on
-- its terminal and RowKey, the SHA-256 of its whole key (DocID, DocVer, KeyDat, ScrnID, Address,
-- Cnt), so a key of any length fits; the key columns themselves are stored beside it. History
-- rows are keyed on the terminal and their own ID. A repeated batch replaces its rows.
-- Running the file again on existing tables keeps their rows and adds the columns a later
-- version brought.

-- One row per terminal allowed to upload. UploadKey is the terminal's 32-byte secret; requests
-- are signed with it (HMAC-SHA256). A terminal that is missing or not enabled is refused.
CREATE TABLE IF NOT EXISTS vmTerminal (
  TerminalID VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL PRIMARY KEY,
  Name       VARCHAR(200) NOT NULL DEFAULT '',
  UploadKey  VARBINARY(64) NOT NULL,
  Enabled    TINYINT(1) NOT NULL DEFAULT 1,
  Created    TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) DEFAULT CHARSET=utf8mb4;

-- The time (terminal clock, milliseconds) of each terminal's last accepted upload: a signed
-- request is accepted once, and only when it is newer.
CREATE TABLE IF NOT EXISTS vmUploadSeen (
  TerminalID VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL PRIMARY KEY,
  LastTime   BIGINT NOT NULL
) DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS vmDataUpload (
  TerminalID VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  RowKey     BINARY(32) NOT NULL,
  DocID      BLOB NOT NULL,
  DocVer     BLOB NOT NULL,
  KeyDat     MEDIUMBLOB,
  ScrnID     BLOB NOT NULL,
  Address    BLOB NOT NULL,
  Cnt        BIGINT,
  RowNum BIGINT, ColNum BIGINT, RowCtrl BIGINT,
  CellType BLOB, Dsc MEDIUMBLOB, Dat MEDIUMBLOB, DataDef MEDIUMBLOB, DataFmt MEDIUMBLOB,
  ParamId BIGINT, Param MEDIUMBLOB, DevID BLOB, PsnEnt BLOB,
  DateEnt BLOB, TimeEnt BLOB, RsnCode BLOB,
  Received TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (TerminalID, RowKey)
) DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS vmAuditUpload (
  TerminalID VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  AuditID    VARBINARY(64) NOT NULL,
  Seq        BIGINT NOT NULL,
  DateAud    BLOB NOT NULL,
  TimeAud    BLOB NOT NULL,
  WriterID   BLOB NOT NULL,
  DocID      BLOB NOT NULL,
  DocVer     BLOB NOT NULL,
  KeyDat     MEDIUMBLOB,
  ScrnID     BLOB NOT NULL,
  Address    BLOB NOT NULL,
  Cnt        BIGINT,
  OldDat MEDIUMBLOB, OldDataFmt MEDIUMBLOB, NewDat MEDIUMBLOB, NewDataFmt MEDIUMBLOB,
  ParamId BIGINT, Param MEDIUMBLOB, PsnEnt BLOB,
  ApproverCode BLOB, ApproverName BLOB,
  PRIMARY KEY (TerminalID, AuditID)
) DEFAULT CHARSET=utf8mb4;

-- Who approved a value outside its approval limits (NULL on other rows and on older rows).
ALTER TABLE vmAuditUpload
  ADD COLUMN IF NOT EXISTS ApproverCode BLOB AFTER PsnEnt,
  ADD COLUMN IF NOT EXISTS ApproverName BLOB AFTER ApproverCode;

-- Every picture received, once per content: the file is <VMDB_PICTURE_DIR>/<first two hex
-- characters>/<Sha256>, outside the web root.
CREATE TABLE IF NOT EXISTS vmPictureUpload (
  Sha256     CHAR(64) CHARACTER SET ascii NOT NULL PRIMARY KEY,
  Bytes      BIGINT NOT NULL,
  TerminalID VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  Received   TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP
) DEFAULT CHARSET=utf8mb4;

-- The picture of each uploaded record cell that names a photo or note (ParamId 7): keyed like
-- its vmDataUpload row, replaced with it. A record whose picture file was missing on the
-- terminal has no row here.
CREATE TABLE IF NOT EXISTS vmPictureRef (
  TerminalID VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  RowKey     BINARY(32) NOT NULL,
  Sha256     CHAR(64) CHARACTER SET ascii NOT NULL,
  PRIMARY KEY (TerminalID, RowKey),
  KEY vmPictureRefSha (Sha256)
) DEFAULT CHARSET=utf8mb4;
