<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\RecordRepository;
use Velmora\Console\Report\SheetCache;
use Velmora\Console\Report\Tool;

// A record: its sheet as the terminal draws it, and its values.
final class RecordAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $records = new RecordRepository($context->db());
        $record = RecordLookup::find($request, $records);
        if ($record === null) {
            return $context->page('error.twig', ['message' => 'error.notfound'], 404);
        }
        $cells = $records->cells($record);
        $pages = [];
        $sheetError = false;
        try {
            $pages = self::sheets($context)->sheet($record, $cells, $records->pictures($record))['pages'];
        } catch (\RuntimeException $error) {
            error_log('console: sheet of record ' . $record['RecordID'] . ': ' . $error->getMessage());
            $sheetError = true;
        }
        return $context->page('record.twig', [
            'record' => $record, 'cells' => $cells, 'pages' => $pages, 'sheetError' => $sheetError,
        ]);
    }

    public static function sheets(Context $context): SheetCache
    {
        $config = $context->config;
        return new SheetCache(new Tool($config->reportTool), $config->cacheDir, $config->packageDir,
            $config->pictureDir);
    }
}
