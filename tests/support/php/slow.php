<?php
// Answers only after the number of seconds posted as Key (framed), for time-out tests.
$seconds = (float)trim($_POST['Key'] ?? '5', "\x02\x03");
usleep((int)($seconds * 1000000));
echo "\x02C\x03";
