<?php
// An answer that is not UTF-8 (Latin-1 bytes), declared as Latin-1.
header('Content-Type: text/plain; charset=ISO-8859-1');
echo "\x02name\tcaf\xE9\x03";
