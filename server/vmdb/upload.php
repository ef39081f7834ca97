<?php
// Receives a batch of records and history rows from a terminal and stores it in one
// transaction. Request (form fields): Key = STX {"terminal": ID} ETX, Value = STX
// {"records": [...], "audit": [...]} ETX. Answer: STX "C" ETX once the batch is committed,
// STX "E" ETX for anything else. A batch sent again replaces its own rows.
//
// The database comes from the environment: VMDB_HOST (127.0.0.1), VMDB_PORT (3306),
// VMDB_NAME (vmdb), VMDB_USER (velm), VMDB_PASSWORD (tiro).

declare(strict_types=1);

ini_set('display_errors', '0');
error_reporting(E_ALL);

const RECORD_TEXTS = ['DocID', 'DocVer', 'KeyDat', 'ScrnID', 'Address', 'CellType', 'Dsc', 'Dat',
    'DataDef', 'DataFmt', 'Param', 'DevID', 'PsnEnt', 'DateEnt', 'TimeEnt', 'RsnCode'];
const RECORD_NUMBERS = ['Cnt', 'RowNum', 'ColNum', 'RowCtrl', 'ParamId'];
const AUDIT_TEXTS = ['AuditID', 'DateAud', 'TimeAud', 'TerminalID', 'DocID', 'DocVer', 'KeyDat',
    'ScrnID', 'Address', 'OldDat', 'OldDataFmt', 'NewDat', 'NewDataFmt', 'Param', 'PsnEnt'];
const AUDIT_NUMBERS = ['Seq', 'Cnt', 'ParamId'];

function answer(string $code): void
{
    header('Content-Type: text/plain; charset=UTF-8');
    echo "\x02", $code, "\x03";
}

function env(string $name, string $default): string
{
    $value = getenv($name);
    return $value === false || $value === '' ? $default : $value;
}

// The JSON between STX and ETX of a form field; throws on anything else.
function framedJson(string $field): array
{
    $text = $_POST[$field] ?? null;
    if (!is_string($text) || strlen($text) < 2 || $text[0] !== "\x02" || substr($text, -1) !== "\x03") {
        throw new UnexpectedValueException("$field is not framed");
    }
    $value = json_decode(substr($text, 1, -1), true, 16, JSON_THROW_ON_ERROR);
    if (!is_array($value)) {
        throw new UnexpectedValueException("$field is not an object");
    }
    return $value;
}

// One row's values in column order, checked: texts must be texts, numbers integers.
function rowValues(mixed $row, array $texts, array $numbers): array
{
    if (!is_array($row)) {
        throw new UnexpectedValueException('a row is not an object');
    }
    $values = [];
    foreach ($texts as $column) {
        if (!isset($row[$column]) || !is_string($row[$column])) {
            throw new UnexpectedValueException("$column is not a text");
        }
        $values[$column] = $row[$column];
    }
    foreach ($numbers as $column) {
        if (!isset($row[$column]) || !is_int($row[$column])) {
            throw new UnexpectedValueException("$column is not a number");
        }
        $values[$column] = $row[$column];
    }
    return $values;
}

function upsertSql(string $table, array $columns, array $key): string
{
    $updates = [];
    foreach ($columns as $column) {
        if (!in_array($column, $key, true)) {
            $updates[] = "$column=VALUES($column)";
        }
    }
    return "INSERT INTO $table (" . implode(',', $columns) . ') VALUES ('
        . implode(',', array_fill(0, count($columns), '?')) . ') ON DUPLICATE KEY UPDATE '
        . implode(',', $updates);
}

function storeBatch(PDO $db, string $terminal, array $batch): void
{
    $records = $batch['records'] ?? [];
    $audit = $batch['audit'] ?? [];
    if (!is_array($records) || !is_array($audit)) {
        throw new UnexpectedValueException('records or audit is not a list');
    }
    $recordColumns = array_merge(['TerminalID'], RECORD_TEXTS, RECORD_NUMBERS);
    $storeRecord = $db->prepare(upsertSql('vmDataUpload', $recordColumns,
        ['TerminalID', 'DocID', 'DocVer', 'KeyDat', 'ScrnID', 'Address', 'Cnt']));
    $auditColumns = array_merge(['TerminalID', 'WriterID'],
        array_values(array_diff(AUDIT_TEXTS, ['TerminalID'])), AUDIT_NUMBERS);
    $storeAudit = $db->prepare(upsertSql('vmAuditUpload', $auditColumns, ['TerminalID', 'AuditID']));

    $db->beginTransaction();
    foreach ($records as $row) {
        $values = rowValues($row, RECORD_TEXTS, RECORD_NUMBERS);
        $storeRecord->execute(array_merge([$terminal], array_values($values)));
    }
    foreach ($audit as $row) {
        $values = rowValues($row, AUDIT_TEXTS, AUDIT_NUMBERS);
        $writer = $values['TerminalID'];
        unset($values['TerminalID']);
        $storeAudit->execute(array_merge([$terminal, $writer], array_values($values)));
    }
    $db->commit();
}

try {
    $key = framedJson('Key');
    $terminal = $key['terminal'] ?? null;
    if (!is_string($terminal) || $terminal === '') {
        throw new UnexpectedValueException('no terminal ID');
    }
    $batch = framedJson('Value');
    $dsn = sprintf('mysql:host=%s;port=%s;dbname=%s;charset=utf8mb4', env('VMDB_HOST', '127.0.0.1'),
        env('VMDB_PORT', '3306'), env('VMDB_NAME', 'vmdb'));
    $db = new PDO($dsn, env('VMDB_USER', 'velm'), env('VMDB_PASSWORD', 'tiro'), [
        PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
        PDO::ATTR_EMULATE_PREPARES => false,
    ]);
    storeBatch($db, $terminal, $batch);
    answer('C');
} catch (Throwable $error) {
    if (isset($db) && $db->inTransaction()) {
        $db->rollBack();
    }
    error_log('upload.php: ' . $error->getMessage());
    answer('E');
}
