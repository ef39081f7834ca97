<?php

declare(strict_types=1);

namespace Velmora\Console\Quality;

// Control limits and capability of a measurement: an individuals chart (moving ranges of two)
// or an X-bar and R chart of subgroups, Cp/Cpk from the within-subgroup sigma, Pp/Ppk from the
// overall sample standard deviation, the points that break the Western Electric (Nelson) rules
// 1 to 4, and a histogram.
final class ProcessStats
{
    // Control chart constants by subgroup size: d2, A2, D3, D4.
    private const CONSTANTS = [
        2 => [1.128, 1.880, 0.0, 3.267],
        3 => [1.693, 1.023, 0.0, 2.574],
        4 => [2.059, 0.729, 0.0, 2.282],
        5 => [2.326, 0.577, 0.0, 2.114],
        6 => [2.534, 0.483, 0.0, 2.004],
        7 => [2.704, 0.419, 0.076, 1.924],
        8 => [2.847, 0.373, 0.136, 1.864],
        9 => [2.970, 0.337, 0.184, 1.816],
        10 => [3.078, 0.308, 0.223, 1.777],
    ];

    /**
     * @param list<float> $values in time order
     * @param int $subgroup 1 for individuals, 2..10 for X-bar and R (an incomplete last subgroup
     *        is left out)
     * @return array{points: list<float>, centre: float, ucl: float, lcl: float, sigmaWithin: float,
     *   sigmaOverall: float, mean: float, ranges: list<float>, rangeCentre: float, rangeUcl: float,
     *   rangeLcl: float, n: int}
     */
    public static function limits(array $values, int $subgroup = 1): array
    {
        if ($subgroup !== 1 && !isset(self::CONSTANTS[$subgroup])) {
            throw new \InvalidArgumentException('subgroup size must be 1 to 10');
        }
        $n = count($values);
        $mean = $n > 0 ? array_sum($values) / $n : 0.0;
        $sigmaOverall = self::sampleSd($values, $mean);
        if ($subgroup === 1) {
            $ranges = [];
            for ($i = 1; $i < $n; ++$i) {
                $ranges[] = abs($values[$i] - $values[$i - 1]);
            }
            $mrBar = $ranges === [] ? 0.0 : array_sum($ranges) / count($ranges);
            [$d2, , $d3, $d4] = self::CONSTANTS[2];
            $sigma = $mrBar / $d2;
            return [
                'points' => $values, 'centre' => $mean, 'ucl' => $mean + 3 * $sigma,
                'lcl' => $mean - 3 * $sigma, 'sigmaWithin' => $sigma, 'sigmaOverall' => $sigmaOverall,
                'mean' => $mean, 'ranges' => $ranges, 'rangeCentre' => $mrBar,
                'rangeUcl' => $d4 * $mrBar, 'rangeLcl' => $d3 * $mrBar, 'n' => $n,
            ];
        }
        $means = [];
        $ranges = [];
        $used = [];
        foreach (array_chunk($values, $subgroup) as $group) {
            if (count($group) < $subgroup) {
                break;
            }
            $means[] = array_sum($group) / $subgroup;
            $ranges[] = max($group) - min($group);
            array_push($used, ...$group);
        }
        [$d2, $a2, $d3, $d4] = self::CONSTANTS[$subgroup];
        $grand = $means === [] ? 0.0 : array_sum($means) / count($means);
        $rBar = $ranges === [] ? 0.0 : array_sum($ranges) / count($ranges);
        $usedMean = $used === [] ? 0.0 : array_sum($used) / count($used);
        return [
            'points' => $means, 'centre' => $grand, 'ucl' => $grand + $a2 * $rBar,
            'lcl' => $grand - $a2 * $rBar, 'sigmaWithin' => $rBar / $d2,
            'sigmaOverall' => self::sampleSd($used, $usedMean), 'mean' => $usedMean,
            'ranges' => $ranges, 'rangeCentre' => $rBar, 'rangeUcl' => $d4 * $rBar,
            'rangeLcl' => $d3 * $rBar, 'n' => count($used),
        ];
    }

