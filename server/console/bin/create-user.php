<?php
// php bin/create-user.php LOGIN ROLE [NAME]: creates a console user (the first administrator,
// for one) and asks for the password on the terminal, or reads it from standard input when that
// is not a terminal. ROLE is viewer, supervisor or administrator.

declare(strict_types=1);

require dirname(__DIR__) . '/src/bootstrap.php';

use Velmora\Console\Config;
use Velmora\Console\Repository\UserRepository;
use Velmora\Console\Security\Role;

$login = $argv[1] ?? '';
$role = Role::tryFrom($argv[2] ?? '');
if ($login === '' || $role === null) {
    fwrite(STDERR, "usage: php bin/create-user.php LOGIN viewer|supervisor|administrator [NAME]\n");
    exit(2);
}
$tty = function_exists('posix_isatty') && posix_isatty(STDIN);
if ($tty) {
    echo 'password: ';
    shell_exec('stty -echo');
}
$password = rtrim((string)fgets(STDIN), "\r\n");
if ($tty) {
    shell_exec('stty echo');
    echo "\n";
}
if (strlen($password) < 10) {
    fwrite(STDERR, "create-user: the password needs at least 10 characters\n");
    exit(1);
}
try {
    (new UserRepository(Config::fromEnvironment()->connect()))->create($login, $argv[3] ?? $login, $password, $role);
    echo "user $login ({$role->value}) created\n";
} catch (PDOException $error) {
    $exists = ($error->errorInfo[1] ?? 0) === 1062;
    fwrite(STDERR, 'create-user: ' . ($exists ? "$login exists" : $error->getMessage()) . "\n");
    exit(1);
}
