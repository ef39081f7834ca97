<?php
// Receives one picture of a photo or note cell, signed like an upload (lib/upload.php).
// Key = STX {"terminal", "time", "sha256": lower-case hex, "bytes": size} ETX, Value = STX the
// picture in base64 ETX. The picture is stored once per content, whole or not at all: it is
// written to a temporary file beside its place, checked against its size and hash, and renamed.
// VMDB_PICTURE_DIR (outside the web root) holds the files, VMDB_PICTURE_MAX_BYTES bounds them.

declare(strict_types=1);

require __DIR__ . '/lib/upload.php';

function picture_path(string $folder, string $sha256): string
{
    return $folder . '/' . substr($sha256, 0, 2) . '/' . $sha256;
}

// Writes the bytes to a temporary file in the picture's folder and renames it into place.
function store_picture_file(string $path, string $bytes): void
{
    $folder = dirname($path);
    if (!is_dir($folder) && !mkdir($folder, 0750, true) && !is_dir($folder)) {
        throw new RuntimeException("cannot make $folder");
    }
    $temporary = tempnam($folder, '.part-');
    try {
        $file = fopen($temporary, 'wb');
        $written = fwrite($file, $bytes);
        $flushed = fflush($file) && fsync($file);
        fclose($file);
        if ($written !== strlen($bytes) || !$flushed) {
            throw new RuntimeException("cannot write $temporary");
        }
        if (!rename($temporary, $path)) {
            throw new RuntimeException("cannot rename $temporary");
        }
    } finally {
        if (file_exists($temporary)) {
            unlink($temporary);
        }
    }
}

upload_serve(function (): string {
    $folder = upload_setting('VMDB_PICTURE_DIR', '');
    if ($folder === '' || !is_dir($folder)) {
        throw new RuntimeException('VMDB_PICTURE_DIR is not a folder');
    }
    $db = upload_database();
    $key = upload_verified_key($db);
    $sha256 = $key['sha256'] ?? null;
    $size = $key['bytes'] ?? null;
    if (!is_string($sha256) || preg_match('/\A[0-9a-f]{64}\z/', $sha256) !== 1 || !is_int($size)) {
        throw new BrokenUpload('no sha256 or size');
    }
    $limit = (int)upload_setting('VMDB_PICTURE_MAX_BYTES', '5000000');
    if ($size < 0 || $size > $limit) {
        throw new BrokenUpload("picture of $size bytes over the bound of $limit");
    }
    $path = picture_path($folder, $sha256);
    if (!is_file($path)) {
        $bytes = base64_decode(upload_field('Value'), true);
        if ($bytes === false || strlen($bytes) !== $size || hash('sha256', $bytes) !== $sha256) {
            throw new BrokenUpload("picture $sha256 does not match its size or hash");
        }
        store_picture_file($path, $bytes);
    }
    $db->prepare('INSERT IGNORE INTO vmPictureUpload (Sha256, Bytes, TerminalID) VALUES (?, ?, ?)')
        ->execute([$sha256, $size, $key['terminal']]);
    return 'C';
});
