CREATE TRIGGER vmRecordFromAuditUpdate AFTER UPDATE ON vmAuditUpload FOR EACH ROW
CALL vmRecordNoteWrite(NEW.DocID, NEW.DocVer, NEW.KeyDat, NEW.TerminalID, NEW.DateAud, NEW.TimeAud,
                       NEW.OldDat, NEW.NewDat)
