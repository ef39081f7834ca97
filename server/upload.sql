-- Tables the upload script fills: the records and the history of writes that terminals send.
-- A repeated batch replaces its rows: records are keyed on the terminal and the record cell,
-- history rows on the terminal and their own ID.

CREATE TABLE IF NOT EXISTS vmDataUpload (
  TerminalID VARCHAR(64)  NOT NULL,
  DocID      VARCHAR(64)  NOT NULL,
  DocVer     VARCHAR(16)  NOT NULL,
  KeyDat     VARCHAR(255) NOT NULL DEFAULT '',
  ScrnID     VARCHAR(64)  NOT NULL,
  Address    VARCHAR(64)  NOT NULL,
  Cnt        INT NOT NULL DEFAULT 0,
  RowNum INT, ColNum INT, RowCtrl INT,
  CellType VARCHAR(8), Dsc TEXT, Dat TEXT, DataDef TEXT, DataFmt TEXT,
  ParamId INT, Param TEXT, DevID VARCHAR(64), PsnEnt VARCHAR(64),
  DateEnt VARCHAR(16), TimeEnt VARCHAR(16), RsnCode VARCHAR(64),
  Received TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (TerminalID, DocID, DocVer, KeyDat, ScrnID, Address, Cnt)
) DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS vmAuditUpload (
  TerminalID VARCHAR(64)  NOT NULL,
  AuditID    VARCHAR(64)  NOT NULL,
  Seq        BIGINT NOT NULL,
  DateAud    VARCHAR(16)  NOT NULL,
  TimeAud    VARCHAR(16)  NOT NULL,
  WriterID   VARCHAR(64)  NOT NULL,
  DocID      VARCHAR(64)  NOT NULL,
  DocVer     VARCHAR(16)  NOT NULL,
  KeyDat     VARCHAR(255) NOT NULL DEFAULT '',
  ScrnID     VARCHAR(64)  NOT NULL,
  Address    VARCHAR(64)  NOT NULL,
  Cnt        INT NOT NULL DEFAULT 0,
  OldDat TEXT, OldDataFmt TEXT, NewDat TEXT, NewDataFmt TEXT,
  ParamId INT, Param TEXT, PsnEnt VARCHAR(64),
  PRIMARY KEY (TerminalID, AuditID)
) DEFAULT CHARSET=utf8mb4;
