<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Http\Request;
use Velmora\Console\Repository\RecordRepository;

// The record a request names by its number ("id"), or null.
final class RecordLookup
{
    public static function find(Request $request, RecordRepository $records): ?array
    {
        $id = $request->query('id');
        return ctype_digit($id) && strlen($id) < 19 ? $records->find((int)$id) : null;
    }
}
