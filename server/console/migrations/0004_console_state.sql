-- Small facts the console keeps: how far the record list has taken in the upload tables.
CREATE TABLE IF NOT EXISTS vmConsoleState (
  Name  VARCHAR(64) CHARACTER SET ascii NOT NULL PRIMARY KEY,
  Value DATETIME(3) NOT NULL
) DEFAULT CHARSET=utf8mb4
