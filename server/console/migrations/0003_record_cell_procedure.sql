-- An uploaded record cell (a new one, or one sent again) keeps its record's list row: the
-- terminal that sent it last, the worker, and the flags of values outside their limits and of
-- approvals. Entry times come from the history rows; until those arrive, from the upload time.
CREATE PROCEDURE vmRecordNoteCell(docId BLOB, docVer BLOB, keyDat MEDIUMBLOB,
                                  terminalId VARCHAR(64), person BLOB, paramId BIGINT,
                                  received TIMESTAMP)
INSERT INTO vmRecord (RecordKey, DocKey, DocVerKey, DocID, DocVer, KeyDat, TerminalID, Worker,
                      FirstEntry, LastEntry, OutOfLimits, Approved)
VALUES (
  UNHEX(SHA2(CONCAT(LENGTH(docId), ':', docId, LENGTH(docVer), ':', docVer, IFNULL(keyDat, '')), 256)),
  UNHEX(SHA2(docId, 256)),
  UNHEX(SHA2(CONCAT(LENGTH(docId), ':', docId, docVer), 256)),
  docId, docVer, IFNULL(keyDat, ''), terminalId, LEFT(IFNULL(person, ''), 255), received, received,
  paramId IN (3, 4), paramId = 4)
ON DUPLICATE KEY UPDATE
  TerminalID = VALUES(TerminalID),
  Worker = IF(VALUES(Worker) <> '', VALUES(Worker), Worker),
  FirstEntry = IF(EntryFromAudit, FirstEntry, LEAST(FirstEntry, VALUES(FirstEntry))),
  LastEntry = IF(EntryFromAudit, LastEntry, GREATEST(LastEntry, VALUES(LastEntry))),
  OutOfLimits = OutOfLimits OR VALUES(OutOfLimits),
  Approved = Approved OR VALUES(Approved)
