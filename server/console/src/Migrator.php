<?php

declare(strict_types=1);

namespace Velmora\Console;

// Applies the numbered SQL files of a folder in order, each once, and records each in
// vmConsoleMigration. One statement per file (MariaDB commits each DDL statement by itself, so a
// file is done or not); the run holds a named lock so two runs never apply one file twice.
// Run from the command line (bin/migrate.php), never from a web request.
final class Migrator
{
    public function __construct(private readonly \PDO $db, private readonly string $folder)
    {
    }

    /** @return list<string> the files applied by this run */
    public function migrate(): array
    {
        $this->db->exec('CREATE TABLE IF NOT EXISTS vmConsoleMigration (Name VARCHAR(200) '
            . 'CHARACTER SET ascii NOT NULL PRIMARY KEY, Applied TIMESTAMP NOT NULL DEFAULT CURRENT_TIMESTAMP)');
        if ((int)$this->db->query("SELECT GET_LOCK('vmConsoleMigration', 60)")->fetchColumn() !== 1) {
            throw new \RuntimeException('another migration run holds the lock');
        }
        try {
            $done = $this->db->query('SELECT Name FROM vmConsoleMigration')->fetchAll(\PDO::FETCH_COLUMN);
            $applied = [];
            $files = glob($this->folder . '/[0-9][0-9][0-9][0-9]_*.sql') ?: [];
            sort($files, SORT_STRING);
            foreach ($files as $file) {
                $name = basename($file);
                if (in_array($name, $done, true)) {
                    continue;
                }
                try {
                    $this->db->exec((string)file_get_contents($file));
                } catch (\PDOException $error) {
                    throw new \RuntimeException("$name: " . $error->getMessage(), 0, $error);
                }
                $this->db->prepare('INSERT INTO vmConsoleMigration (Name) VALUES (?)')->execute([$name]);
                $applied[] = $name;
            }
            return $applied;
        } finally {
            $this->db->query("SELECT RELEASE_LOCK('vmConsoleMigration')");
        }
    }
}
