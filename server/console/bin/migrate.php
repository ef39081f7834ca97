<?php
// php bin/migrate.php: brings the console's tables and indexes up to date on the database of
// the VMDB_* settings (after server/upload.sql has made the upload tables), then takes what is
// already uploaded into the record list, so no page has to take in a large backlog.

declare(strict_types=1);

require dirname(__DIR__) . '/src/bootstrap.php';

use Velmora\Console\Config;
use Velmora\Console\Migrator;
use Velmora\Console\Repository\RecordRefresh;

try {
    $db = Config::fromEnvironment()->connect();
    $applied = (new Migrator($db, dirname(__DIR__) . '/migrations'))->migrate();
    echo $applied === [] ? "up to date\n" : 'applied ' . implode(', ', $applied) . "\n";
    $count = (new RecordRefresh($db))->run();
    echo "record list: $count records taken in\n";
} catch (Throwable $error) {
    fwrite(STDERR, 'migrate: ' . $error->getMessage() . "\n");
    exit(1);
}
