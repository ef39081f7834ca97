-- The documents and versions that have records, for the filters' choices: a short list the
-- record list's refresh adds to, so offering it never scans the records.
CREATE TABLE IF NOT EXISTS vmRecordDocument (
  DocVerKey BINARY(32) NOT NULL PRIMARY KEY,
  DocID     BLOB NOT NULL,
  DocVer    BLOB NOT NULL
) DEFAULT CHARSET=utf8mb4
