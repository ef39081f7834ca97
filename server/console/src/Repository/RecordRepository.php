<?php

declare(strict_types=1);

namespace Velmora\Console\Repository;

// The records (vmRecord) and their cells and history (the upload tables).
final class RecordRepository
{
    public const PAGE_ROWS = 50;
    private const LIST_COLUMNS = 'RecordID, DocID, DocVer, KeyDat, TerminalID, Worker, '
        . 'FirstEntry, LastEntry, OutOfLimits, Approved, Changed';

    public function __construct(private readonly \PDO $db)
    {
    }

    // The keys of a record's list row: hashes of its document, version and record key, each
    // text led by its length so no two different triples share one.
    public static function recordKey(string $docId, string $docVer, string $key): string
    {
        return hash('sha256', strlen($docId) . ':' . $docId . strlen($docVer) . ':' . $docVer . $key, true);
    }

    public static function docVerKey(string $docId, string $docVer): string
    {
        return hash('sha256', strlen($docId) . ':' . $docId . $docVer, true);
    }

    /**
     * One page of the list, newest last entry first (or oldest with an ascending filter), after
     * the record at the cursor (its last entry and id) when one is given: keyset paging, so a
     * page costs the same however deep it is. Returns the rows and the cursor of the next page
     * (null on the last page).
     * @return array{rows: list<array>, next: ?array{at: string, id: int}}
     */
    public function page(RecordFilter $filter, ?string $afterAt, ?int $afterId,
                         int $pageRows = self::PAGE_ROWS): array
    {
        [$where, $values] = $filter->conditions();
        $direction = $filter->ascending ? 'ASC' : 'DESC';
        $compare = $filter->ascending ? '>' : '<';
        if ($afterAt !== null && $afterId !== null) {
            $where[] = "(LastEntry $compare ? OR (LastEntry = ? AND RecordID $compare ?))";
            array_push($values, $afterAt, $afterAt, $afterId);
        }
        $sql = 'SELECT ' . self::LIST_COLUMNS . ' FROM vmRecord'
            . ($where === [] ? '' : ' WHERE ' . implode(' AND ', $where))
            . " ORDER BY LastEntry $direction, RecordID $direction LIMIT " . ($pageRows + 1);
        $select = $this->db->prepare($sql);
        $select->execute($values);
        $rows = $select->fetchAll();
        $next = null;
        if (count($rows) > $pageRows) {
            array_pop($rows);
            $last = $rows[count($rows) - 1];
            $next = ['at' => (string)$last['LastEntry'], 'id' => (int)$last['RecordID']];
        }
        return ['rows' => $rows, 'next' => $next];
    }

    /**
     * Every record of the filter, one at a time, read page by page (exports): memory stays that
     * of one page, and the connection is free for other queries between records.
     */
    public function each(RecordFilter $filter, int $pageRows = 500): \Generator
    {
        $at = null;
        $id = null;
        do {
            $page = $this->page($filter, $at, $id, $pageRows);
            yield from $page['rows'];
            $at = $page['next']['at'] ?? null;
            $id = $page['next']['id'] ?? null;
        } while ($page['next'] !== null);
    }

    public function find(int $id): ?array
    {
        $select = $this->db->prepare('SELECT ' . self::LIST_COLUMNS . ' FROM vmRecord WHERE RecordID = ?');
        $select->execute([$id]);
        $row = $select->fetch();
        return $row === false ? null : $row;
    }

    /**
     * The record's cells as the terminals stored them: where two terminals sent the same cell,
     * the one received last; in the order the terminal reads a record back.
     */
    public function cells(array $record): array
    {
        $select = $this->db->prepare('SELECT TerminalID, RowKey, ScrnID, Address, Cnt, RowNum, '
            . 'ColNum, CellType, Dsc, Dat, DataDef, DataFmt, ParamId, Param, PsnEnt, RsnCode, '
            . 'Received FROM vmDataUpload WHERE DocID = ? AND DocVer = ? AND KeyDat = ? '
            . 'ORDER BY Received, TerminalID');
        $select->execute([$record['DocID'], $record['DocVer'], $record['KeyDat']]);
        $cells = [];
        foreach ($select->fetchAll() as $row) {
            $cells[$row['ScrnID'] . "\0" . $row['Address'] . "\0" . $row['Cnt']] = $row;
        }
        uasort($cells, static fn(array $a, array $b): int =>
            [$a['ScrnID'], $a['Address'], (int)$a['Cnt']] <=> [$b['ScrnID'], $b['Address'], (int)$b['Cnt']]);
        return array_values($cells);
    }

