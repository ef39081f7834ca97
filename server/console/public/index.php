<?php
// The console's one web entry: every request comes here (php -S with this file as its router,
// or nginx's try_files); the code, templates and settings lie outside this folder.

declare(strict_types=1);

ini_set('display_errors', '0');
error_reporting(E_ALL);
header_remove('X-Powered-By');

$root = dirname(__DIR__);
require $root . '/src/bootstrap.php';

use Velmora\Console\App;
use Velmora\Console\Config;
use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Security\Session;
use Velmora\Console\View;

// Under php -S the style sheet, script and icon of this folder are served as they are.
if (PHP_SAPI === 'cli-server') {
    $path = parse_url($_SERVER['REQUEST_URI'] ?? '/', PHP_URL_PATH);
    if (in_array($path, ['/console.css', '/console.js', '/console.svg'], true)) {
        return false;
    }
}

$request = Request::fromGlobals();
Session::start($request->https);
$config = Config::fromEnvironment();
$context = new Context($config, new Session(),
    new View($root . '/templates', require $root . '/texts/ja.php', $config->cacheDir . '/twig'));
(new App($context))->handle($request)->send();
