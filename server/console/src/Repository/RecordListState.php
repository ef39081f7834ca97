<?php

declare(strict_types=1);

namespace Velmora\Console\Repository;

// What every record list page needs besides its rows: a record list kept current (the refresh,
// when due) and the documents for the filter's choices. Each web server keeps both for a second
// in a small file of its cache folder, so a page shown while others are being shown asks the
// database for its rows only; the list is then at most a second older than the last refresh.
// Without a usable cache folder every page asks the database, as if the file were old.
final class RecordListState
{
    public const CHECK_SECONDS = 1.0;
    private const FILE = 'record-list-state';

    /** @param \Closure(): float $clock seconds, microtime(true) unless given (tests) */
    public function __construct(
        private readonly \PDO $db,
        private readonly string $cacheDir,
        private readonly ?\Closure $clock = null,
    ) {
    }

    /** Refreshes the record list when due; returns the documents and versions that have records. */
    public function documents(): array
    {
        $now = $this->clock !== null ? ($this->clock)() : microtime(true);
        $file = $this->cacheDir . '/' . self::FILE;
        $kept = @file_get_contents($file);
        // Only arrays and scalars: no object is ever made from the file.
        $state = $kept === false ? false : @unserialize($kept, ['allowed_classes' => false]);
        if (is_array($state) && is_float($state['checked'] ?? null) && is_array($state['documents'] ?? null)
            && $now >= $state['checked'] && $now - $state['checked'] < self::CHECK_SECONDS) {
            return $state['documents'];
        }
        (new RecordRefresh($this->db))->ifDue();
        $documents = (new RecordRepository($this->db))->documents();
        $this->keep($file, serialize(['checked' => $now, 'documents' => $documents]));
        return $documents;
    }

    /** Makes the next page of this web server check again (after a refresh run by hand). */
    public static function forget(string $cacheDir): void
    {
        @unlink($cacheDir . '/' . self::FILE);
    }

    private function keep(string $file, string $bytes): void
    {
        if (!is_dir($this->cacheDir) && !@mkdir($this->cacheDir, 0700, true) && !is_dir($this->cacheDir)) {
            return;
        }
        // Written beside and renamed over it: a page reads the old file or the new one, never half.
        $part = $file . '.' . bin2hex(random_bytes(6));
        if (@file_put_contents($part, $bytes) !== strlen($bytes) || !@rename($part, $file)) {
            @unlink($part);
        }
    }
}
