-- The history of one record.
CREATE INDEX vmAuditUploadRecord ON vmAuditUpload (DocID(64), DocVer(16), KeyDat(128))
