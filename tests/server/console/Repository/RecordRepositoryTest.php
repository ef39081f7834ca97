<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Repository;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Repository\RecordFilter;
use Velmora\Console\Repository\RecordRepository;
use Velmora\Console\Tests\UploadRows;

// The record list as the refresh keeps it from the upload tables, and its filters and paging,
// on MariaDB.
final class RecordRepositoryTest extends TestCase
{
    private \PDO $db;
    private RecordRepository $records;

    protected function setUp(): void
    {
        $this->db = UploadRows::connect();
        UploadRows::empty($this->db);
        $this->records = new RecordRepository($this->db);
    }

    public function testARefreshTakesInOnlyNewRowsAndFoldsThemIn(): void
    {
        $refresh = new \Velmora\Console\Repository\RecordRefresh($this->db);
        $rows = (new UploadRows($this->db))->cell('@A1', '25.00')->write('2026-11-02 08:00:00.000', '@A1', null, '25.00');
        $this->assertSame(2, $refresh->run()); // the record from its cell, then from its history row
        $this->db->exec("UPDATE vmConsoleState SET Value = NOW(3) + INTERVAL 1 HOUR");
        $rows->cell('@B1', '12.61', ['ParamId' => 3])->write('2026-11-02 09:00:00.000', '@B1', null, '12.61');
        $this->assertSame(0, $refresh->run()); // received before the last run's look-back: not seen
        $this->assertSame(2, $refresh->run(true)); // every row, however old
        $row = $this->records->find($rows->recordId());
        $this->assertSame(['2026-11-02 08:00:00.000', '2026-11-02 09:00:00.000', 1],
            [$row['FirstEntry'], $row['LastEntry'], (int)$row['OutOfLimits']]);
        $this->assertSame(1, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());
    }

    public function testUploadedRowsMakeOneListRowWithFlagsAndTerminalTimes(): void
    {
        $plain = (new UploadRows($this->db, key: 'K;plain'))->cell('@A1', '25.00')
            ->write('2026-11-02 08:00:00.000', '@A1', null, '25.00');
        $flagged = (new UploadRows($this->db, key: 'K;flagged', terminal: 'T-02'))
            ->cell('@A1', '25.08', ['ParamId' => 3])
            ->cell('@B1', '12.60', ['ParamId' => 4, 'Param' => '再測定済み'])
            ->write('2026-11-03 09:15:00.250', '@A1', null, '25.30')
            ->write('2026-11-03 09:20:00.000', '@A1', '25.30', '25.08', 3)
            ->write('not a date', '@B1', null, '12.60', 4, '再測定済み');
        UploadRows::refresh($this->db);
        $this->assertSame(2, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());

        $row = $this->records->find($flagged->recordId());
        $this->assertSame(['T-02', '2026-11-03 09:15:00.250', '2026-11-03 09:20:00.000', 1, 1, 1],
            [$row['TerminalID'], $row['FirstEntry'], $row['LastEntry'], (int)$row['OutOfLimits'],
                (int)$row['Approved'], (int)$row['Changed']]);
        $row = $this->records->find($plain->recordId());
        $this->assertSame([0, 0, 0], [(int)$row['OutOfLimits'], (int)$row['Approved'], (int)$row['Changed']]);
    }

    public function testKeysDifferingInCaseOrTrailingBlankStaySeparateRecords(): void
    {
        foreach (['HB;lot-a', 'HB;LOT-A', 'HB;lot-a '] as $key) {
            (new UploadRows($this->db, key: $key))->cell('@A1', '1');
        }
        UploadRows::refresh($this->db);
        $this->assertSame(3, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());
        $found = $this->records->page(RecordFilter::fromQuery(['key' => 'lot-a ']), null, null)['rows'];
        $this->assertSame(['HB;lot-a '], array_column($found, 'KeyDat'));
    }

