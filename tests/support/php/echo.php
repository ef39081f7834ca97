<?php
// Echoes what the terminal sent: Key, Value, the headers and the cookie, and sets a cookie.
setcookie('visit', (string)((int)($_COOKIE['visit'] ?? 0) + 1));
echo "\x02", json_encode([
    'key' => $_POST['Key'] ?? null,
    'value' => $_POST['Value'] ?? null,
    'raw' => file_get_contents('php://input'),
    'type' => $_SERVER['CONTENT_TYPE'] ?? '',
    'accept' => $_SERVER['HTTP_ACCEPT'] ?? '',
    'agent' => $_SERVER['HTTP_USER_AGENT'] ?? '',
    'cookie' => $_COOKIE['visit'] ?? '',
], JSON_UNESCAPED_UNICODE), "\x03";
