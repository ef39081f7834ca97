-- The record cells received since a time (the record list's refresh).
CREATE INDEX IF NOT EXISTS vmDataUploadReceived ON vmDataUpload (Received)