    /**
     * Cp and Pp need both limits; Cpk and Ppk take the nearer of the limits given. Null where a
     * figure cannot be had (no limit, or no spread).
     * @return array{cp: ?float, cpk: ?float, pp: ?float, ppk: ?float}
     */
    public static function capability(float $mean, float $sigmaWithin, float $sigmaOverall,
                                      ?float $lsl, ?float $usl): array
    {
        $index = static function (float $sigma) use ($mean, $lsl, $usl): array {
            if ($sigma <= 0.0 || ($lsl === null && $usl === null)) {
                return [null, null];
            }
            $both = $lsl !== null && $usl !== null ? ($usl - $lsl) / (6 * $sigma) : null;
            $sides = [];
            if ($usl !== null) {
                $sides[] = ($usl - $mean) / (3 * $sigma);
            }
            if ($lsl !== null) {
                $sides[] = ($mean - $lsl) / (3 * $sigma);
            }
            return [$both, min($sides)];
        };
        [$cp, $cpk] = $index($sigmaWithin);
        [$pp, $ppk] = $index($sigmaOverall);
        return ['cp' => $cp, 'cpk' => $cpk, 'pp' => $pp, 'ppk' => $ppk];
    }

    /**
     * The rules each point breaks (the point that completes a run is marked):
     * 1 beyond 3 sigma; 2 nine in a row on one side of the centre; 3 six in a row steadily
     * rising or falling; 4 fourteen in a row alternating up and down.
     * @param list<float> $points
     * @return array<int, list<int>> point index => rule numbers
     */
    public static function nelson(array $points, float $centre, float $sigma): array
    {
        $broken = [];
        $mark = static function (int $i, int $rule) use (&$broken): void {
            $broken[$i][] = $rule;
        };
        $n = count($points);
        $side = 0;
        $sideRun = 0;
        $trend = 0;
        $trendRun = 1;
        $alternating = 1;
        for ($i = 0; $i < $n; ++$i) {
            $x = $points[$i];
            if ($sigma > 0 && abs($x - $centre) > 3 * $sigma) {
                $mark($i, 1);
            }
            $s = $x > $centre ? 1 : ($x < $centre ? -1 : 0);
            $sideRun = $s !== 0 && $s === $side ? $sideRun + 1 : ($s !== 0 ? 1 : 0);
            $side = $s;
            if ($sideRun >= 9) {
                $mark($i, 2);
            }
            if ($i > 0) {
                $step = $x > $points[$i - 1] ? 1 : ($x < $points[$i - 1] ? -1 : 0);
                $trendRun = $step !== 0 && $step === $trend ? $trendRun + 1 : ($step !== 0 ? 2 : 1);
                $alternating = $step !== 0 && $step === -$trend ? $alternating + 1 : ($step !== 0 ? 2 : 1);
                $trend = $step;
                if ($trendRun >= 6) {
                    $mark($i, 3);
                }
                if ($alternating >= 14) {
                    $mark($i, 4);
                }
            }
        }
        return $broken;
    }

    /**
     * Equal-width bins (Sturges' count) spanning the values and the given limits.
     * @return list<array{from: float, to: float, count: int}>
     */
    public static function histogram(array $values, ?float $lsl = null, ?float $usl = null): array
    {
        if ($values === []) {
            return [];
        }
        $bins = (int)ceil(log(count($values), 2)) + 1;
        $low = min(array_merge($values, array_filter([$lsl], 'is_float')));
        $high = max(array_merge($values, array_filter([$usl], 'is_float')));
        if ($high <= $low) {
            return [['from' => $low, 'to' => $high, 'count' => count($values)]];
        }
        $width = ($high - $low) / $bins;
        $histogram = [];
        for ($b = 0; $b < $bins; ++$b) {
            $histogram[] = ['from' => $low + $b * $width, 'to' => $low + ($b + 1) * $width, 'count' => 0];
        }
        foreach ($values as $v) {
            $b = min($bins - 1, (int)floor(($v - $low) / $width));
            ++$histogram[$b]['count'];
        }
        return $histogram;
    }

    private static function sampleSd(array $values, float $mean): float
    {
        $n = count($values);
        if ($n < 2) {
            return 0.0;
        }
        $sum = 0.0;
        foreach ($values as $v) {
            $sum += ($v - $mean) ** 2;
        }
        return sqrt($sum / ($n - 1));
    }
}
