-- The console's users: a password hash (password_hash), one role, and the count of failed
-- sign-ins since the last good one with the time a lock-out ends.
CREATE TABLE IF NOT EXISTS vmConsoleUser (
  UserID        INT NOT NULL AUTO_INCREMENT PRIMARY KEY,
  Login         VARCHAR(64) CHARACTER SET utf8mb4 COLLATE utf8mb4_bin NOT NULL,
  Name          VARCHAR(200) NOT NULL DEFAULT '',
  PasswordHash  VARCHAR(255) CHARACTER SET ascii NOT NULL,
  Role          ENUM('viewer', 'supervisor', 'administrator') NOT NULL,
  Enabled       TINYINT(1) NOT NULL DEFAULT 1,
  FailedSignIns INT NOT NULL DEFAULT 0,
  LockedUntil   DATETIME NULL,
  Created       TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP,
  UNIQUE KEY vmConsoleUserLogin (Login)
) DEFAULT CHARSET=utf8mb4;
