<?php

declare(strict_types=1);

namespace Velmora\Console\Export;

// CSV for spreadsheets: UTF-8 with a byte-order mark (so Excel reads Japanese right), CRLF line
// ends, every field quoted where it must be, and every value made safe from formula injection.
final class CsvWriter
{
    /** @var resource */
    private $out;

    /** @param resource $out */
    public function __construct($out)
    {
        $this->out = $out;
        fwrite($this->out, "\xEF\xBB\xBF");
    }

    /** @param list<string|int|float|null> $fields */
    public function row(array $fields): void
    {
        $line = [];
        foreach ($fields as $field) {
            $text = SpreadsheetCell::csvText((string)$field);
            $line[] = preg_match('/[",\r\n]/', $text) === 1
                ? '"' . str_replace('"', '""', $text) . '"'
                : $text;
        }
        fwrite($this->out, implode(',', $line) . "\r\n");
    }
}
