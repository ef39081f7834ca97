<?php
// The request/answer contract of the terminal's server scripts.
//
// A request is a POST with two form fields, "Key" and "Value", each a list framed by the
// control characters STX (0x02) and ETX (0x03). A list holds pairs separated by ",", each pair
// "value:field" (the last ":" separates them). The answer is a payload framed the same way:
//   "E"  the request was broken (missing marks, an unknown field, no key)
//   "F"  the request was sound but failed on the server (database error, not approved)
//   "N"  a read found nothing
//   "C"  a write or delete was done
// A read answers one record per requested field, "field" TAB "value", records separated by
// BS (0x08). The terminal cuts records and fields by its list rule, where a blank, a TAB, a BS
// or a "|" ends an unquoted item: each value is quoted ("" for a quote), and so is each record
// around it, so a value with blanks, TAB, BS, "|", "~", quotes or line breaks arrives whole.
// STX and ETX cannot be quoted: a request that holds more than one of each is broken, and a
// stored value that holds one fails the read rather than end the answer early.

declare(strict_types=1);

ini_set('display_errors', '0');
error_reporting(E_ALL);

const STX = "\x02";
const ETX = "\x03";
const BS = "\x08";

final class BrokenRequest extends Exception {}

function answer(string $payload): void
{
    header('Content-Type: text/plain; charset=UTF-8');
    echo STX, $payload, ETX;
}

// Runs a script body; whatever goes wrong ends in a framed answer, never in an error page.
function serve(callable $body): void
{
    set_error_handler(function (int $severity, string $message, string $file, int $line): bool {
        throw new ErrorException($message, 0, $severity, $file, $line);
    });
    try {
        answer($body());
    } catch (BrokenRequest $e) {
        answer('E');
    } catch (Throwable $e) {
        error_log('vmdb: ' . $e->getMessage());
        answer('F');
    }
}

// The text of a framed form field, without its marks.
function framed_field(string $name): string
{
    $text = $_POST[$name] ?? null;
    if (!is_string($text))
        throw new BrokenRequest("no $name");
    $start = strpos($text, STX);
    $end = strpos($text, ETX);
    if ($start === false || $end === false || $end < $start)
        throw new BrokenRequest("$name is not framed");
    // A value with a mark of its own would end the list early and send the rest nowhere.
    if (substr_count($text, STX) !== 1 || substr_count($text, ETX) !== 1)
        throw new BrokenRequest("$name holds a framing mark inside");
    return substr($text, $start + 1, $end - $start - 1);
}

// The pairs of a framed field as [value, field] lists; empty items are skipped.
function framed_pairs(string $name): array
{
    $pairs = [];
    foreach (explode(',', framed_field($name)) as $item) {
        $item = trim($item);
        if ($item === '')
            continue;
        $colon = strrpos($item, ':');
        if ($colon === false)
            throw new BrokenRequest("pair without field: $item");
        $pairs[] = [substr($item, 0, $colon), trim(substr($item, $colon + 1))];
    }
    return $pairs;
}

function database(): PDO
{
    static $pdo = null;
    if ($pdo === null) {
        $setting = function (string $name, string $fallback): string {
            $value = getenv($name);
            return $value === false || $value === '' ? $fallback : $value;
        };
        $dsn = sprintf('mysql:host=%s;port=%s;dbname=%s;charset=utf8mb4',
            $setting('VMDB_HOST', '127.0.0.1'), $setting('VMDB_PORT', '3306'),
            $setting('VMDB_NAME', 'vmdb'));
        $pdo = new PDO($dsn, $setting('VMDB_USER', 'velm'), $setting('VMDB_PASSWORD', 'tiro'), [
            PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
            PDO::ATTR_EMULATE_PREPARES => false,
        ]);
    }
    return $pdo;
}

// The columns of a table of this database; a field of a request must be one of them.
function table_columns(string $table): array
{
    static $columns = [];
    if (!isset($columns[$table])) {
        $query = database()->prepare('SELECT COLUMN_NAME FROM information_schema.COLUMNS '
            . 'WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ?');
        $query->execute([$table]);
        $columns[$table] = $query->fetchAll(PDO::FETCH_COLUMN);
    }
    return $columns[$table];
}