    public function testKeysetPagesCoverEveryRecordOnceInOrder(): void
    {
        for ($i = 0; $i < 7; ++$i) {
            // two records share each time, so the id breaks ties
            (new UploadRows($this->db, key: "K;$i"))->cell('@A1', (string)$i)
                ->write(sprintf('2026-11-%02d 10:00:00.000', 10 + intdiv($i, 2)), '@A1', null, (string)$i);
        }
        UploadRows::refresh($this->db);
        foreach ([false => ['order' => 'desc'], true => ['order' => 'asc']] as $ascending => $query) {
            $seen = [];
            $at = null;
            $id = null;
            do {
                $page = $this->records->page(RecordFilter::fromQuery($query), $at, $id, 3);
                $this->assertLessThanOrEqual(3, count($page['rows']));
                array_push($seen, ...array_column($page['rows'], 'KeyDat'));
                [$at, $id] = [$page['next']['at'] ?? null, $page['next']['id'] ?? null];
            } while ($page['next'] !== null);
            $expected = array_map(static fn(int $i): string => "K;$i", range(0, 6));
            $this->assertSame($ascending ? $expected : array_reverse($expected), $seen);
        }
    }

    /** @return iterable<string, array{0: array, 1: list<string>}> */
    public static function filterCases(): iterable
    {
        yield 'document and version' => [['doc' => 'KS-1021', 'ver' => '3.2'], ['A;1', 'A;2']];
        yield 'document, any version' => [['doc' => 'KS-1021'], ['A;1', 'A;2', 'B;1']];
        yield 'terminal' => [['terminal' => 'T-02'], ['B;1', 'C;1']];
        yield 'worker' => [['worker' => '佐藤 花子'], ['A;2']];
        yield 'key text' => [['key' => ';1'], ['A;1', 'B;1', 'C;1']];
        yield 'date range' => [['from' => '2026-11-02', 'to' => '2026-11-03'], ['A;2', 'B;1']];
        yield 'flag' => [['out' => '1'], ['B;1']];
        yield 'percent is no wildcard' => [['key' => '%'], ['C;1']];
        yield 'SQL in a filter is a text' => [['doc' => "' OR '1'='1", 'key' => "x') OR 1=1 -- "], []];
        yield 'malformed date is left out' => [['to' => '2026-02-30'], ['A;1', 'A;2', 'B;1', 'C;1']];
    }

    /** @dataProvider filterCases */
    public function testFilters(array $query, array $expected): void
    {
        (new UploadRows($this->db, key: 'A;1'))->cell('@A1', '1', ['PsnEnt' => '山田 太郎'])
            ->write('2026-11-01 08:00:00.000', '@A1', null, '1');
        (new UploadRows($this->db, key: 'A;2'))->cell('@A1', '1', ['PsnEnt' => '佐藤 花子'])
            ->write('2026-11-02 08:00:00.000', '@A1', null, '1');
        (new UploadRows($this->db, ver: '3.3', key: 'B;1', terminal: 'T-02'))->cell('@A1', '9', ['ParamId' => 3])
            ->write('2026-11-03 23:59:59.000', '@A1', null, '9');
        (new UploadRows($this->db, doc: 'KS-2000', key: 'C;1%', terminal: 'T-02'))->cell('@A1', '1')
            ->write('2026-11-04 08:00:00.000', '@A1', null, '1');
        UploadRows::refresh($this->db);
        $filter = RecordFilter::fromQuery($query + ['order' => 'asc']);
        $keys = array_column($this->records->page($filter, null, null)['rows'], 'KeyDat');
        $this->assertSame($expected, array_map(static fn(string $k): string => rtrim($k, '%'), $keys));
        $this->assertSame(4, (int)$this->db->query('SELECT COUNT(*) FROM vmRecord')->fetchColumn());
    }

    public function testCellsTakeTheLastReceivedOfTwoTerminalsAndHistoryIsInOrder(): void
    {
        $first = (new UploadRows($this->db, terminal: 'T-01'))->cell('@A1', 'old')->cell('@B1', 'b');
        $this->db->exec('UPDATE vmDataUpload SET Received = Received - INTERVAL 1 HOUR');
        (new UploadRows($this->db, terminal: 'T-02'))->cell('@A1', 'new')
            ->write('2026-11-05 10:00:01.000', '@A1', 'old', 'new')
            ->write('2026-11-05 09:00:00.000', '@A1', null, 'old');
        $record = $this->records->find($first->recordId());
        $cells = $this->records->cells($record);
        $this->assertSame(['@A1' => 'new', '@B1' => 'b'], array_column($cells, 'Dat', 'Address'));
        $this->assertSame([null, 'old'], array_column($this->records->history($record), 'OldDat'));
    }
}
