-- Who approved a value outside its approval limits, as the upload tables of this version have it
-- (upload.sql adds the same columns when it is run again; whichever runs first adds them).
ALTER TABLE vmAuditUpload
  ADD COLUMN IF NOT EXISTS ApproverCode BLOB AFTER PsnEnt,
  ADD COLUMN IF NOT EXISTS ApproverName BLOB AFTER ApproverCode
