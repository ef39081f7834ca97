<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Export\TableExport;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Repository\RecordFilter;
use Velmora\Console\Repository\RecordRefresh;
use Velmora\Console\Repository\RecordRepository;

// Downloads: the filtered record list, the values of a document (one row per record, one
// column per cell), and the history of a record.
final class ExportAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        (new RecordRefresh($context->db()))->ifDue();
        $records = new RecordRepository($context->db());
        $name = basename($request->path);
        [$kind, $format] = explode('.', $name);
        $t = [$context->view, 'text'];
        if ($kind === 'history') {
            $record = RecordLookup::find($request, $records);
            if ($record === null) {
                return $context->page('error.twig', ['message' => 'error.notfound'], 404);
            }
            $columns = array_map($t, ['column.when', 'column.writer', 'column.screen', 'column.address',
                'column.old', 'column.new', 'column.kind', 'column.person', 'column.approver',
                'column.approverCode', 'column.reason']);
            $rows = self::historyRows($records->history($record), $t);
            $sheet = 'history';
            $nameColumns = 4;
        } elseif ($kind === 'values') {
            $filter = RecordFilter::fromQuery($request->queryFields());
            if ($filter->doc === '') {
                return $context->page('error.twig', ['message' => 'error.notfound'], 404);
            }
            $cells = $records->documentCells($filter->doc, $filter->ver);
            $columns = array_merge(array_map($t, ['column.doc', 'column.ver', 'column.key', 'column.terminal',
                'column.last']), array_map(static fn(array $c): string => $c['ScrnID'] . ' ' . $c['Address'], $cells));
            $rows = self::valueRows($records, $filter, $cells);
            $sheet = 'values';
            $nameColumns = 5;
        } else {
            $filter = RecordFilter::fromQuery($request->queryFields());
            $columns = array_map($t, ['column.doc', 'column.ver', 'column.key', 'column.terminal',
                'column.worker', 'column.first', 'column.last', 'flag.out', 'flag.approved', 'flag.changed']);
            $rows = self::listRows($records->each($filter));
            $sheet = 'records';
            $nameColumns = 7;
        }
        if ($format === 'csv') {
            return Response::download('text/csv; charset=UTF-8', $name, TableExport::csv($columns, $rows));
        }
        $file = TableExport::xlsx($context->config->xlsxTool, $sheet, $columns, $rows, $nameColumns);
        register_shutdown_function(static function () use ($file): void {
            @unlink($file); // also when the browser gave up during the download
        });
        return Response::download('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
            $name, static function () use ($file): void {
                readfile($file);
            });
    }

    private static function listRows(iterable $records): \Generator
    {
        foreach ($records as $r) {
            yield [$r['DocID'], $r['DocVer'], $r['KeyDat'], $r['TerminalID'], $r['Worker'],
                $r['FirstEntry'], $r['LastEntry'], $r['OutOfLimits'], $r['Approved'], $r['Changed']];
        }
    }

    private static function valueRows(RecordRepository $records, RecordFilter $filter, array $cells): \Generator
    {
        $columnOf = [];
        foreach ($cells as $i => $cell) {
            $columnOf[$cell['ScrnID'] . "\0" . $cell['Address']] = $i;
        }
        foreach ($records->each($filter) as $record) {
            $row = array_fill(0, count($cells), '');
            foreach ($records->cells($record) as $cell) {
                $i = $columnOf[$cell['ScrnID'] . "\0" . $cell['Address']] ?? null;
                if ($i !== null) {
                    $row[$i] = $cell['Dat'];
                }
            }
            yield array_merge([$record['DocID'], $record['DocVer'], $record['KeyDat'], $record['TerminalID'],
                $record['LastEntry']], $row);
        }
    }

    private static function historyRows(array $history, callable $t): \Generator
    {
        foreach ($history as $h) {
            yield [$h['DateAud'] . ' ' . $h['TimeAud'], $h['WriterID'], $h['ScrnID'], $h['Address'],
                $h['OldDat'], $h['NewDat'], $t('kind.' . (int)$h['ParamId']), $h['PsnEnt'],
                $h['ApproverName'], $h['ApproverCode'], $h['Param']];
        }
    }
}
