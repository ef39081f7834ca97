<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\RecordRepository;

// Every write of a record's values: when, which terminal, old and new value, approvals.
final class HistoryAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $records = new RecordRepository($context->db());
        $record = RecordLookup::find($request, $records);
        if ($record === null) {
            return $context->page('error.twig', ['message' => 'error.notfound'], 404);
        }
        $address = $request->query('address');
        $history = $records->history($record);
        if ($address !== '') {
            $history = array_values(array_filter($history, static fn(array $row): bool => $row['Address'] === $address));
        }
        return $context->page('history.twig', ['record' => $record, 'history' => $history, 'address' => $address]);
    }
}
