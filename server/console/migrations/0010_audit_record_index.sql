-- The history of one record.
CREATE INDEX IF NOT EXISTS vmAuditUploadRecord ON vmAuditUpload (DocID(64), DocVer(16), KeyDat(128))
