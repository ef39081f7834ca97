<?php
// An answer of 10 MB: a framed payload of "x" between a long prefix and the marks.
header('Content-Type: text/plain');
echo str_repeat('y', 10 * 1024 * 1024 - 16), "\x02size\tok\x03";
