<?php
// The comparison of the fleet test: the same rows the terminals upload, inserted straight into
// copies of the upload tables through PDO, one multi-row INSERT per table and batch, each batch
// in one transaction.
//   php bare-insert.php PORT TERMINAL FILE   (FILE: one JSON batch a line, as the terminal sends)

declare(strict_types=1);

[, $port, $terminal, $file] = $argv;
$db = new PDO("mysql:host=127.0.0.1;port=$port;dbname=vmdb;charset=utf8mb4", 'app', 'app', [
    PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
    PDO::ATTR_EMULATE_PREPARES => false,
]);

function insert(PDO $db, string $table, array $columns, array $rows): void
{
    if (!$rows) {
        return;
    }
    $marks = '(' . implode(',', array_fill(0, count($columns), '?')) . ')';
    $sql = "INSERT INTO $table (" . implode(',', $columns) . ') VALUES '
        . implode(',', array_fill(0, count($rows), $marks));
    $db->prepare($sql)->execute(array_merge(...$rows));
}

$recordColumns = ['DocID', 'DocVer', 'KeyDat', 'ScrnID', 'Address', 'Cnt', 'RowNum', 'ColNum',
    'RowCtrl', 'CellType', 'Dsc', 'Dat', 'DataDef', 'DataFmt', 'ParamId', 'Param', 'DevID',
    'PsnEnt', 'DateEnt', 'TimeEnt', 'RsnCode'];
$auditColumns = ['Seq', 'AuditID', 'DateAud', 'TimeAud', 'TerminalID', 'DocID', 'DocVer',
    'KeyDat', 'ScrnID', 'Address', 'Cnt', 'OldDat', 'OldDataFmt', 'NewDat', 'NewDataFmt',
    'ParamId', 'Param', 'PsnEnt', 'ApproverCode', 'ApproverName'];
foreach (file($file, FILE_IGNORE_NEW_LINES | FILE_SKIP_EMPTY_LINES) as $line) {
    $batch = json_decode($line, true, 16, JSON_THROW_ON_ERROR);
    $records = [];
    foreach ($batch['records'] as $row) {
        $key = hash('sha256', implode("\0", [$row['DocID'], $row['DocVer'], $row['KeyDat'],
            $row['ScrnID'], $row['Address'], $row['Cnt']]), true);
        $records[] = array_merge([$terminal, $key], array_map(fn($c) => $row[$c], $recordColumns));
    }
    $audit = [];
    foreach ($batch['audit'] as $row) {
        $audit[] = array_merge([$terminal], array_map(fn($c) => $row[$c], $auditColumns));
    }
    $db->beginTransaction();
    insert($db, 'vmDataBare', array_merge(['TerminalID', 'RowKey'], $recordColumns), $records);
    insert($db, 'vmAuditBare', array_merge(['TerminalID'],
        array_map(fn($c) => $c === 'TerminalID' ? 'WriterID' : $c, $auditColumns)), $audit);
    $db->commit();
}
