-- One row per record (document, version and record key) for the record list, kept up to date
-- by the console (RecordRefresh) from what is uploaded. Document, version and key
-- are stored byte for byte as uploaded; the hashes index them whatever their length.
CREATE TABLE IF NOT EXISTS vmRecord (
  RecordID     BIGINT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  RecordKey    BINARY(32) NOT NULL,
  DocKey       BINARY(32) NOT NULL,
  DocVerKey    BINARY(32) NOT NULL,
  DocID        BLOB NOT NULL,
  DocVer       BLOB NOT NULL,
  KeyDat       MEDIUMBLOB NOT NULL,
  TerminalID   VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin NOT NULL,
  Worker       VARBINARY(255) NOT NULL DEFAULT '',
  FirstEntry   DATETIME(3) NOT NULL,
  LastEntry    DATETIME(3) NOT NULL,
  EntryFromAudit TINYINT(1) NOT NULL DEFAULT 0,
  OutOfLimits  TINYINT(1) NOT NULL DEFAULT 0,
  Approved     TINYINT(1) NOT NULL DEFAULT 0,
  Changed      TINYINT(1) NOT NULL DEFAULT 0,
  UNIQUE KEY vmRecordKey (RecordKey),
  KEY vmRecordLast (LastEntry, RecordID),
  KEY vmRecordDoc (DocKey, LastEntry, RecordID),
  KEY vmRecordDocVer (DocVerKey, LastEntry, RecordID),
  KEY vmRecordTerminal (TerminalID, LastEntry, RecordID),
  KEY vmRecordWorker (Worker, LastEntry, RecordID)
) DEFAULT CHARSET=utf8mb4;
