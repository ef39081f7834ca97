<?php

declare(strict_types=1);

namespace Velmora\Console\Repository;

// Keeps the record list (vmRecord, vmRecordDocument) up to date with the upload tables: each run
// takes the cells and history rows received since the last run and folds them into their
// records' rows: the terminal that sent last, the worker, first and last entry (the terminals'
// own times from the history rows, the upload time until those arrive), and the flags of
// values outside their limits, approvals and values changed after entry.
//
// Nothing runs on the upload path: uploads stay as fast as plain inserts. A run looks back a
// minute before the last run's start, so rows of an upload whose transaction was still open
// then are taken in; folding a row in twice changes nothing (least, greatest, or). Runs do not
// overlap (a named lock); the pages start one when the last is more than a few seconds old.
final class RecordRefresh
{
    public const DUE_SECONDS = 2;
    private const LOOK_BACK_SECONDS = 60;
    private const STATE = 'records-refreshed';

    public function __construct(private readonly \PDO $db)
    {
    }

    /** Refreshes unless the last run is recent. */
    public function ifDue(): void
    {
        $select = $this->db->prepare('SELECT Value > NOW(3) - INTERVAL ? SECOND FROM vmConsoleState WHERE Name = ?');
        $select->execute([self::DUE_SECONDS, self::STATE]);
        if ((int)$select->fetchColumn() !== 1) {
            $this->run();
        }
    }

    /**
     * With $everything, folds in every row however long ago it was received (rows loaded in bulk
     * with times of their own).
     * @return int the records whose list rows this run wrote (0 when another run held the lock)
     */
    public function run(bool $everything = false): int
    {
        if ((int)$this->db->query("SELECT GET_LOCK('vmRecordRefresh', 0)")->fetchColumn() !== 1) {
            return 0;
        }
        try {
            $started = (string)$this->db->query('SELECT NOW(3)')->fetchColumn();
            $select = $this->db->prepare('SELECT Value - INTERVAL ? SECOND FROM vmConsoleState WHERE Name = ?');
            $select->execute([self::LOOK_BACK_SECONDS, self::STATE]);
            $since = $select->fetchColumn();
            $since = $since === false || $everything ? '1970-01-01 00:00:01' : (string)$since;
            $count = $this->foldCells($since) + $this->foldWrites($since);
            $this->db->prepare('INSERT INTO vmConsoleState (Name, Value) VALUES (?, ?) '
                . 'ON DUPLICATE KEY UPDATE Value = VALUES(Value)')->execute([self::STATE, $started]);
            return $count;
        } finally {
            $this->db->query("SELECT RELEASE_LOCK('vmRecordRefresh')");
        }
    }

    private function foldCells(string $since): int
    {
        // The last terminal and the last worker named: the first of each record's rows newest first.
        $select = $this->db->prepare("SELECT DocID, DocVer, IFNULL(KeyDat, '') AS KeyDat, "
            . "SUBSTRING_INDEX(GROUP_CONCAT(TerminalID ORDER BY Received DESC SEPARATOR '\\n'), '\\n', 1) AS TerminalID, "
            . "IFNULL(SUBSTRING_INDEX(GROUP_CONCAT(NULLIF(PsnEnt, '') ORDER BY Received DESC SEPARATOR '\\n'), '\\n', 1), '') AS Worker, "
            . 'MIN(Received) AS FirstEntry, MAX(Received) AS LastEntry, MAX(ParamId IN (3, 4)) AS OutOfLimits, '
            . 'MAX(ParamId = 4) AS Approved FROM vmDataUpload WHERE Received >= ? GROUP BY DocID, DocVer, KeyDat');
        $select->execute([$since]);
        $rows = $select->fetchAll();
        $records = [];
        $documents = [];
        foreach ($rows as $r) {
            [$recordKey, $docKey, $docVerKey] = self::keys($r);
            $records[] = [$recordKey, $docKey, $docVerKey, $r['DocID'], $r['DocVer'], $r['KeyDat'],
                $r['TerminalID'], $r['Worker'], $r['FirstEntry'], $r['LastEntry'], $r['OutOfLimits'], $r['Approved']];
            $documents[$docVerKey] = [$docVerKey, $r['DocID'], $r['DocVer']];
        }
        $this->writeMany('INSERT INTO vmRecord (RecordKey, DocKey, DocVerKey, DocID, DocVer, KeyDat, '
            . 'TerminalID, Worker, FirstEntry, LastEntry, OutOfLimits, Approved)',
            '(?, ?, ?, ?, ?, ?, ?, LEFT(?, 255), ?, ?, ?, ?)', ' ON DUPLICATE KEY UPDATE '
            . 'TerminalID = VALUES(TerminalID), Worker = IF(VALUES(Worker) <> \'\', VALUES(Worker), Worker), '
            . 'FirstEntry = IF(EntryFromAudit, FirstEntry, LEAST(FirstEntry, VALUES(FirstEntry))), '
            . 'LastEntry = IF(EntryFromAudit, LastEntry, GREATEST(LastEntry, VALUES(LastEntry))), '
            . 'OutOfLimits = OutOfLimits OR VALUES(OutOfLimits), Approved = Approved OR VALUES(Approved)', $records);
        $this->writeDocuments($documents);
        return count($rows);
    }

