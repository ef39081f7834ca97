<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\RecordFilter;
use Velmora\Console\Repository\RecordListState;
use Velmora\Console\Repository\RecordRepository;

final class RecordListAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $filter = RecordFilter::fromQuery($request->queryFields());
        $documents = (new RecordListState($context->db(), $context->config->cacheDir))->documents();
        $records = new RecordRepository($context->db());
        $at = $request->query('at');
        $id = $request->query('id');
        $cursorValid = preg_match('/^\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}(\.\d{1,6})?$/', $at) === 1
            && ctype_digit($id);
        $page = $records->page($filter, $cursorValid ? $at : null, $cursorValid ? (int)$id : null);
        return $context->page('records.twig', [
            'filter' => $filter,
            'filterQuery' => $filter->toQuery(),
            'rows' => $page['rows'],
            'next' => $page['next'],
            'paged' => $cursorValid,
            'documents' => $documents,
        ]);
    }
}
