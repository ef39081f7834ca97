<?php

declare(strict_types=1);

namespace Velmora\Console\Repository;

// The terminals allowed to upload (vmTerminal). A key is 32 random bytes, shown once as 64
// lower-case hex characters when it is made and never again.
final class TerminalRepository
{
    public function __construct(private readonly \PDO $db)
    {
    }

    public function all(): array
    {
        return $this->db->query('SELECT TerminalID, Name, Enabled, Created FROM vmTerminal '
            . 'ORDER BY TerminalID')->fetchAll();
    }

    /** Registers a terminal (or gives an existing one a new key); returns the key in hex. */
    public function register(string $terminalId, string $name): string
    {
        $key = random_bytes(32);
        $this->db->prepare('INSERT INTO vmTerminal (TerminalID, Name, UploadKey) VALUES (?, ?, ?) '
            . 'ON DUPLICATE KEY UPDATE Name = VALUES(Name), UploadKey = VALUES(UploadKey)')
            ->execute([$terminalId, $name, $key]);
        return bin2hex($key);
    }

    public function setEnabled(string $terminalId, bool $enabled): void
    {
        $this->db->prepare('UPDATE vmTerminal SET Enabled = ? WHERE TerminalID = ?')
            ->execute([$enabled ? 1 : 0, $terminalId]);
    }
}
