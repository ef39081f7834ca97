<?php
// php bin/refresh.php: takes what was uploaded since the last run into the record list now (the
// pages do it themselves every few seconds; this is for a cron job or after a bulk load).

declare(strict_types=1);

require dirname(__DIR__) . '/src/bootstrap.php';

use Velmora\Console\Config;
use Velmora\Console\Repository\RecordRefresh;

try {
    $count = (new RecordRefresh(Config::fromEnvironment()->connect()))->run();
    echo "$count records updated\n";
} catch (Throwable $error) {
    fwrite(STDERR, 'refresh: ' . $error->getMessage() . "\n");
    exit(1);
}
