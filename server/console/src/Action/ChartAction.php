<?php

declare(strict_types=1);

namespace Velmora\Console\Action;

use Velmora\Console\Context;
use Velmora\Console\Export\SpreadsheetCell;
use Velmora\Console\Http\Request;
use Velmora\Console\Http\Response;
use Velmora\Console\Quality\ChartPicture;
use Velmora\Console\Quality\ProcessStats;
use Velmora\Console\Repository\RecordListState;
use Velmora\Console\Repository\RecordRepository;
use Velmora\Console\Report\PackageCells;

// The process behind a numeric cell: its values across the records of a date range as an
// individuals or X-bar/R chart with limits from the data, the package's limits as the
// tolerance, capability indices, Nelson rules 1-4 and a histogram.
final class ChartAction
{
    public function __invoke(Request $request, Context $context): Response
    {
        $documents = (new RecordListState($context->db(), $context->config->cacheDir))->documents();
        $records = new RecordRepository($context->db());
        $doc = $request->query('doc');
        $ver = $request->query('ver');
        [$screen, $address] = array_pad(explode(' ', $request->query('cell'), 2), 2, '');
        $to = self::date($request->query('to')) ?? date('Y-m-d');
        $from = self::date($request->query('from')) ?? date('Y-m-d', strtotime("$to -90 days"));
        $subgroup = (int)$request->query('n', '1');
        $subgroup = $subgroup >= 1 && $subgroup <= 10 ? $subgroup : 1;
        $package = new PackageCells($context);
        $cells = $doc === '' ? [] : $package->numericCells($doc, $ver);
        $values = [
            'documents' => $documents, 'doc' => $doc, 'ver' => $ver,
            // cells from the package; without it, the cells that hold values
            'cells' => $cells !== [] || $doc === '' ? $cells : $records->documentCells($doc, $ver),
            'cell' => trim("$screen $address"), 'from' => $from, 'to' => $to, 'n' => $subgroup,
            'chart' => null,
        ];
        if ($doc === '' || $address === '') {
            return $context->page('chart.twig', $values + ['lsl' => '', 'usl' => '']);
        }
        $limits = $package->limits($doc, $ver, $screen, $address);
        $lsl = self::number($request->query('lsl')) ?? $limits['lower'];
        $usl = self::number($request->query('usl')) ?? $limits['upper'];
        $numbers = [];
        $skipped = 0;
        foreach ($records->cellValues($doc, $ver, $screen, $address, $from, $to) as $row) {
            $text = trim((string)$row['Dat']);
            if (SpreadsheetCell::isNumber($text)) {
                $numbers[] = (float)$text;
            } elseif ($text !== '') {
                ++$skipped;
            }
        }
        $values += ['lsl' => $lsl === null ? '' : (string)$lsl, 'usl' => $usl === null ? '' : (string)$usl,
            'skipped' => $skipped, 'limitSource' => $limits['source']];
        if (count($numbers) < max(2, $subgroup)) {
            return $context->page('chart.twig', $values);
        }
        $stats = ProcessStats::limits($numbers, $subgroup);
        $sigmaOfPoints = $subgroup === 1 ? $stats['sigmaWithin'] : ($stats['ucl'] - $stats['centre']) / 3;
        $broken = ProcessStats::nelson($stats['points'], $stats['centre'], $sigmaOfPoints);
        $values['chart'] = [
            'stats' => $stats,
            'capability' => ProcessStats::capability($stats['mean'], $stats['sigmaWithin'],
                $stats['sigmaOverall'], $lsl, $usl),
            'broken' => $broken,
            'picture' => ChartPicture::control($stats['points'], $stats['centre'], $stats['ucl'],
                $stats['lcl'], $subgroup === 1 ? $lsl : null, $subgroup === 1 ? $usl : null, $broken),
            'histogram' => ChartPicture::histogram(ProcessStats::histogram($numbers, $lsl, $usl), $lsl, $usl),
        ];
        return $context->page('chart.twig', $values);
    }

    private static function date(string $text): ?string
    {
        $date = \DateTimeImmutable::createFromFormat('!Y-m-d', $text);
        return $date !== false && $date->format('Y-m-d') === $text ? $text : null;
    }

    private static function number(string $text): ?float
    {
        return SpreadsheetCell::isNumber(trim($text)) ? (float)trim($text) : null;
    }
}
