<?php

declare(strict_types=1);

namespace Velmora\Console\Tests;

// Rows as the upload script stores them, for tests: record cells and history rows of one
// record. The console's triggers make the record's list row from them.
final class UploadRows
{
    private static int $audit = 0;

    public function __construct(
        private readonly \PDO $db,
        public readonly string $doc = 'KS-1021',
        public readonly string $ver = '3.2',
        public readonly string $key = 'BR100A;4211',
        public readonly string $terminal = 'T-01',
    ) {
    }

    public static function connect(): \PDO
    {
        return \Velmora\Console\Config::fromEnvironment()->connect();
    }

    public static function empty(\PDO $db): void
    {
        foreach (['vmDataUpload', 'vmAuditUpload', 'vmRecord', 'vmRecordDocument', 'vmPictureRef',
                     'vmPictureUpload', 'vmConsoleState'] as $table) {
            $db->exec("DELETE FROM $table");
        }
    }

    public function cell(string $address, string $value, array $more = []): self
    {
        $row = $more + ['ScrnID' => 'S01', 'Cnt' => 0, 'RowNum' => 0, 'ColNum' => 0, 'CellType' => 'N',
            'Dsc' => '', 'DataFmt' => $value, 'ParamId' => 0, 'Param' => '', 'PsnEnt' => ''];
        $this->db->prepare('INSERT INTO vmDataUpload (TerminalID, RowKey, DocID, DocVer, KeyDat, ScrnID, '
            . 'Address, Cnt, RowNum, ColNum, CellType, Dsc, Dat, DataFmt, ParamId, Param, PsnEnt) '
            . 'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON DUPLICATE KEY UPDATE '
            . 'Dat = VALUES(Dat), DataFmt = VALUES(DataFmt), ParamId = VALUES(ParamId), Param = VALUES(Param)')
            ->execute([$this->terminal,
                hash('sha256', implode("\0", [$this->doc, $this->ver, $this->key, $row['ScrnID'], $address, $row['Cnt']]), true),
                $this->doc, $this->ver, $this->key, $row['ScrnID'], $address, $row['Cnt'], $row['RowNum'],
                $row['ColNum'], $row['CellType'], $row['Dsc'], $value, $row['DataFmt'], $row['ParamId'],
                $row['Param'], $row['PsnEnt']]);
        return $this;
    }

    /** A history row; an approval (kind 4) names its approver as [code, name]. */
    public function write(string $when, string $address, ?string $old, string $new, int $kind = 0,
                          string $reason = '', string $person = '', array $approver = [null, null]): self
    {
        [$date, $time] = explode(' ', $when);
        $this->db->prepare('INSERT INTO vmAuditUpload (TerminalID, AuditID, Seq, DateAud, TimeAud, WriterID, '
            . 'DocID, DocVer, KeyDat, ScrnID, Address, Cnt, OldDat, NewDat, NewDataFmt, ParamId, Param, PsnEnt, '
            . 'ApproverCode, ApproverName) '
            . "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'S01', ?, 0, ?, ?, ?, ?, ?, ?, ?, ?)")
            ->execute([$this->terminal, 'audit-' . ++self::$audit, self::$audit, $date, $time, $this->terminal,
                $this->doc, $this->ver, $this->key, $address, $old, $new, $new, $kind, $reason, $person,
                $approver[0], $approver[1]]);
        return $this;
    }

    /** Takes the rows into the record list, as the pages do. */
    public static function refresh(\PDO $db): void
    {
        (new \Velmora\Console\Repository\RecordRefresh($db))->run();
    }

    public function recordId(): int
    {
        self::refresh($this->db);
        $select = $this->db->prepare('SELECT RecordID FROM vmRecord WHERE RecordKey = ?');
        $select->execute([\Velmora\Console\Repository\RecordRepository::recordKey($this->doc, $this->ver, $this->key)]);
        return (int)$select->fetchColumn();
    }
}
