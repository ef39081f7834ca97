<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\RecordRepository;

// A page of a record's sheet as PNG, or the whole sheet as PDF: files of the sheet cache, named
// by the record and a page number, never by a path from the request.
final class SheetFileAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $records = new RecordRepository($context->db());
        $record = RecordLookup::find($request, $records);
        if ($record === null) {
            return $context->page('error.twig', ['message' => 'error.notfound'], 404);
        }
        $sheet = RecordAction::sheets($context)->sheet($record, $records->cells($record),
            $records->pictures($record));
        if ($request->path === '/record/pdf') {
            $name = 'record-' . $record['RecordID'] . '.pdf';
            return Response::file('application/pdf', $sheet['folder'] . '/sheet.pdf',
                "attachment; filename=\"$name\"");
        }
        $number = $request->query('n');
        if (!ctype_digit($number) || (int)$number < 1 || (int)$number > count($sheet['pages'])) {
            return $context->page('error.twig', ['message' => 'error.notfound'], 404);
        }
        return Response::file('image/png', $sheet['folder'] . '/' . $sheet['pages'][(int)$number - 1]['file']);
    }
}
