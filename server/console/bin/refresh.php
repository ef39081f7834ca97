<?php
// php bin/refresh.php [--all]: takes what was uploaded since the last run into the record list
// now (the pages do it themselves every few seconds; this is for a cron job). --all takes in
// every uploaded row, for rows loaded in bulk with upload times of their own.

declare(strict_types=1);

require dirname(__DIR__) . '/src/bootstrap.php';

use Velmora\Console\Config;
use Velmora\Console\Repository\RecordListState;
use Velmora\Console\Repository\RecordRefresh;

try {
    $config = Config::fromEnvironment();
    $count = (new RecordRefresh($config->connect()))->run(in_array('--all', $argv, true));
    RecordListState::forget($config->cacheDir); // this server's pages show it at once
    echo "$count records updated\n";
} catch (Throwable $error) {
    fwrite(STDERR, 'refresh: ' . $error->getMessage() . "\n");
    exit(1);
}