    /** The record's writes, oldest first; an approval names its approver (NULL on other rows). */
    public function history(array $record): array
    {
        $select = $this->db->prepare('SELECT DateAud, TimeAud, TerminalID, WriterID, ScrnID, '
            . 'Address, Cnt, OldDat, OldDataFmt, NewDat, NewDataFmt, ParamId, Param, PsnEnt, '
            . 'ApproverCode, ApproverName '
            . 'FROM vmAuditUpload WHERE DocID = ? AND DocVer = ? AND KeyDat = ? '
            . 'ORDER BY DateAud, TimeAud, Seq');
        $select->execute([$record['DocID'], $record['DocVer'], $record['KeyDat']]);
        return $select->fetchAll();
    }

    /** The SHA-256 of the picture a cell of the record names, when one was uploaded. */
    public function pictureOf(array $record, string $sha256): bool
    {
        $select = $this->db->prepare('SELECT 1 FROM vmPictureRef p JOIN vmDataUpload d '
            . 'ON d.TerminalID = p.TerminalID AND d.RowKey = p.RowKey '
            . 'WHERE d.DocID = ? AND d.DocVer = ? AND d.KeyDat = ? AND p.Sha256 = ? LIMIT 1');
        $select->execute([$record['DocID'], $record['DocVer'], $record['KeyDat'], $sha256]);
        return $select->fetchColumn() !== false;
    }

    /** Photo ID => SHA-256 of the record's picture cells that have an uploaded picture. */
    public function pictures(array $record): array
    {
        $select = $this->db->prepare('SELECT d.Dat, p.Sha256 FROM vmPictureRef p JOIN vmDataUpload d '
            . 'ON d.TerminalID = p.TerminalID AND d.RowKey = p.RowKey '
            . 'WHERE d.DocID = ? AND d.DocVer = ? AND d.KeyDat = ?');
        $select->execute([$record['DocID'], $record['DocVer'], $record['KeyDat']]);
        $pictures = [];
        foreach ($select->fetchAll() as $row) {
            $pictures[(string)$row['Dat']] = $row['Sha256'];
        }
        return $pictures;
    }

    /** The documents and versions that have records, for the filter's choices. */
    public function documents(): array
    {
        // Sorted here: an ORDER BY on the byte columns would make MariaDB sort in a table on disk.
        $documents = $this->db->query('SELECT DocID, DocVer FROM vmRecordDocument LIMIT 1000')->fetchAll();
        usort($documents, static fn(array $a, array $b): int =>
            [(string)$a['DocID'], (string)$a['DocVer']] <=> [(string)$b['DocID'], (string)$b['DocVer']]);
        return $documents;
    }

    /** The cells of a document (of one version, or of any when none is given) that hold values. */
    public function documentCells(string $docId, string $docVer): array
    {
        $select = $this->db->prepare('SELECT ScrnID, Address, MAX(Dsc) AS Dsc FROM vmDataUpload '
            . "WHERE DocID = ? AND (? = '' OR DocVer = ?) GROUP BY ScrnID, Address "
            . 'ORDER BY ScrnID, Address LIMIT 2000');
        $select->execute([$docId, $docVer, $docVer]);
        return $select->fetchAll();
    }

    /**
     * The values of one cell in the records whose last entry lies in the range, in the order of
     * their first entry.
     */
    public function cellValues(string $docId, string $docVer, string $screen, string $address,
                               string $from, string $to): array
    {
        $select = $this->db->prepare('SELECT r.RecordID, r.KeyDat, r.FirstEntry, d.Dat '
            . 'FROM vmDataUpload d JOIN vmRecord r ON r.RecordKey = UNHEX(SHA2(CONCAT(LENGTH(d.DocID), '
            . "':', d.DocID, LENGTH(d.DocVer), ':', d.DocVer, IFNULL(d.KeyDat, '')), 256)) "
            . 'WHERE d.DocID = ? AND d.DocVer = ? AND d.ScrnID = ? AND d.Address = ? '
            . 'AND r.LastEntry >= ? AND r.LastEntry < ? + INTERVAL 1 DAY '
            . 'ORDER BY r.FirstEntry, r.RecordID, d.Cnt');
        $select->execute([$docId, $docVer, $screen, $address, "$from 00:00:00", "$to 00:00:00"]);
        $values = [];
        foreach ($select->fetchAll() as $row) {
            $values[(int)$row['RecordID']] = $row; // the highest count of a record stays
        }
        return array_values($values);
    }
}
