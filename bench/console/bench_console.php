<?php
// The console's record list against the bare SQL it needs, side by side: the first page of a
// filtered list (the whole page: the refresh check, the list query, the documents of the
// filter, the template) and
// the list query alone through PDO, taking turns, repeated; prints the medians and the ratio.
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

$page = static function () use ($request, $context): int {
    $response = (new RecordListAction())($request, $context);
    return substr_count($response->body(), 'class="record-link"');
};
$sql = static function () use ($bare, $bareValues): int {
    $bare->execute($bareValues);
    return count($bare->fetchAll());
};
$rows = [$page(), $sql()]; // warm both
if ($rows[0] !== min(50, $rows[1])) {
    fwrite(STDERR, "the page shows {$rows[0]} records, the query finds {$rows[1]}\n");
    exit(1);
}
$times = ['page' => [], 'sql' => []];
for ($i = 0; $i < $rounds; ++$i) {
    foreach ($i % 2 === 0 ? ['page', 'sql'] : ['sql', 'page'] as $side) {
        $start = hrtime(true);
        $side === 'page' ? $page() : $sql();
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
printf("filter: %s (%d rows shown, index %s)\n", implode(' AND ', $where), $rows[0], $plan['key'] ?? 'none');
printf("first page, whole: %.2f ms (median of %d)\n", $median($times['page']), $rounds);
printf("bare list query:   %.2f ms (median of %d)\n", $median($times['sql']), $rounds);
printf("ratio: %.2f\n", $median($times['page']) / $median($times['sql']));
