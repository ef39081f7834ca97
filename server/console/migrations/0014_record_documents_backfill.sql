-- The documents of records uploaded before the console was installed.
INSERT IGNORE INTO vmRecordDocument (DocVerKey, DocID, DocVer)
SELECT DocVerKey, MIN(DocID), MIN(DocVer) FROM vmRecord GROUP BY DocVerKey
