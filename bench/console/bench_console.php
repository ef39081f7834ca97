<?php
// The console's record list against the bare SQL it needs, side by side: the first page of a
// filtered list built in-process as the console builds it (the refresh check and documents as
// a page finds them while pages are being shown, the list query, the template), the list query
// of the repository alone, and the bare list query through PDO, taking turns, repeated; prints
// the medians and, as the ratio, the whole page against the bare query.
//   php bench_console.php ROUNDS   (database from the VMDB_* settings)

declare(strict_types=1);

require dirname(__DIR__, 2) . '/server/console/src/bootstrap.php';

use Velmora\Console\Action\RecordListAction;
use Velmora\Console\Config;
use Velmora\Console\Context;
use Velmora\Console\Http\Request;
use Velmora\Console\Repository\RecordFilter;
use Velmora\Console\Repository\RecordRepository;
use Velmora\Console\Security\Session;
use Velmora\Console\View;

$rounds = (int)($argv[1] ?? 30);
// A half year of one document on one terminal: about 3,000 of the 250,000 records.
$from = date('Y-m-d', strtotime('-9 months'));
$to = date('Y-m-d', strtotime('-3 months'));
$query = ['doc' => 'KS-1003', 'ver' => '1.0', 'from' => $from, 'to' => $to, 'terminal' => 'T-07'];
$root = dirname(__DIR__, 2) . '/server/console';
$config = Config::fromEnvironment();
$_SESSION = [];
$context = new Context($config, new Session(), new View("$root/templates", require "$root/texts/ja.php",
    $config->cacheDir . '/twig'));
$context->user = ['UserID' => 1, 'Login' => 'bench', 'Name' => 'bench', 'Role' => 'viewer', 'Enabled' => 1];
$request = new Request('GET', '/', $query, []);
$db = $context->db();

// The bare query: what RecordRepository::page sends for this filter, written out.
$bare = $db->prepare('SELECT RecordID, DocID, DocVer, KeyDat, TerminalID, Worker, FirstEntry, LastEntry, '
    . 'OutOfLimits, Approved, Changed FROM vmRecord WHERE DocVerKey = ? '
    . 'AND LastEntry >= ? AND LastEntry < ? + INTERVAL 1 DAY AND TerminalID = ? '
    . 'ORDER BY LastEntry DESC, RecordID DESC LIMIT 51');
$bareValues = [RecordRepository::docVerKey('KS-1003', '1.0'), "$from 00:00:00", "$to 00:00:00", 'T-07'];
[$where] = RecordFilter::fromQuery($query)->conditions();

$records = new RecordRepository($db);
$filter = RecordFilter::fromQuery($query);
$sides = [
    'list' => static fn(): int => count($records->page($filter, null, null)['rows']),
    'sql' => static function () use ($bare, $bareValues): int {
        $bare->execute($bareValues);
        return count($bare->fetchAll());
    },
    'page' => static fn(): int => substr_count((new RecordListAction())($request, $context)->body(),
        'class="record-link"'),
];
$rows = array_map(static fn(callable $side): int => $side(), $sides); // warms each
if ($rows['list'] !== min(50, $rows['sql']) || $rows['page'] !== $rows['list']) {
    fwrite(STDERR, 'the sides disagree: ' . json_encode($rows) . "\n");
    exit(1);
}
$times = ['list' => [], 'sql' => [], 'page' => []];
for ($i = 0; $i < $rounds; ++$i) {
    $order = array_keys($sides);
    if ($i % 2 === 1) {
        $order = array_reverse($order);
    }
    foreach ($order as $side) {
        $start = hrtime(true);
        $sides[$side]();
        $times[$side][] = (hrtime(true) - $start) / 1e6;
    }
}
$median = static function (array $values): float {
    sort($values);
    return $values[intdiv(count($values), 2)];
};
$explain = $db->prepare('EXPLAIN ' . $bare->queryString);
$explain->execute($bareValues);
$plan = $explain->fetch();
printf("filter: %s (%d rows shown, index %s)\n", implode(' AND ', $where), $rows['list'], $plan['key'] ?? 'none');
printf("list query of the page:  %.2f ms, %.2f x the bare query (median of %d)\n", $median($times['list']),
    $median($times['list']) / $median($times['sql']), $rounds);
printf("whole first page:        %.2f ms (median of %d)\n", $median($times['page']), $rounds);
printf("bare list query:         %.2f ms (median of %d)\n", $median($times['sql']), $rounds);
printf("ratio: %.2f\n", $median($times['page']) / $median($times['sql']));
