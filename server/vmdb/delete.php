<?php
// Deletes the assembly record of a key.
require __DIR__ . '/lib/exchange.php';
serve_delete('asmrec');
