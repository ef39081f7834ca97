<?php
// php bin/register-terminal.php TERMINAL_ID [NAME] KEY_FILE: registers a terminal (or gives it a
// new key) as the console's terminal page does, and writes the key into KEY_FILE (mode 0600,
// 64 hex characters) instead of showing it: for setting terminals up by script.

declare(strict_types=1);

require dirname(__DIR__) . '/src/bootstrap.php';

use Velmora\Console\Config;
use Velmora\Console\Repository\TerminalRepository;

if ($argc < 3 || preg_match('/^[A-Za-z0-9._-]{1,64}$/', $argv[1]) !== 1) {
    fwrite(STDERR, "usage: php bin/register-terminal.php TERMINAL_ID [NAME] KEY_FILE\n");
    exit(2);
}
$file = $argv[$argc - 1];
$name = $argc > 3 ? $argv[2] : '';
try {
    $key = (new TerminalRepository(Config::fromEnvironment()->connect()))->register($argv[1], $name);
    $old = umask(0077);
    $written = file_put_contents($file, $key . "\n");
    umask($old);
    if ($written === false) {
        throw new RuntimeException("cannot write $file");
    }
    chmod($file, 0600);
    echo "terminal {$argv[1]} registered; its key is in $file\n";
} catch (Throwable $error) {
    fwrite(STDERR, 'register-terminal: ' . $error->getMessage() . "\n");
    exit(1);
}
