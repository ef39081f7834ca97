-- An uploaded history row gives its record the terminal's own time of the write (first and
-- last entry) and marks a value that was changed after it had been entered. A time the terminal
-- wrote in another form is left out rather than failing the upload.
CREATE PROCEDURE vmRecordNoteWrite(docId BLOB, docVer BLOB, keyDat MEDIUMBLOB,
                                   terminalId VARCHAR(64), dateAud BLOB, timeAud BLOB,
                                   oldDat MEDIUMBLOB, newDat MEDIUMBLOB)
BEGIN
  DECLARE written DATETIME(3) DEFAULT NULL;
  BEGIN
    DECLARE CONTINUE HANDLER FOR SQLEXCEPTION, SQLWARNING SET written = NULL;
    IF CONCAT(dateAud, ' ', timeAud)
         REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(\\.[0-9]{1,6})?$' THEN
      SET written = CAST(CONVERT(CONCAT(dateAud, ' ', timeAud) USING ascii) AS DATETIME(3));
    END IF;
  END;
  INSERT INTO vmRecord (RecordKey, DocKey, DocVerKey, DocID, DocVer, KeyDat, TerminalID,
                        FirstEntry, LastEntry, EntryFromAudit, Changed)
  VALUES (
    UNHEX(SHA2(CONCAT(LENGTH(docId), ':', docId, LENGTH(docVer), ':', docVer, IFNULL(keyDat, '')), 256)),
    UNHEX(SHA2(docId, 256)),
    UNHEX(SHA2(CONCAT(LENGTH(docId), ':', docId, docVer), 256)),
    docId, docVer, IFNULL(keyDat, ''), terminalId,
    IFNULL(written, NOW(3)), IFNULL(written, NOW(3)), written IS NOT NULL,
    IFNULL(oldDat, '') <> '' AND oldDat <> IFNULL(newDat, ''))
  ON DUPLICATE KEY UPDATE
    FirstEntry = IF(VALUES(EntryFromAudit),
                    IF(EntryFromAudit, LEAST(FirstEntry, VALUES(FirstEntry)), VALUES(FirstEntry)),
                    FirstEntry),
    LastEntry = IF(VALUES(EntryFromAudit),
                   IF(EntryFromAudit, GREATEST(LastEntry, VALUES(LastEntry)), VALUES(LastEntry)),
                   LastEntry),
    EntryFromAudit = EntryFromAudit OR VALUES(EntryFromAudit),
    Changed = Changed OR VALUES(Changed);
END
