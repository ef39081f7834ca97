<?php
// What the upload scripts share: the signed request of a known terminal, values that travel
// either as JSON texts or, when they are not UTF-8, as base64, and the answer codes.
//
// A request is a POST with the form fields "Key" (STX + JSON object + ETX, with "terminal" and
// "time", the terminal's clock in milliseconds), "Value" (STX + payload + ETX) and "Signature",
// the lower-case hex HMAC-SHA256 of Key followed by Value under the terminal's upload key.
// Answers, framed by STX and ETX:
//   "C"          everything was stored
//   "R" + JSON   stored except the rows listed with their reasons (upload.php)
//   "E"          the request is broken (or its body was dropped for its size): nothing stored
//   "A"          not accepted: unknown or disabled terminal, a wrong signature, a time outside
//                the window or not newer than the terminal's last request
//   "F"          the server failed (database): nothing stored, send again later

declare(strict_types=1);

require_once __DIR__ . '/exchange.php';

final class BrokenUpload extends Exception {}
final class RefusedTerminal extends Exception {}

function upload_setting(string $name, string $default): string
{
    $value = getenv($name);
    return $value === false || $value === '' ? $default : $value;
}

function upload_database(): PDO
{
    $dsn = sprintf('mysql:host=%s;port=%s;dbname=%s;charset=utf8mb4',
        upload_setting('VMDB_HOST', '127.0.0.1'), upload_setting('VMDB_PORT', '3306'),
        upload_setting('VMDB_NAME', 'vmdb'));
    return new PDO($dsn, upload_setting('VMDB_USER', 'velm'), upload_setting('VMDB_PASSWORD', 'tiro'), [
        PDO::ATTR_ERRMODE => PDO::ERRMODE_EXCEPTION,
        PDO::ATTR_EMULATE_PREPARES => false,
        // A value too long for its column is an error, never cut short in silence.
        PDO::MYSQL_ATTR_INIT_COMMAND => "SET SESSION sql_mode='STRICT_ALL_TABLES,NO_ENGINE_SUBSTITUTION'",
    ]);
}

// The text of a form field between its STX and its final ETX.
function upload_field(string $name): string
{
    $text = $_POST[$name] ?? null;
    if (!is_string($text) || strlen($text) < 2 || $text[0] !== STX || substr($text, -1) !== ETX) {
        throw new BrokenUpload("$name is missing or not framed");
    }
    return substr($text, 1, -1);
}

function upload_json(string $text): array
{
    try {
        $value = json_decode($text, true, 16, JSON_THROW_ON_ERROR | JSON_BIGINT_AS_STRING);
    } catch (JsonException $e) {
        throw new BrokenUpload('broken JSON: ' . $e->getMessage());
    }
    if (!is_array($value)) {
        throw new BrokenUpload('not a JSON object');
    }
    return $value;
}

// Runs a script body: whatever goes wrong ends in a framed answer, never in an error page.
// Reasons go to the error log; keys and signatures never do.
function upload_serve(callable $body): void
{
    set_error_handler(function (int $severity, string $message, string $file, int $line): bool {
        throw new ErrorException($message, 0, $severity, $file, $line);
    });
    try {
        answer($body());
    } catch (BrokenUpload $e) {
        error_log('upload: broken request: ' . $e->getMessage());
        answer('E');
    } catch (RefusedTerminal $e) {
        error_log('upload: refused: ' . $e->getMessage());
        answer('A');
    } catch (Throwable $e) {
        error_log('upload: ' . get_class($e) . ': ' . $e->getMessage());
        answer('F');
    }
}

// The signed request's key object after checking its terminal, time and signature. Throws
// BrokenUpload for a malformed request and RefusedTerminal for one that is not accepted.
function upload_verified_key(PDO $db): array
{
    $key = upload_json(upload_field('Key'));
    upload_field('Value');
    $terminal = $key['terminal'] ?? null;
    $time = $key['time'] ?? null;
    $signature = $_POST['Signature'] ?? null;
    if (!is_string($terminal) || $terminal === '' || !is_int($time) || !is_string($signature)) {
        throw new BrokenUpload('no terminal, time or signature');
    }
    $query = $db->prepare('SELECT TerminalID, UploadKey, Enabled FROM vmTerminal WHERE TerminalID = ?');
    $query->execute([$terminal]);
    $row = $query->fetch(PDO::FETCH_ASSOC);
    // The terminal table compares with padding: only the very same name counts.
    if ($row === false || $row['TerminalID'] !== $terminal || (int)$row['Enabled'] !== 1) {
        throw new RefusedTerminal("unknown or disabled terminal $terminal");
    }
    $expected = hash_hmac('sha256', $_POST['Key'] . $_POST['Value'], $row['UploadKey']);
    if (!hash_equals($expected, strtolower($signature))) {
        throw new RefusedTerminal("wrong signature from $terminal");
    }
    $window = (int)upload_setting('VMDB_UPLOAD_WINDOW', '300');
    if (abs(intdiv($time, 1000) - time()) > $window) {
        throw new RefusedTerminal("time of $terminal outside the window of $window s");
    }
    return $key;
}

// Records the request's time as the terminal's latest, inside the caller's transaction; a time
// not newer than the last one accepted is a replay.
function upload_claim_time(PDO $db, string $terminal, int $time): void
{
    $claim = $db->prepare('INSERT INTO vmUploadSeen (TerminalID, LastTime) VALUES (?, ?) '
        . 'ON DUPLICATE KEY UPDATE LastTime = IF(LastTime < VALUES(LastTime), VALUES(LastTime), LastTime)');
    $claim->execute([$terminal, $time]);
    if ($claim->rowCount() === 0) {
        throw new RefusedTerminal("replayed request from $terminal");
    }
}

// A value as sent: a JSON text, or {"b64": base64} for bytes that are not UTF-8.
function upload_bytes(mixed $value, string $column): ?string
{
    if ($value === null || is_string($value)) {
        return $value;
    }
    if (is_array($value) && count($value) === 1 && isset($value['b64']) && is_string($value['b64'])) {
        $bytes = base64_decode($value['b64'], true);
        if ($bytes !== false) {
            return $bytes;
        }
    }
    throw new UnexpectedValueException("$column is not a text");
}

// The SHA-256 of a record cell's whole key: every part as its length (4 bytes, big-endian; NULL
// is 0xFFFFFFFF) and its bytes, the count as its decimal digits.
function upload_row_key(array $parts): string
{
    $message = '';
    foreach ($parts as $part) {
        if ($part === null) {
            $message .= "\xFF\xFF\xFF\xFF";
        } else {
            $part = (string)$part;
            $message .= pack('N', strlen($part)) . $part;
        }
    }
    return hash('sha256', $message, true);
}