    private function foldWrites(string $since): int
    {
        $select = $this->db->prepare("SELECT DocID, DocVer, IFNULL(KeyDat, '') AS KeyDat, "
            . "MIN(TRIM(CONCAT(DateAud, ' ', TimeAud))) AS FirstText, MAX(TRIM(CONCAT(DateAud, ' ', TimeAud))) AS LastText, "
            . "MAX(IFNULL(OldDat, '') <> '' AND OldDat <> IFNULL(NewDat, '')) AS Changed, "
            . "SUBSTRING_INDEX(GROUP_CONCAT(TerminalID ORDER BY Received DESC SEPARATOR '\\n'), '\\n', 1) AS TerminalID "
            . 'FROM vmAuditUpload WHERE Received >= ? '
            . "AND CONCAT(DateAud, ' ', TimeAud) REGEXP '^[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}(\\\\.[0-9]{1,6})?\$' "
            . 'GROUP BY DocID, DocVer, KeyDat');
        $select->execute([$since]);
        $rows = $select->fetchAll();
        $records = [];
        $documents = [];
        foreach ($rows as $r) {
            $first = self::time($r['FirstText']);
            $last = self::time($r['LastText']);
            if ($first === null || $last === null) {
                continue; // a time that is no date: the record keeps its upload times
            }
            [$recordKey, $docKey, $docVerKey] = self::keys($r);
            $records[] = [$recordKey, $docKey, $docVerKey, $r['DocID'], $r['DocVer'], $r['KeyDat'],
                $r['TerminalID'], $first, $last, $r['Changed']];
            $documents[$docVerKey] = [$docVerKey, $r['DocID'], $r['DocVer']];
        }
        $this->writeMany('INSERT INTO vmRecord (RecordKey, DocKey, DocVerKey, DocID, DocVer, KeyDat, '
            . 'TerminalID, FirstEntry, LastEntry, EntryFromAudit, Changed)', '(?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)',
            ' ON DUPLICATE KEY UPDATE '
            . 'FirstEntry = IF(EntryFromAudit, LEAST(FirstEntry, VALUES(FirstEntry)), VALUES(FirstEntry)), '
            . 'LastEntry = IF(EntryFromAudit, GREATEST(LastEntry, VALUES(LastEntry)), VALUES(LastEntry)), '
            . 'EntryFromAudit = 1, Changed = Changed OR VALUES(Changed)', $records);
        $this->writeDocuments($documents);
        $count = count($records);
        return $count;
    }

    /** A terminal's "yyyy-MM-dd HH:mm:ss.zzz" as a database time, or null when it is no real time. */
    private static function time(string $text): ?string
    {
        $parsed = \DateTimeImmutable::createFromFormat('!Y-m-d H:i:s.u', str_contains($text, '.') ? $text : "$text.0");
        $errors = \DateTimeImmutable::getLastErrors();
        if ($parsed === false || ($errors !== false && ($errors['warning_count'] > 0 || $errors['error_count'] > 0))) {
            return null;
        }
        return $parsed->format('Y-m-d H:i:s.v');
    }

    /** @return array{0: string, 1: string, 2: string} the record's, the document's and the version's hashes */
    private static function keys(array $r): array
    {
        $doc = (string)$r['DocID'];
        $ver = (string)$r['DocVer'];
        return [RecordRepository::recordKey($doc, $ver, (string)$r['KeyDat']), hash('sha256', $doc, true),
            RecordRepository::docVerKey($doc, $ver)];
    }

    /** Writes rows five hundred to a statement: a statement, and a commit, per 500 records. */
    private function writeMany(string $insert, string $placeholders, string $update, array $rows): void
    {
        foreach (array_chunk($rows, 500) as $chunk) {
            $sql = $insert . ' VALUES ' . implode(', ', array_fill(0, count($chunk), $placeholders)) . $update;
            $this->db->prepare($sql)->execute(array_merge(...$chunk));
        }
    }

    private function writeDocuments(array $documents): void
    {
        $this->writeMany('INSERT IGNORE INTO vmRecordDocument (DocVerKey, DocID, DocVer)', '(?, ?, ?)', '',
            array_values($documents));
    }
}
