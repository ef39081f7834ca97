-- Records uploaded before the console was installed get their list rows too.
INSERT INTO vmRecord (RecordKey, DocKey, DocVerKey, DocID, DocVer, KeyDat, TerminalID, Worker,
                      FirstEntry, LastEntry, OutOfLimits, Approved)
SELECT UNHEX(SHA2(CONCAT(LENGTH(DocID), ':', DocID, LENGTH(DocVer), ':', DocVer, IFNULL(KeyDat, '')), 256)),
       UNHEX(SHA2(DocID, 256)), UNHEX(SHA2(CONCAT(LENGTH(DocID), ':', DocID, DocVer), 256)),
       DocID, DocVer, IFNULL(KeyDat, ''), MAX(TerminalID), LEFT(MAX(IFNULL(PsnEnt, '')), 255),
       MIN(Received), MAX(Received), MAX(ParamId IN (3, 4)), MAX(ParamId = 4)
FROM vmDataUpload GROUP BY DocID, DocVer, KeyDat
ON DUPLICATE KEY UPDATE RecordID = RecordID
