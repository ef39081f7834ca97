-- The cells of one record (its sheet).
CREATE INDEX IF NOT EXISTS vmDataUploadRecord ON vmDataUpload (DocID(64), DocVer(16), KeyDat(128))
