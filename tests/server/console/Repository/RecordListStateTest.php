<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Repository;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Repository\RecordListState;
use Velmora\Console\Tests\UploadRows;

// The refresh check and the documents a list page takes from its web server's cache file for a
// second, on MariaDB.
final class RecordListStateTest extends TestCase
{
    private \PDO $db;
    private string $cacheDir;
    private float $now = 1000.0;

    protected function setUp(): void
    {
        $this->db = UploadRows::connect();
        UploadRows::empty($this->db);
        $this->cacheDir = sys_get_temp_dir() . '/velmora-list-state-' . bin2hex(random_bytes(4));
    }

    protected function tearDown(): void
    {
        array_map('unlink', glob($this->cacheDir . '/*') ?: []);
        @rmdir($this->cacheDir);
    }

    private function documents(string $cacheDir): array
    {
        $state = new RecordListState($this->db, $cacheDir, fn(): float => $this->now);
        return array_map(static fn(array $d): string => $d['DocID'] . ' ' . $d['DocVer'], $state->documents());
    }

    // Makes the database's refresh due again, as two seconds later.
    private function refreshDue(): void
    {
        $this->db->exec('UPDATE vmConsoleState SET Value = Value - INTERVAL 10 SECOND');
    }

    public function testAPageWithinASecondTakesTheKeptStateAndALaterOneRefreshes(): void
    {
        (new UploadRows($this->db, doc: 'KS-1'))->cell('@A1', '1');
        $this->assertSame(['KS-1 3.2'], $this->documents($this->cacheDir)); // refreshed, then kept
        $this->assertSame(1, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());

        (new UploadRows($this->db, doc: 'KS-2'))->cell('@A1', '2');
        $this->refreshDue();
        $this->now += 0.9;
        $this->assertSame(['KS-1 3.2'], $this->documents($this->cacheDir));
        $this->assertSame(1, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());

        $this->now += 0.2; // a second after the check
        $this->assertSame(['KS-1 3.2', 'KS-2 3.2'], $this->documents($this->cacheDir));
        $this->assertSame(2, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());

        (new UploadRows($this->db, doc: 'KS-3'))->cell('@A1', '3');
        $this->refreshDue();
        $this->now -= 5; // the clock was set back: the kept state is not trusted
        $this->assertContains('KS-3 3.2', $this->documents($this->cacheDir));

        (new UploadRows($this->db, doc: 'KS-4'))->cell('@A1', '4');
        $this->refreshDue();
        RecordListState::forget($this->cacheDir); // a refresh by hand
        $this->assertContains('KS-4 3.2', $this->documents($this->cacheDir));
    }

    public function testWithoutAUsableCacheFolderOrWithABrokenFileEveryPageAsksTheDatabase(): void
    {
        $notAFolder = tempnam(sys_get_temp_dir(), 'velmora');
        try {
            (new UploadRows($this->db, doc: 'KS-1'))->cell('@A1', '1');
            $this->assertSame(['KS-1 3.2'], $this->documents($notAFolder));
            (new UploadRows($this->db, doc: 'KS-2'))->cell('@A1', '2');
            $this->refreshDue();
            $this->assertSame(['KS-1 3.2', 'KS-2 3.2'], $this->documents($notAFolder));
        } finally {
            unlink($notAFolder);
        }

        mkdir($this->cacheDir);
        file_put_contents($this->cacheDir . '/record-list-state', 'O:8:"stdClass":0:{}');
        $this->refreshDue();
        $this->assertSame(['KS-1 3.2', 'KS-2 3.2'], $this->documents($this->cacheDir));
    }
}
