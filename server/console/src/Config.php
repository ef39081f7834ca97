<?php
// The console's settings, from the server's environment like the example scripts' database
// settings. Paths name folders outside the web root.

declare(strict_types=1);

namespace Velmora\Console;

final class Config
{
    public function __construct(
        public readonly string $dbHost,
        public readonly string $dbPort,
        public readonly string $dbName,
        public readonly string $dbUser,
        public readonly string $dbPassword,
        public readonly string $pictureDir,
        public readonly string $packageDir,
        public readonly string $cacheDir,
        public readonly string $reportTool,
        public readonly string $xlsxTool,
    ) {
    }

    public static function fromEnvironment(): self
    {
        $env = static function (string $name, string $default): string {
            $value = getenv($name);
            return $value === false || $value === '' ? $default : $value;
        };
        return new self(
            $env('VMDB_HOST', '127.0.0.1'),
            $env('VMDB_PORT', '3306'),
            $env('VMDB_NAME', 'vmdb'),
            $env('VMDB_USER', 'velm'),
            $env('VMDB_PASSWORD', 'tiro'),
            $env('VMDB_PICTURE_DIR', '/var/lib/velmora/pictures'),
            $env('VMDB_PACKAGE_DIR', '/var/lib/velmora/packages'),
            $env('VMDB_CACHE_DIR', sys_get_temp_dir() . '/velmora-console'),
            $env('VMDB_REPORT_TOOL', '/usr/bin/velmora-report'),
            $env('VMDB_XLSX_TOOL', '/usr/bin/velmora-xlsx'),
        );
    }

    public function connect(): \PDO
    {
        $dsn = sprintf('mysql:host=%s;port=%s;dbname=%s;charset=utf8mb4', $this->dbHost,
            $this->dbPort, $this->dbName);
        return new \PDO($dsn, $this->dbUser, $this->dbPassword, [
            \PDO::ATTR_ERRMODE => \PDO::ERRMODE_EXCEPTION,
            \PDO::ATTR_EMULATE_PREPARES => false,
            \PDO::ATTR_DEFAULT_FETCH_MODE => \PDO::FETCH_ASSOC,
            \PDO::ATTR_STRINGIFY_FETCHES => false,
        ]);
    }
}
