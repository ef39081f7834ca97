<?php

declare(strict_types=1);

namespace Velmora\Console\Report;

// A record's sheet (PNG pages and the PDF) made by velmora-report, kept in the cache folder
// under a hash of everything it is drawn from: the record's rows and pictures. A record that
// changes gets a new folder; the files of a folder are written once and then only read.
final class SheetCache
{
    public function __construct(
        private readonly Tool $report,
        private readonly string $cacheDir,
        private readonly string $packageDir,
        private readonly string $pictureDir,
    ) {
    }

    /**
     * @param array $record the record's list row
     * @param list<array> $cells its cells (RecordRepository::cells)
     * @param array<string, string> $pictures photo ID => SHA-256
     * @return array{folder: string, pages: list<array{file: string, screen: string, name: string}>}
     */
    public function sheet(array $record, array $cells, array $pictures): array
    {
        $rows = [];
        foreach ($cells as $cell) {
            $rows[] = array_intersect_key($cell, array_flip(['ScrnID', 'Address', 'Cnt', 'RowNum',
                'ColNum', 'CellType', 'Dat', 'DataDef', 'DataFmt', 'ParamId', 'Param', 'PsnEnt', 'RsnCode']));
        }
        $files = [];
        foreach ($pictures as $photoId => $sha) {
            $file = $this->pictureDir . '/' . substr($sha, 0, 2) . '/' . $sha;
            if (preg_match('/^[0-9a-f]{64}$/', $sha) === 1 && is_file($file)) {
                $files[(string)$photoId] = $file;
            }
        }
        $json = json_encode(['DocID' => $record['DocID'], 'DocVer' => $record['DocVer'],
            'KeyDat' => $record['KeyDat'], 'rows' => $rows, 'pictures' => (object)$files],
            JSON_THROW_ON_ERROR | JSON_INVALID_UTF8_SUBSTITUTE | JSON_UNESCAPED_UNICODE);
        $folder = $this->cacheDir . '/' . hash('sha256', $json);
        $manifest = "$folder/pages.json";
        if (!is_file($manifest)) {
            $this->make($folder, $json);
        }
        return ['folder' => $folder,
            'pages' => json_decode((string)file_get_contents($manifest), true, 4, JSON_THROW_ON_ERROR)];
    }

    private function make(string $folder, string $json): void
    {
        // Drawn in a folder of its own and renamed into place, so a reader never sees half a sheet.
        $work = $folder . '.' . bin2hex(random_bytes(6));
        if (!is_dir($this->cacheDir) && !mkdir($this->cacheDir, 0700, true) && !is_dir($this->cacheDir)) {
            throw new \RuntimeException('cannot make the sheet cache');
        }
        mkdir($work, 0700);
        try {
            $out = $this->report->run(['--packages', $this->packageDir, '--values', '-',
                '--png', $work, '--pdf', "$work/sheet.pdf"], $json);
            $pages = [];
            foreach (explode("\n", trim($out)) as $line) {
                $fields = explode("\t", $line);
                if (count($fields) === 3) {
                    $pages[] = ['file' => basename($fields[0]), 'screen' => $fields[1], 'name' => $fields[2]];
                }
            }
            file_put_contents("$work/pages.json", json_encode($pages, JSON_THROW_ON_ERROR));
            if (!@rename($work, $folder) && !is_file("$folder/pages.json")) {
                throw new \RuntimeException('cannot store the sheet');
            }
        } finally {
            if (is_dir($work)) {
                array_map('unlink', glob("$work/*") ?: []);
                rmdir($work);
            }
        }
    }
}
