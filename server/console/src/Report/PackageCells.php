<?php

declare(strict_types=1);

namespace Velmora\Console\Report;

use Velmora\Console\Context;
use Velmora\Console\Export\SpreadsheetCell;

// The cells of a document as its package defines them, read by velmora-report with the
// terminal's own package reader, and a cell's limits: the warning limits, or the approval
// limits where a cell has none. Kept in the cache folder per document, version and state of the
// package folder.
final class PackageCells
{
    public function __construct(private readonly Context $context)
    {
    }

    // Cell types that hold numbers: entered numbers and computed values.
    private const NUMERIC_TYPES = ['N', 'A'];

    /** @return list<array{ScrnID: string, Address: string, Dsc: string}> the numeric cells */
    public function numericCells(string $docId, string $docVer): array
    {
        $cells = [];
        foreach ($this->cells($docId, $docVer) as $cell) {
            if (in_array($cell['CellType'] ?? '', self::NUMERIC_TYPES, true)) {
                $cells[] = ['ScrnID' => $cell['ScrnID'], 'Address' => $cell['Address'],
                    'Dsc' => preg_replace('/\s+/u', ' ', (string)($cell['Desc'] ?? ''))];
            }
        }
        return $cells;
    }

    /** @return array{lower: ?float, upper: ?float, source: string} */
    public function limits(string $docId, string $docVer, string $screen, string $address): array
    {
        foreach ($this->cells($docId, $docVer) as $cell) {
            if (($cell['ScrnID'] ?? '') !== $screen || ($cell['Address'] ?? '') !== $address) {
                continue;
            }
            foreach (['warning', 'approval'] as $kind) {
                $lower = self::number($cell[$kind]['lower'] ?? '');
                $upper = self::number($cell[$kind]['upper'] ?? '');
                if ($lower !== null || $upper !== null) {
                    return ['lower' => $lower, 'upper' => $upper, 'source' => $kind];
                }
            }
        }
        return ['lower' => null, 'upper' => null, 'source' => ''];
    }

    private function cells(string $docId, string $docVer): array
    {
        $config = $this->context->config;
        $stamp = (string)@filemtime($config->packageDir);
        $file = $config->cacheDir . '/cells-' . hash('sha256', "$docId\0$docVer\0$stamp") . '.json';
        if (!is_file($file)) {
            try {
                $json = (new Tool($config->reportTool, 30))->run(['--packages', $config->packageDir,
                    '--cells', '--doc', $docId, '--ver', $docVer]);
            } catch (\RuntimeException $error) {
                error_log('console: limits of ' . $docId . ': ' . $error->getMessage());
                return [];
            }
            @mkdir($config->cacheDir, 0700, true);
            $part = $file . '.' . bin2hex(random_bytes(6));
            file_put_contents($part, $json);
            rename($part, $file);
        }
        $cells = json_decode((string)file_get_contents($file), true);
        return is_array($cells) ? $cells : [];
    }

    private static function number(string $text): ?float
    {
        return SpreadsheetCell::isNumber(trim($text)) ? (float)trim($text) : null;
    }
}
