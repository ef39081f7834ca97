<?php

declare(strict_types=1);

namespace Velmora\Console\Export;

// How a value a terminal sent goes into a spreadsheet: it is data, never a formula.
final class SpreadsheetCell
{
    // A plain decimal number (what the terminal's number cells store) stays a number.
    public static function isNumber(string $value): bool
    {
        return preg_match('/^-?(0|[1-9][0-9]{0,14})(\.[0-9]{1,15})?$/', $value) === 1;
    }

    // A text that a spreadsheet would read as a formula (it starts with =, +, -, @, TAB or CR)
    // gets a leading apostrophe, as the spreadsheet-injection guidance asks; numbers, negative
    // ones included, are left alone.
    public static function csvText(string $value): string
    {
        if ($value !== '' && strpbrk($value[0], "=+-@\t\r") !== false && !self::isNumber($value)) {
            return "'" . $value;
        }
        return $value;
    }
}
