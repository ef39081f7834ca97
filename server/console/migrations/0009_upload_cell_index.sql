-- The values of one cell of a document across its records (the process chart).
CREATE INDEX IF NOT EXISTS vmDataUploadCell ON vmDataUpload (DocID(64), DocVer(16), ScrnID(32), Address(32))
