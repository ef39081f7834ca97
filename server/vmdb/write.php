<?php
// Writes (inserts or updates) an assembly record.
require __DIR__ . '/lib/exchange.php';
serve_write('asmrec');
