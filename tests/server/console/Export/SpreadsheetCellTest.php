<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Export;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Export\CsvWriter;
use Velmora\Console\Export\SpreadsheetCell;

final class SpreadsheetCellTest extends TestCase
{
    /** @return iterable<string, array{0: string, 1: string}> */
    public static function csvCases(): iterable
    {
        yield 'formula' => ['=HYPERLINK("http://x","y")', '\'=HYPERLINK("http://x","y")'];
        yield 'at sign' => ['@SUM(A1:A9)', "'@SUM(A1:A9)"];
        yield 'plus' => ['+1+2', "'+1+2"];
        yield 'minus text' => ['-A1', "'-A1"];
        yield 'tab' => ["\t=1", "'\t=1"];
        yield 'carriage return' => ["\r=1", "'\r=1"];
        yield 'negative number stays' => ['-12.5', '-12.5'];
        yield 'number stays' => ['25.012', '25.012'];
        yield 'text stays' => ['合格', '合格'];
        yield 'empty stays' => ['', ''];
        yield 'equals later in the text' => ['a=b', 'a=b'];
    }

    /** @dataProvider csvCases */
    public function testCsvTextNeverStartsAFormula(string $value, string $expected): void
    {
        $this->assertSame($expected, SpreadsheetCell::csvText($value));
    }

    public function testOnlyPlainDecimalsAreNumbers(): void
    {
        foreach (['0', '25.012', '-0.5', '1200'] as $number) {
            $this->assertTrue(SpreadsheetCell::isNumber($number), $number);
        }
        foreach (['', '+1', '1e5', '0x10', '01', '1.', '.5', '1,000', '12 ', 'NaN'] as $text) {
            $this->assertFalse(SpreadsheetCell::isNumber($text), $text);
        }
    }

    public function testCsvFileHasBomQuotesAndCrlf(): void
    {
        $out = fopen('php://memory', 'w+b');
        $csv = new CsvWriter($out);
        $csv->row(['品番', 'a,b', "two\nlines", 'say "hi"', '=1+1', 3]);
        rewind($out);
        $this->assertSame("\xEF\xBB\xBF" . "品番,\"a,b\",\"two\nlines\",\"say \"\"hi\"\"\",'=1+1,3\r\n",
            stream_get_contents($out));
    }
}
