<?php
// Receives a signed batch of records and history rows from a terminal (lib/upload.php has the
// request and the answers). Value = STX {"records": [...], "audit": [...]} ETX. Every row is
// stored or refused on its own: a refused row is named in the answer with its reason and never
// holds up the others. A batch sent again replaces its own rows.

declare(strict_types=1);

require __DIR__ . '/lib/upload.php';

// Columns in the order they are stored; texts are bytes, numbers integers. The first ones of
// a record make its key.
const RECORD_KEY = ['DocID', 'DocVer', 'KeyDat', 'ScrnID', 'Address', 'Cnt'];
const RECORD_TEXTS = ['DocID', 'DocVer', 'KeyDat', 'ScrnID', 'Address', 'CellType', 'Dsc', 'Dat',
    'DataDef', 'DataFmt', 'Param', 'DevID', 'PsnEnt', 'DateEnt', 'TimeEnt', 'RsnCode'];
const RECORD_NUMBERS = ['Cnt', 'RowNum', 'ColNum', 'RowCtrl', 'ParamId'];
const AUDIT_TEXTS = ['AuditID', 'DateAud', 'TimeAud', 'TerminalID', 'DocID', 'DocVer', 'KeyDat',
    'ScrnID', 'Address', 'OldDat', 'OldDataFmt', 'NewDat', 'NewDataFmt', 'Param', 'PsnEnt',
    'ApproverCode', 'ApproverName'];
const AUDIT_NUMBERS = ['Seq', 'Cnt', 'ParamId'];
// Columns that must hold a value, and the most bytes each column holds (BLOB, MEDIUMBLOB).
const REQUIRED = ['DocID', 'DocVer', 'ScrnID', 'Address', 'AuditID', 'DateAud', 'TimeAud',
    'TerminalID', 'Seq'];
const LONG_TEXTS = ['KeyDat', 'Dsc', 'Dat', 'DataDef', 'DataFmt', 'Param', 'OldDat', 'OldDataFmt',
    'NewDat', 'NewDataFmt'];
const ROWS_PER_STATEMENT = 250;
// The kind of entry of a photo or note record: its value is the picture's ID.
const PICTURE_PARAM_ID = 7;

final class RefusedRow extends Exception {}

function text_limit(string $column): int
{
    if ($column === 'AuditID') {
        return 64;
    }
    return in_array($column, LONG_TEXTS, true) ? 16777215 : 65535;
}

// One row's values by column, checked; throws RefusedRow with the reason.
function row_values(mixed $row, array $texts, array $numbers): array
{
    if (!is_array($row)) {
        throw new RefusedRow('行がオブジェクトではありません');
    }
    $values = [];
    foreach ($texts as $column) {
        try {
            $value = upload_bytes($row[$column] ?? null, $column);
        } catch (UnexpectedValueException $e) {
            throw new RefusedRow("列 $column がテキストではありません");
        }
        if ($value !== null && strlen($value) > text_limit($column)) {
            throw new RefusedRow(sprintf('列 %s が長すぎます（%d バイト、最大 %d）', $column,
                strlen($value), text_limit($column)));
        }
        $values[$column] = $value;
    }
    foreach ($numbers as $column) {
        $value = $row[$column] ?? null;
        if ($value !== null && !is_int($value)) {
            throw new RefusedRow("列 $column が整数ではありません");
        }
        $values[$column] = $value;
    }
    foreach (REQUIRED as $column) {
        if (array_key_exists($column, $values) && $values[$column] === null) {
            throw new RefusedRow("列 $column が空です");
        }
    }
    return $values;
}

function picture_of(array $row): ?string
{
    $picture = $row['Picture'] ?? null;
    if ($picture === null) {
        return null;
    }
    if (!is_string($picture) || preg_match('/\A[0-9a-f]{64}\z/', $picture) !== 1) {
        throw new RefusedRow('写真の SHA-256 が読めません');
    }
    return $picture;
}

// Multi-row upsert of rows that all have the given columns.
function upsert(PDO $db, string $table, array $columns, array $key, array $rows): void
{
    if (!$rows) {
        return;
    }
    $updates = [];
    foreach ($columns as $column) {
        if (!in_array($column, $key, true)) {
            $updates[] = "$column=VALUES($column)";
        }
    }
    $marks = '(' . implode(',', array_fill(0, count($columns), '?')) . ')';
    foreach (array_chunk($rows, ROWS_PER_STATEMENT) as $chunk) {
        $sql = "INSERT INTO $table (" . implode(',', $columns) . ') VALUES '
            . implode(',', array_fill(0, count($chunk), $marks))
            . ' ON DUPLICATE KEY UPDATE ' . implode(',', $updates);
        $values = [];
        foreach ($chunk as $row) {
            foreach ($row as $value) {
                $values[] = $value;
            }
        }
        $statement = $db->prepare($sql);
        foreach ($values as $i => $value) {
            $statement->bindValue($i + 1, $value, is_int($value) ? PDO::PARAM_INT
                : ($value === null ? PDO::PARAM_NULL : PDO::PARAM_LOB));
        }
        $statement->execute();
    }
}

// The rows of one list, parsed: [index => [stored values..., picture]] and refusals.
function parse_rows(array $list, array $texts, array $numbers, callable $shape): array
{
    $parsed = [];
    $refused = [];
    foreach ($list as $index => $row) {
        try {
            $parsed[$index] = $shape(row_values($row, $texts, $numbers), $row);
        } catch (RefusedRow $e) {
            $refused[] = [$index, $e->getMessage()];
        }
    }
    return [$parsed, $refused];
}

