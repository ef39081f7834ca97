<?php

declare(strict_types=1);

namespace Velmora\Console\Report;

use Velmora\Console\Context;
use Velmora\Console\Export\SpreadsheetCell;

// A cell's limits as its document's package defines them, read by velmora-report with the
// terminal's own package reader: the warning limits, or the approval limits where a cell has no
// warning limits. Kept in the cache folder per document, version and package folder state.
final class CellLimits
{
    public function __construct(private readonly Context $context)
    {
    }

    /** @return array{lower: ?float, upper: ?float, source: string} */
    public function of(string $docId, string $docVer, string $screen, string $address): array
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
