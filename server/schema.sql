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
