CREATE TRIGGER vmRecordFromDataInsert AFTER INSERT ON vmDataUpload FOR EACH ROW
CALL vmRecordNoteCell(NEW.DocID, NEW.DocVer, NEW.KeyDat, NEW.TerminalID, NEW.PsnEnt, NEW.ParamId,
                      NEW.Received)
