-- Tables the terminal reads from the MySQL (MariaDB) server in server mode.
-- Texts are kept in cp932, the terminals' code page; clients that talk UTF-8 get them converted.

CREATE TABLE IF NOT EXISTS docgrp (
  GrpID      VARCHAR(64)  NOT NULL,
  GrpDesc    VARCHAR(255) NOT NULL DEFAULT '',
  DocID      VARCHAR(64)  NOT NULL,
  DocDesc    VARCHAR(255) NOT NULL DEFAULT '',
  DocVer     VARCHAR(16)  NOT NULL DEFAULT '',
  DocRelDate VARCHAR(32)  NOT NULL DEFAULT '',
  PRIMARY KEY (GrpID, DocID, DocVer)
) DEFAULT CHARSET=cp932;

CREATE TABLE IF NOT EXISTS dochdr (
  dhID  VARCHAR(64)  NOT NULL,
  dhSID VARCHAR(64)  NOT NULL,
  dhSDs VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (dhID, dhSID)
) DEFAULT CHARSET=cp932;

CREATE TABLE IF NOT EXISTS docdat (
  dcID   VARCHAR(64) NOT NULL,
  dcScrn VARCHAR(64) NOT NULL,
  dcRow  INT NOT NULL,
  dcCol  INT NOT NULL,
  PRIMARY KEY (dcID, dcScrn, dcRow, dcCol)
) DEFAULT CHARSET=cp932;

CREATE TABLE IF NOT EXISTS vmData (
  DocID    VARCHAR(64)  NOT NULL,
  DocVer   VARCHAR(16)  NOT NULL,
  KeyDat   VARCHAR(255) NOT NULL DEFAULT '',
  ScrnID   VARCHAR(64)  NOT NULL,
  Address  VARCHAR(64)  NOT NULL,
  Cnt      INT NOT NULL DEFAULT 0,
  RowNum   INT, ColNum INT, RowCtrl INT,
  CellType VARCHAR(8), Dsc TEXT, Dat TEXT, DataDef TEXT, DataFmt TEXT,
  ParamId  INT, Param TEXT, DateSent VARCHAR(16), TimeSent VARCHAR(16),
  StsSend1 VARCHAR(8), StsSend2 VARCHAR(8), DevID VARCHAR(64), PsnEnt VARCHAR(64),
  DateEnt  VARCHAR(16), TimeEnt VARCHAR(16), RsnCode VARCHAR(64),
  PRIMARY KEY (DocID, DocVer, KeyDat, ScrnID, Address, Cnt)
) DEFAULT CHARSET=cp932;

-- Tables of the example server scripts (server/vmdb). Field names in requests are checked
-- against these columns.

-- The parts master: read by parts_read.php.
CREATE TABLE IF NOT EXISTS parts (
  part_code  VARCHAR(32)  NOT NULL,
  part_name  VARCHAR(128) NOT NULL DEFAULT '',
  material   VARCHAR(64)  NOT NULL DEFAULT '',
  maker      VARCHAR(64)  NOT NULL DEFAULT '',
  drawing_no VARCHAR(32)  NOT NULL DEFAULT '',
  revision   VARCHAR(8)   NOT NULL DEFAULT '',
  unit       VARCHAR(8)   NOT NULL DEFAULT '',
  weight     VARCHAR(16)  NOT NULL DEFAULT '',
  length     VARCHAR(16)  NOT NULL DEFAULT '',
  width      VARCHAR(16)  NOT NULL DEFAULT '',
  height     VARCHAR(16)  NOT NULL DEFAULT '',
  color      VARCHAR(32)  NOT NULL DEFAULT '',
  finish     VARCHAR(32)  NOT NULL DEFAULT '',
  tolerance  VARCHAR(16)  NOT NULL DEFAULT '',
  spec_min   VARCHAR(16)  NOT NULL DEFAULT '',
  spec_max   VARCHAR(16)  NOT NULL DEFAULT '',
  location   VARCHAR(32)  NOT NULL DEFAULT '',
  supplier   VARCHAR(64)  NOT NULL DEFAULT '',
  lead_days  VARCHAR(8)   NOT NULL DEFAULT '',
  remarks    VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (part_code)
) DEFAULT CHARSET=utf8mb4;

-- Assembly records written back by the terminal: write.php, read.php, delete.php.
CREATE TABLE IF NOT EXISTS asmrec (
  part_code VARCHAR(32)  NOT NULL,
  lot_no    VARCHAR(32)  NOT NULL DEFAULT '',
  part_name VARCHAR(128) NOT NULL DEFAULT '',
  material  VARCHAR(64)  NOT NULL DEFAULT '',
  line_name VARCHAR(64)  NOT NULL DEFAULT '',
  qty       VARCHAR(16)  NOT NULL DEFAULT '',
  result    VARCHAR(16)  NOT NULL DEFAULT '',
  note      VARCHAR(255) NOT NULL DEFAULT '',
  updated   TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP ON UPDATE CURRENT_TIMESTAMP,
  PRIMARY KEY (part_code, lot_no)
) DEFAULT CHARSET=utf8mb4;

-- Entries of list cells, by list key: list.php.
CREATE TABLE IF NOT EXISTS listsrc (
  list_key VARCHAR(64)  NOT NULL,
  pos      INT          NOT NULL,
  item     VARCHAR(128) NOT NULL,
  PRIMARY KEY (list_key, pos)
) DEFAULT CHARSET=utf8mb4;

-- Employees who approve values outside their limits, with password_hash() values, and the
-- jobs each may approve: emplist.php, approve.php.
CREATE TABLE IF NOT EXISTS employees (
  emp_code      VARCHAR(16)  NOT NULL,
  emp_name      VARCHAR(64)  NOT NULL,
  password_hash VARCHAR(255) NOT NULL,
  PRIMARY KEY (emp_code)
) DEFAULT CHARSET=utf8mb4;

CREATE TABLE IF NOT EXISTS emp_jobs (
  emp_code VARCHAR(16) NOT NULL,
  job      VARCHAR(64) NOT NULL,
  PRIMARY KEY (emp_code, job)
) DEFAULT CHARSET=utf8mb4;
