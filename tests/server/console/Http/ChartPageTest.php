<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Http;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Quality\ProcessStats;
use Velmora\Console\Tests\ConsoleClient;
use Velmora\Console\Tests\UploadRows;

// The process chart page: a numeric cell's values across records, with the package's warning
// limits as the tolerance and the rules' breaches marked.
final class ChartPageTest extends TestCase
{
    public function testChartOfACellUsesThePackagesLimitsAndMarksBreaches(): void
    {
        $db = UploadRows::connect();
        UploadRows::empty($db);
        $values = [25.01, 24.99, 25.00, 25.02, 24.98, 25.01, 25.00, 24.99, 25.20, 25.01, 'n/a'];
        foreach ($values as $i => $value) {
            (new UploadRows($db, key: "BR100A;$i"))->cell('@A1', (string)$value, ['RowNum' => 3, 'ColNum' => 1])
                ->write(sprintf('2026-11-%02d 08:00:00.000', $i + 1), '@A1', null, (string)$value);
        }
        UploadRows::refresh($db);
        $body = ConsoleClient::forFixture()->signIn('guest')
            ->get('/chart?doc=KS-1021&ver=3.2&cell=S01+%40A1&from=2026-11-01&to=2026-11-30')->body;

        $numbers = array_slice($values, 0, 10);
        $stats = ProcessStats::limits($numbers);
        $c = ProcessStats::capability($stats['mean'], $stats['sigmaWithin'], $stats['sigmaOverall'], 24.95, 25.05);
        $this->assertStringContainsString('value="24.95"', $body); // the package's warning limits
        $this->assertStringContainsString('value="25.05"', $body);
        $this->assertMatchesRegularExpression('#<td id="cpk">' . preg_quote(number_format($c['cpk'], 3)) . '</td>#', $body);
        $this->assertMatchesRegularExpression('#<td id="ppk">' . preg_quote(number_format($c['ppk'], 3)) . '</td>#', $body);
        $this->assertSame(10, substr_count($body, '<circle '));
        $this->assertStringContainsString('#9: 規則1', $body); // 25.20 is beyond the control limits
        $this->assertStringContainsString('数値でない値（除外）: 1', $body);
    }
}
