<?php
// Router of the test server (phpserver.sh): /vmdb/slow/NAME runs /vmdb/NAME two seconds late; everything else
// is served as it is.
$path = parse_url($_SERVER['REQUEST_URI'], PHP_URL_PATH);
if (preg_match('#^/vmdb/slow/([A-Za-z0-9_]+\.php)$#', $path, $m)) {
    sleep(2);
    require $_SERVER['DOCUMENT_ROOT'] . '/vmdb/' . $m[1];
    return true;
}
return false;
