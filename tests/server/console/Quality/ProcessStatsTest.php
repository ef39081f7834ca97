<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Quality;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Quality\ProcessStats;

// Figures worked out by hand from the textbook formulas (d2 = 1.128 for moving ranges of two,
// A2 = 1.023 and d2 = 1.693 for subgroups of three).
final class ProcessStatsTest extends TestCase
{
    public function testIndividualsChartAndCapability(): void
    {
        $stats = ProcessStats::limits([10.0, 12.0, 11.0, 13.0, 12.0]);
        // mean 11.6; moving ranges 2, 1, 2, 1 -> 1.5; sigma 1.5 / 1.128 = 1.329787
        $this->assertEqualsWithDelta(11.6, $stats['centre'], 1e-9);
        $this->assertEqualsWithDelta(1.5, $stats['rangeCentre'], 1e-9);
        $this->assertEqualsWithDelta(1.329787, $stats['sigmaWithin'], 1e-6);
        $this->assertEqualsWithDelta(15.589362, $stats['ucl'], 1e-6);
        $this->assertEqualsWithDelta(7.610638, $stats['lcl'], 1e-6);
        $this->assertEqualsWithDelta(3.267 * 1.5, $stats['rangeUcl'], 1e-9);
        // squared deviations 5.2 over 4 -> sample sd sqrt(1.3)
        $this->assertEqualsWithDelta(1.140175, $stats['sigmaOverall'], 1e-6);

        $c = ProcessStats::capability($stats['mean'], $stats['sigmaWithin'], $stats['sigmaOverall'], 8.0, 16.0);
        $this->assertEqualsWithDelta(1.002667, $c['cp'], 1e-6);  // 8 / (6 * 1.329787)
        $this->assertEqualsWithDelta(0.902400, $c['cpk'], 1e-6); // 3.6 / (3 * 1.329787)
        $this->assertEqualsWithDelta(1.169411, $c['pp'], 1e-6);  // 8 / (6 * 1.140175)
        $this->assertEqualsWithDelta(1.052470, $c['ppk'], 1e-6); // 3.6 / (3 * 1.140175)
    }

    public function testXbarRChartLeavesAnIncompleteSubgroupOut(): void
    {
        $stats = ProcessStats::limits([1.0, 2.0, 3.0, 2.0, 3.0, 4.0, 3.0, 4.0, 5.0, 99.0], 3);
        $this->assertSame([2.0, 3.0, 4.0], $stats['points']);
        $this->assertSame(9, $stats['n']);
        $this->assertEqualsWithDelta(3.0, $stats['centre'], 1e-9);
        $this->assertEqualsWithDelta(2.0, $stats['rangeCentre'], 1e-9);
        $this->assertEqualsWithDelta(5.046, $stats['ucl'], 1e-9);
        $this->assertEqualsWithDelta(0.954, $stats['lcl'], 1e-9);
        $this->assertEqualsWithDelta(2.0 / 1.693, $stats['sigmaWithin'], 1e-9);
        $this->assertEqualsWithDelta(2.574 * 2.0, $stats['rangeUcl'], 1e-9);
    }

    /** @return iterable<string, array{0: array, 1: ?float, 2: ?float, 3: array}> */
    public static function capabilityCases(): iterable
    {
        yield 'upper limit only' => [[10.0, 1.0, 1.0], null, 13.0, ['cp' => null, 'cpk' => 1.0, 'pp' => null, 'ppk' => 1.0]];
        yield 'lower limit only' => [[10.0, 2.0, 1.0], 4.0, null, ['cp' => null, 'cpk' => 1.0, 'pp' => null, 'ppk' => 2.0]];
        yield 'no spread' => [[10.0, 0.0, 0.0], 4.0, 16.0, ['cp' => null, 'cpk' => null, 'pp' => null, 'ppk' => null]];
        yield 'mean outside the limits' => [[20.0, 1.0, 1.0], 4.0, 16.0, ['cp' => 2.0, 'cpk' => -4 / 3, 'pp' => 2.0, 'ppk' => -4 / 3]];
    }

    /** @dataProvider capabilityCases */
    public function testCapabilityWithOneLimitOrNoSpread(array $process, ?float $lsl, ?float $usl, array $expected): void
    {
        $c = ProcessStats::capability($process[0], $process[1], $process[2], $lsl, $usl);
        foreach ($expected as $name => $value) {
            $value === null ? $this->assertNull($c[$name], $name) : $this->assertEqualsWithDelta($value, $c[$name], 1e-9, $name);
        }
    }

    /** @return iterable<string, array{0: list<float>, 1: array<int, list<int>>}> */
    public static function nelsonCases(): iterable
    {
        yield 'calm process breaks nothing' => [[0.5, -0.5, 0.2, -0.3, 0.1, 0.4, -0.2, -0.6, 0.3], []];
        yield 'rule 1: beyond three sigma either side' => [[0.0, 3.2, 0.0, -3.5], [1 => [1], 3 => [1]]];
        yield 'rule 2: the ninth point on one side' => [array_fill(0, 9, 0.5), [8 => [2]]];
        yield 'rule 2: a point on the centre ends the run' => [[0.5, 0.5, 0.5, 0.5, 0.0, 0.5, 0.5, 0.5, 0.5], []];
        yield 'rule 3: six rising' => [[-1.0, -0.6, -0.2, 0.1, 0.2, 0.9], [5 => [3]]];
        yield 'rule 3: six falling, after a flat step' => [[0.0, 0.0, 1.0, 0.6, 0.2, -0.1, -0.2, -0.9], [7 => [3]]];
        yield 'rule 4: fourteen alternating' => [[1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0], [13 => [4]]];
        yield 'rule 4: thirteen are not enough' => [[1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0], []];
    }

    /** @dataProvider nelsonCases */
    public function testNelsonRules(array $points, array $expected): void
    {
        $this->assertSame($expected, ProcessStats::nelson($points, 0.0, 1.0));
    }

    public function testHistogramSpansValuesAndLimits(): void
    {
        $bins = ProcessStats::histogram([2.0, 3.0, 3.0, 4.0, 4.0, 4.0, 5.0, 6.0], 0.0, 8.0);
        $this->assertCount(4, $bins); // Sturges: ceil(log2 8) + 1
        $this->assertSame(0.0, $bins[0]['from']);
        $this->assertSame(8.0, $bins[3]['to']);
        $this->assertSame([0, 3, 4, 1], array_column($bins, 'count')); // [0,2) [2,4) [4,6) [6,8]
    }
}
