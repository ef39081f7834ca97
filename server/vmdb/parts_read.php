<?php
// Reads fields of a part from the parts master.
require __DIR__ . '/lib/exchange.php';
serve_read('parts');
