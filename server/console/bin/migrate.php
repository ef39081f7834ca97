<?php
// php bin/migrate.php: brings the console's tables, triggers and indexes up to date on the
// database of the VMDB_* settings (after server/upload.sql has made the upload tables).

declare(strict_types=1);

require dirname(__DIR__) . '/src/bootstrap.php';

use Velmora\Console\Config;
use Velmora\Console\Migrator;

try {
    $applied = (new Migrator(Config::fromEnvironment()->connect(), dirname(__DIR__) . '/migrations'))->migrate();
    echo $applied === [] ? "up to date\n" : 'applied ' . implode(', ', $applied) . "\n";
} catch (Throwable $error) {
    fwrite(STDERR, 'migrate: ' . $error->getMessage() . "\n");
    exit(1);
}