// A checked field name, quoted for SQL.
function column(string $table, string $field): string
{
    if (!in_array($field, table_columns($table), true))
        throw new BrokenRequest("unknown field $field");
    return '`' . $field . '`';
}

// "WHERE a = ? AND b = ?" and its values for the key pairs; a request without a key is broken.
function key_condition(string $table, array $keys): array
{
    if (!$keys)
        throw new BrokenRequest('no key');
    $terms = [];
    $values = [];
    foreach ($keys as [$value, $field]) {
        $terms[] = column($table, $field) . ' = ?';
        $values[] = $value;
    }
    return [' WHERE ' . implode(' AND ', $terms), $values];
}

// The columns of a table's primary key, in key order: what names one record.
function record_key_columns(string $table): array
{
    $query = database()->prepare('SELECT COLUMN_NAME FROM information_schema.STATISTICS '
        . "WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = ? AND INDEX_NAME = 'PRIMARY' "
        . 'ORDER BY SEQ_IN_INDEX');
    $query->execute([$table]);
    return $query->fetchAll(PDO::FETCH_COLUMN);
}

// The key condition of a request that names exactly one record: every column of the record key
// once, none with an empty value, and no other column. Anything less could match many records.
function record_key_condition(string $table, array $keys): array
{
    $wanted = record_key_columns($table);
    if (!$wanted)
        throw new BrokenRequest("$table has no record key");
    $given = [];
    foreach ($keys as [$value, $field]) {
        if (!in_array($field, $wanted, true))
            throw new BrokenRequest("$field is not a column of the record key");
        if (isset($given[$field]))
            throw new BrokenRequest("$field given twice");
        if ($value === '')
            throw new BrokenRequest("empty value for $field");
        $given[$field] = true;
    }
    $missing = array_diff($wanted, array_keys($given));
    if ($missing)
        throw new BrokenRequest('record key without ' . implode(', ', $missing));
    return key_condition($table, $keys);
}

// A value quoted for the answer; a value with a framing mark cannot travel in one.
function quoted(?string $value): string
{
    $value ??= '';
    if (strpbrk($value, STX . ETX) !== false)
        throw new RuntimeException('a stored value holds STX or ETX');
    return '"' . str_replace('"', '""', $value) . '"';
}

function serve_read(string $table): void
{
    serve(function () use ($table): string {
        [$where, $values] = key_condition($table, framed_pairs('Key'));
        $fields = array_map(fn($pair) => $pair[1], framed_pairs('Value'));
        if (!$fields)
            throw new BrokenRequest('nothing to read');
        $columns = implode(', ', array_map(fn($f) => column($table, $f), $fields));
        $query = database()->prepare("SELECT $columns FROM `$table`$where LIMIT 1");
        $query->execute($values);
        $row = $query->fetch(PDO::FETCH_NUM);
        if ($row === false)
            return 'N';
        $records = [];
        foreach ($fields as $i => $field)
            $records[] = quoted($field . "\t" . quoted($row[$i] === null ? '' : (string)$row[$i]));
        return implode(BS, $records);
    });
}

function serve_write(string $table): void
{
    serve(function () use ($table): string {
        $pairs = array_merge(framed_pairs('Key'), framed_pairs('Value'));
        key_condition($table, framed_pairs('Key'));
        $columns = [];
        $values = [];
        foreach ($pairs as [$value, $field]) {
            $columns[] = column($table, $field);
            $values[] = $value;
        }
        $updates = implode(', ', array_map(fn($c) => "$c = VALUES($c)", $columns));
        $marks = implode(', ', array_fill(0, count($columns), '?'));
        $sql = "INSERT INTO `$table` (" . implode(', ', $columns) . ") VALUES ($marks)"
            . " ON DUPLICATE KEY UPDATE $updates";
        database()->prepare($sql)->execute($values);
        return 'C';
    });
}

function serve_delete(string $table): void
{
    serve(function () use ($table): string {
        [$where, $values] = record_key_condition($table, framed_pairs('Key'));
        database()->prepare("DELETE FROM `$table`$where")->execute($values);
        return 'C';
    });
}
