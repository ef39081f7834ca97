<?php

declare(strict_types=1);

namespace Velmora\Console\Quality;

// Coordinates of the control chart and the histogram for an SVG drawn by the template: the
// points, the centre and control lines, the tolerance limits, marked points.
final class ChartPicture
{
    public const WIDTH = 900;
    public const HEIGHT = 320;
    private const PAD = 40;

    /**
     * @param list<float> $points
     * @param array<int, list<int>> $broken point index => rules broken
     */
    public static function control(array $points, float $centre, float $ucl, float $lcl,
                                   ?float $lsl, ?float $usl, array $broken): array
    {
        $all = array_merge($points, [$ucl, $lcl], array_filter([$lsl, $usl], 'is_float'));
        $low = min($all);
        $high = max($all);
        $span = $high > $low ? $high - $low : 1.0;
        $low -= $span * 0.05;
        $high += $span * 0.05;
        $y = static fn(float $v): float => round(self::HEIGHT - self::PAD
            - ($v - $low) / ($high - $low) * (self::HEIGHT - 2 * self::PAD), 1);
        $count = max(1, count($points) - 1);
        $x = static fn(int $i): float => round(self::PAD + $i * (self::WIDTH - 2 * self::PAD) / $count, 1);
        $dots = [];
        foreach ($points as $i => $v) {
            $dots[] = ['x' => $x($i), 'y' => $y($v), 'value' => $v, 'rules' => $broken[$i] ?? []];
        }
        $lines = [
            ['y' => $y($centre), 'kind' => 'centre', 'value' => $centre],
            ['y' => $y($ucl), 'kind' => 'control', 'value' => $ucl],
            ['y' => $y($lcl), 'kind' => 'control', 'value' => $lcl],
        ];
        foreach ([$lsl, $usl] as $limit) {
            if ($limit !== null) {
                $lines[] = ['y' => $y($limit), 'kind' => 'tolerance', 'value' => $limit];
            }
        }
        $path = implode(' ', array_map(static fn(array $d): string => $d['x'] . ',' . $d['y'], $dots));
        return ['width' => self::WIDTH, 'height' => self::HEIGHT, 'left' => self::PAD,
            'right' => self::WIDTH - self::PAD, 'dots' => $dots, 'lines' => $lines, 'path' => $path];
    }

    /** @param list<array{from: float, to: float, count: int}> $bins */
    public static function histogram(array $bins, ?float $lsl, ?float $usl): array
    {
        if ($bins === []) {
            return ['width' => self::WIDTH, 'height' => self::HEIGHT, 'bars' => [], 'limits' => []];
        }
        $low = $bins[0]['from'];
        $high = $bins[count($bins) - 1]['to'];
        $span = $high > $low ? $high - $low : 1.0;
        $most = max(1, max(array_column($bins, 'count')));
        $x = static fn(float $v): float => round(self::PAD + ($v - $low) / $span * (self::WIDTH - 2 * self::PAD), 1);
        $bars = [];
        foreach ($bins as $bin) {
            $height = round($bin['count'] / $most * (self::HEIGHT - 2 * self::PAD), 1);
            $bars[] = ['x' => $x($bin['from']), 'width' => max(1.0, $x($bin['to']) - $x($bin['from']) - 1),
                'y' => self::HEIGHT - self::PAD - $height, 'height' => $height, 'count' => $bin['count'],
                'from' => $bin['from'], 'to' => $bin['to']];
        }
        $limits = [];
        foreach ([$lsl, $usl] as $limit) {
            if ($limit !== null && $limit >= $low && $limit <= $high) {
                $limits[] = ['x' => $x($limit), 'value' => $limit];
            }
        }
        return ['width' => self::WIDTH, 'height' => self::HEIGHT, 'bars' => $bars, 'limits' => $limits,
            'base' => self::HEIGHT - self::PAD];
    }
}
