<?php
// Answers with the HTTP status posted as Key (framed), and a body that would parse as success.
http_response_code((int)trim($_POST['Key'] ?? '500', "\x02\x03"));
echo "\x02C\x03";
