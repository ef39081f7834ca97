<?php
// The entries of a list cell: the items stored under the key, in their order, separated by TAB
// (quoted, so blanks inside an item stay); "N" when the key has none.
require __DIR__ . '/lib/exchange.php';

serve(function (): string {
    $key = framed_field('Key');
    $query = database()->prepare('SELECT item FROM listsrc WHERE list_key = ? ORDER BY pos');
    $query->execute([$key]);
    $items = $query->fetchAll(PDO::FETCH_COLUMN);
    return $items ? implode("\t", array_map('quoted', $items)) : 'N';
});