function record_shape(string $terminal): callable
{
    return function (array $values, array $row) use ($terminal): array {
        $key = array_map(fn($c) => $values[$c], RECORD_KEY);
        return ['row' => array_merge([$terminal, upload_row_key($key)], array_values($values)),
            'picture' => picture_of($row), 'photo' => $values['ParamId'] === PICTURE_PARAM_ID];
    };
}

function audit_shape(string $terminal): callable
{
    return function (array $values) use ($terminal): array {
        $writer = $values['TerminalID'];
        unset($values['TerminalID']);
        return ['row' => array_merge([$terminal, $writer], array_values($values))];
    };
}

// The pictures the records name, replaced with them; a photo or note record without one (its
// file was gone) names none.
function store_picture_refs(PDO $db, string $terminal, array $records): void
{
    $refs = [];
    $without = [];
    foreach ($records as $record) {
        if ($record['picture'] !== null) {
            $refs[] = [$terminal, $record['row'][1], $record['picture']];
        } elseif ($record['photo']) {
            $without[] = $record['row'][1];
        }
    }
    upsert($db, 'vmPictureRef', ['TerminalID', 'RowKey', 'Sha256'], ['TerminalID', 'RowKey'], $refs);
    foreach (array_chunk($without, ROWS_PER_STATEMENT) as $chunk) {
        $marks = implode(',', array_fill(0, count($chunk), '?'));
        $db->prepare("DELETE FROM vmPictureRef WHERE TerminalID = ? AND RowKey IN ($marks)")
            ->execute(array_merge([$terminal], $chunk));
    }
}

// A database error that belongs to one row's values (too long, out of range, a constraint)
// rather than to the server.
function is_row_error(PDOException $e): bool
{
    $state = (string)$e->getCode();
    return str_starts_with($state, '22') || str_starts_with($state, '23');
}

// Stores the rows; when the database refuses the statement for a value, stores them one by one
// to find the rows it refuses. Returns the refusals as [index, reason].
function store_rows(PDO $db, callable $store, array $rows): array
{
    $db->exec('SAVEPOINT all_rows');
    try {
        $store(array_values($rows));
        return [];
    } catch (PDOException $e) {
        if (!is_row_error($e)) {
            throw $e;
        }
        $db->exec('ROLLBACK TO SAVEPOINT all_rows');
    }
    $refused = [];
    foreach ($rows as $index => $row) {
        $db->exec('SAVEPOINT one_row');
        try {
            $store([$row]);
        } catch (PDOException $e) {
            if (!is_row_error($e)) {
                throw $e;
            }
            $db->exec('ROLLBACK TO SAVEPOINT one_row');
            $refused[] = [$index, 'データベースが受け付けません: ' . $e->errorInfo[2]];
        }
    }
    return $refused;
}

function store_batch(PDO $db, array $key, array $batch): string
{
    $records = $batch['records'] ?? [];
    $audit = $batch['audit'] ?? [];
    if (!is_array($records) || !is_array($audit) || !array_is_list($records) || !array_is_list($audit)) {
        throw new BrokenUpload('records or audit is not a list');
    }
    $terminal = $key['terminal'];
    [$recordRows, $refusedRecords] = parse_rows($records, RECORD_TEXTS, RECORD_NUMBERS,
        record_shape($terminal));
    [$auditRows, $refusedAudit] = parse_rows($audit, AUDIT_TEXTS, AUDIT_NUMBERS,
        audit_shape($terminal));
    $recordColumns = array_merge(['TerminalID', 'RowKey'], RECORD_TEXTS, RECORD_NUMBERS);
    $auditColumns = array_merge(['TerminalID', 'WriterID'],
        array_values(array_diff(AUDIT_TEXTS, ['TerminalID'])), AUDIT_NUMBERS);

    $db->beginTransaction();
    upload_claim_time($db, $terminal, $key['time']);
    $refusedRecords = array_merge($refusedRecords, store_rows($db,
        function (array $rows) use ($db, $recordColumns, $terminal) {
            upsert($db, 'vmDataUpload', $recordColumns, ['TerminalID', 'RowKey'],
                array_map(fn($r) => $r['row'], $rows));
            store_picture_refs($db, $terminal, $rows);
        }, $recordRows));
    $refusedAudit = array_merge($refusedAudit, store_rows($db,
        function (array $rows) use ($db, $auditColumns) {
            upsert($db, 'vmAuditUpload', $auditColumns, ['TerminalID', 'AuditID'],
                array_map(fn($r) => $r['row'], $rows));
        }, $auditRows));
    $db->commit();

    if (!$refusedRecords && !$refusedAudit) {
        return 'C';
    }
    return 'R' . json_encode(['records' => $refusedRecords, 'audit' => $refusedAudit],
        JSON_UNESCAPED_UNICODE | JSON_INVALID_UTF8_SUBSTITUTE);
}

upload_serve(function (): string {
    $db = upload_database();
    try {
        $key = upload_verified_key($db);
        return store_batch($db, $key, upload_json(upload_field('Value')));
    } finally {
        if ($db->inTransaction()) {
            $db->rollBack();
        }
    }
});
