<?php

declare(strict_types=1);

namespace Velmora\Console\Repository;

use Velmora\Console\Security\Role;

// The console's users (vmConsoleUser).
final class UserRepository
{
    public const MAX_FAILURES = 5;
    public const LOCK_MINUTES = 15;

    public function __construct(private readonly \PDO $db)
    {
    }

    public function find(int $id): ?array
    {
        $select = $this->db->prepare('SELECT UserID, Login, Name, Role, Enabled FROM vmConsoleUser '
            . 'WHERE UserID = ?');
        $select->execute([$id]);
        $row = $select->fetch();
        return $row === false ? null : $row;
    }

    public function all(): array
    {
        return $this->db->query('SELECT UserID, Login, Name, Role, Enabled, FailedSignIns, '
            . 'LockedUntil > NOW() AS Locked FROM vmConsoleUser ORDER BY Login')->fetchAll();
    }

    public function create(string $login, string $name, string $password, Role $role): int
    {
        $insert = $this->db->prepare('INSERT INTO vmConsoleUser (Login, Name, PasswordHash, Role) '
            . 'VALUES (?, ?, ?, ?)');
        $insert->execute([$login, $name, password_hash($password, PASSWORD_DEFAULT), $role->value]);
        return (int)$this->db->lastInsertId();
    }

    public function update(int $id, Role $role, bool $enabled): void
    {
        $update = $this->db->prepare('UPDATE vmConsoleUser SET Role = ?, Enabled = ?, '
            . 'FailedSignIns = 0, LockedUntil = NULL WHERE UserID = ?');
        $update->execute([$role->value, $enabled ? 1 : 0, $id]);
    }

    public function setPassword(int $id, string $password): void
    {
        $update = $this->db->prepare('UPDATE vmConsoleUser SET PasswordHash = ? WHERE UserID = ?');
        $update->execute([password_hash($password, PASSWORD_DEFAULT), $id]);
    }

    // The user's id when the password is right and the account neither disabled nor locked.
    // Every wrong password counts; the fifth in a row locks the account for 15 minutes, and a
    // locked account is refused whatever the password. The same answer for an unknown login,
    // and the same work (a hash is verified either way).
    public function verify(string $login, string $password): ?int
    {
        $select = $this->db->prepare('SELECT UserID, PasswordHash, Enabled, '
            . 'LockedUntil IS NOT NULL AND LockedUntil > NOW() AS Locked FROM vmConsoleUser WHERE Login = ?');
        $select->execute([$login]);
        $user = $select->fetch();
        $hash = $user === false ? '$2y$10$' . str_repeat('x', 53) : $user['PasswordHash'];
        $good = password_verify($password, $hash);
        if ($user === false) {
            return null;
        }
        $id = (int)$user['UserID'];
        if ((int)$user['Locked'] === 1 || (int)$user['Enabled'] !== 1) {
            return null;
        }
        if (!$good) {
            $fail = $this->db->prepare('UPDATE vmConsoleUser SET FailedSignIns = FailedSignIns + 1, '
                . 'LockedUntil = IF(FailedSignIns >= ?, NOW() + INTERVAL ? MINUTE, NULL) WHERE UserID = ?');
            $fail->execute([self::MAX_FAILURES, self::LOCK_MINUTES, $id]);
            return null;
        }
        $this->db->prepare('UPDATE vmConsoleUser SET FailedSignIns = 0, LockedUntil = NULL '
            . 'WHERE UserID = ?')->execute([$id]);
        if (password_needs_rehash($hash, PASSWORD_DEFAULT)) {
            $this->setPassword($id, $password);
        }
        return $id;
    }
}
