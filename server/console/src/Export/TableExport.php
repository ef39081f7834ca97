<?php

declare(strict_types=1);

namespace Velmora\Console\Export;

use Velmora\Console\Report\Tool;

// A table (a title row, then rows) written as CSV or XLSX. Rows come from an iterable and are
// written as they come. In XLSX a value that is a plain number becomes a number cell and every
// other value a text cell (velmora-xlsx never writes a formula).
final class TableExport
{
    /**
     * @param list<string> $columns
     * @param iterable<list<string|int|float|null>> $rows
     */
    public static function csv(array $columns, iterable $rows): callable
    {
        return static function () use ($columns, $rows): void {
            $out = fopen('php://output', 'wb');
            $csv = new CsvWriter($out);
            $csv->row($columns);
            foreach ($rows as $row) {
                $csv->row($row);
            }
            fclose($out);
        };
    }

    /**
     * Builds the workbook in a temporary file with velmora-xlsx and returns its path (the caller
     * sends and deletes it). The first $nameColumns columns hold names (document, version, key,
     * terminal, times) and stay texts even where they look like numbers: version 3.10 is not 3.1.
     * @param list<string> $columns
     * @param iterable<list<string|int|float|null>> $rows
     */
    public static function xlsx(string $tool, string $sheet, array $columns, iterable $rows,
                                int $nameColumns): string
    {
        $lines = json_encode(['sheet' => $sheet, 'columns' => $columns], JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE) . "\n";
        foreach ($rows as $row) {
            $cells = [];
            foreach (array_values($row) as $i => $value) {
                $text = (string)$value;
                $cells[] = $i >= $nameColumns && SpreadsheetCell::isNumber($text) ? (float)$text : $text;
            }
            $lines .= json_encode($cells, JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE
                | JSON_PRESERVE_ZERO_FRACTION) . "\n";
        }
        $file = tempnam(sys_get_temp_dir(), 'velmora-export-');
        (new Tool($tool, 120))->run([$file], $lines);
        return $file;
    }
}
