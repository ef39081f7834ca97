-- The history rows received since a time (the record list's refresh).
CREATE INDEX IF NOT EXISTS vmAuditUploadReceived ON vmAuditUpload (Received)
