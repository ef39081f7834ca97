<?php
// Loads the console's classes and Twig (Debian's php-twig); no other library is used.

declare(strict_types=1);

require_once '/usr/share/php/Twig/autoload.php';

spl_autoload_register(static function (string $class): void {
    $prefix = 'Velmora\\Console\\';
    if (strncmp($class, $prefix, strlen($prefix)) !== 0) {
        return;
    }
    $file = __DIR__ . '/' . str_replace('\\', '/', substr($class, strlen($prefix))) . '.php';
    if (is_file($file)) {
        require $file;
    }
});
