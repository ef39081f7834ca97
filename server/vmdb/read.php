<?php
// Reads fields of an assembly record by its key.
require __DIR__ . '/lib/exchange.php';
serve_read('asmrec');
