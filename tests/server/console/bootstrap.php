<?php
// The console's classes, and for the database and HTTP tests the settings of the console
// fixture (tests/support/console.sh) named by VELMORA_CONSOLE_ENV.

declare(strict_types=1);

require dirname(__DIR__, 3) . '/server/console/src/bootstrap.php';
require __DIR__ . '/UploadRows.php';
require __DIR__ . '/ConsoleClient.php';

$envFile = getenv('VELMORA_CONSOLE_ENV');
if (is_string($envFile) && is_file($envFile)) {
    foreach (file($envFile, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $line) {
        putenv($line);
    }
}
