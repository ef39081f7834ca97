-- When each history row arrived (or was sent again with a change), so the record list takes in
-- only what is new. The upload script names its columns, so it is not affected; adding the
-- column changes no row and is instant.
ALTER TABLE vmAuditUpload ADD COLUMN IF NOT EXISTS
  Received TIMESTAMP(3) NOT NULL DEFAULT CURRENT_TIMESTAMP(3) ON UPDATE CURRENT_TIMESTAMP(3)
