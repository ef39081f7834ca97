<?php

declare(strict_types=1);

namespace Velmora\Console\Tests\Http;

use PHPUnit\Framework\TestCase;
use Velmora\Console\Tests\ConsoleClient;
use Velmora\Console\Tests\UploadRows;

// The console as a browser meets it (php -S with the front controller): roles, CSRF, headers,
// escaping, the picture handler and the exports.
final class ConsoleHttpTest extends TestCase
{
    private static int $record;
    private const SCRIPT = '<script>alert("x")</script>';
    private const PICTURE = "\x89PNG\r\n\x1a\n a note";

    public static function setUpBeforeClass(): void
    {
        $db = UploadRows::connect();
        UploadRows::empty($db);
        $rows = (new UploadRows($db, key: 'BR100A;4211'))
            ->cell('@HINBAN', 'BR100A', ['CellType' => 'C', 'ColNum' => 1])
            ->cell('@A1', '25.012', ['RowNum' => 3, 'ColNum' => 1, 'DataFmt' => '25.01'])
            ->cell('@BIKO', self::SCRIPT, ['RowNum' => 1, 'ColNum' => 7, 'CellType' => 'M'])
            ->cell('@KENSASHA', '=HYPERLINK("http://evil.example","x")', ['ColNum' => 7, 'CellType' => 'J'])
            ->cell('@KOTEI', '@SUM(A1:A2)', ['RowNum' => 1, 'ColNum' => 1, 'CellType' => 'L'])
            ->write('2026-11-05 09:00:00.000', '@A1', null, '25.3')
            ->write('2026-11-05 09:01:00.000', '@A1', '25.3', '25.012', 4, '再測定済み', '佐藤',
                ['S001', '高橋 <誠>']);
        self::$record = $rows->recordId(); // the rows are in the record list from here on
        $sha = hash('sha256', self::PICTURE);
        $db->prepare('INSERT INTO vmPictureRef (TerminalID, RowKey, Sha256) SELECT TerminalID, RowKey, ? '
            . "FROM vmDataUpload WHERE Address = '@A1'")->execute([$sha]);
        $dir = getenv('VMDB_PICTURE_DIR') . '/' . substr($sha, 0, 2);
        @mkdir($dir, 0700, true);
        file_put_contents("$dir/$sha", self::PICTURE);
    }

    public function testEveryAnswerCarriesTheSecurityHeaders(): void
    {
        foreach (['/signin', '/', '/no-such-page'] as $path) {
            $client = ConsoleClient::forFixture()->get($path);
            $this->assertStringContainsString("script-src 'self'", $client->headers['content-security-policy'] ?? '', $path);
            $this->assertStringNotContainsString('unsafe-inline', $client->headers['content-security-policy'], $path);
            $this->assertSame('DENY', $client->headers['x-frame-options'] ?? '', $path);
        }
        $signin = ConsoleClient::forFixture()->get('/signin');
        $this->assertStringNotContainsString('<script>', preg_replace('#<script src="/console.js" defer></script>#', '', $signin->body));
    }

    public function testSignInSetsAStrictCookieAndRefusesAWrongPassword(): void
    {
        $client = ConsoleClient::forFixture();
        $client->get('/');
        $this->assertSame([303, '/signin?next=%2F'], [$client->status, $client->headers['location']]);
        $client->signIn('guest', 'wrong');
        $this->assertSame(401, $client->status);
        $client->signIn('guest');
        $this->assertSame([303, '/'], [$client->status, $client->headers['location']]);
        $this->assertSame(200, $client->get('/')->status);
    }

    public function testSignInGoesOnlyToAPathOfTheConsole(): void
    {
        foreach (['//evil.example/', 'https://evil.example/', '/\\evil.example'] as $next) {
            $client = ConsoleClient::forFixture();
            $client->get('/signin?next=' . rawurlencode($next));
            $client->post('/signin?next=' . rawurlencode($next), ['login' => 'guest', 'password' => 'console-pass-1']);
            $this->assertSame('/', $client->headers['location'], $next);
        }
    }

    /** @return iterable<string, array{0: string, 1: string, 2: int}> */
    public static function roleCases(): iterable
    {
        yield 'viewer sees records' => ['guest', '/', 200];
        yield 'viewer cannot export' => ['guest', '/export/records.csv', 403];
        yield 'viewer cannot reach users' => ['guest', '/admin/users', 403];
        yield 'supervisor exports' => ['chief', '/export/records.csv', 200];
        yield 'supervisor cannot reach terminals' => ['chief', '/admin/terminals', 403];
        yield 'administrator reaches terminals' => ['admin', '/admin/terminals', 200];
    }

    /** @dataProvider roleCases */
    public function testRoles(string $login, string $path, int $status): void
    {
        $this->assertSame($status, ConsoleClient::forFixture()->signIn($login)->get($path)->status);
    }

    public function testAViewerCannotPostAnAdministratorsAction(): void
    {
        $client = ConsoleClient::forFixture()->signIn('guest');
        $client->get('/');
        $client->post('/admin/users', ['login' => 'test-sneak', 'password' => 'long-enough-pw', 'role' => 'administrator']);
        $this->assertSame(403, $client->status);
        $this->assertFalse($this->userExists('test-sneak'));
    }

    public function testAChangeWithoutItsCsrfTokenIsRefused(): void
    {
        $client = ConsoleClient::forFixture()->signIn('admin');
        foreach ([[], ['csrf' => ''], ['csrf' => str_repeat('0', 64)]] as $token) {
            $client->post('/admin/users', $token + ['login' => 'test-csrf', 'password' => 'long-enough-pw',
                'role' => 'viewer'], false);
            $this->assertSame(403, $client->status);
        }
        $this->assertFalse($this->userExists('test-csrf'));
        $client->get('/admin/users');
        $client->post('/admin/users', ['login' => 'test-csrf', 'password' => 'long-enough-pw', 'role' => 'viewer']);
        $this->assertSame(303, $client->status);
        $this->assertTrue($this->userExists('test-csrf'));
    }

    public function testATerminalsKeyIsShownOnceAndStored(): void
    {
        $client = ConsoleClient::forFixture()->signIn('admin');
        $client->get('/admin/terminals');
        $client->post('/admin/terminals', ['terminal' => 'T-99', 'name' => '第2ライン', 'action' => 'register']);
        $page = $client->get('/admin/terminals')->body;
        $this->assertSame(1, preg_match('#<code>([0-9a-f]{64})</code>#', $page, $m));
        $stored = UploadRows::connect()->query("SELECT HEX(UploadKey) FROM vmTerminal WHERE TerminalID = 'T-99'")->fetchColumn();
        $this->assertSame(strtoupper($m[1]), $stored);
        $this->assertStringNotContainsString($m[1], $client->get('/admin/terminals')->body);
        $client->post('/admin/terminals', ['terminal' => '../etc', 'action' => 'register']);
        $this->assertSame(400, $client->status);
    }

    public function testAStoredScriptShowsAsText(): void
    {
        $client = ConsoleClient::forFixture()->signIn('guest');
        foreach (['/record?id=' . self::$record, '/record/history?id=' . self::$record . '&address=%40BIKO'] as $path) {
            $body = $client->get($path)->body;
            $this->assertSame(200, $client->status, $path);
            $this->assertStringNotContainsString(self::SCRIPT, $body, $path);
        }
        $this->assertStringContainsString(htmlspecialchars(self::SCRIPT), $client->get('/record?id=' . self::$record)->body);
        $filtered = $client->get('/?key=' . rawurlencode('"><script>x</script>'))->body;
        $this->assertStringNotContainsString('"><script>x</script>', $filtered);
    }

    public function testHistoryAndItsCsvShowApprovalWithApproverAndReason(): void
    {
        $client = ConsoleClient::forFixture()->signIn('chief');
        $body = $client->get('/record/history?id=' . self::$record)->body;
        $this->assertMatchesRegularExpression('#<tr class="approval">.*25\.3.*25\.012.*規格外（承認）.*<td>佐藤</td>\s*'
            . '<td class="approver">高橋 &lt;誠&gt; \(S001\)</td>\s*<td>再測定済み</td>#s', $body);
        $this->assertMatchesRegularExpression('#<tr>\s*<td>2026-11-05 09:00:00.000</td>(?:(?!</tr>).)*<td class="approver"></td>#s', $body);

        $csv = $client->get('/export/history.csv?id=' . self::$record)->body;
        $rows = array_map('str_getcsv', explode("\r\n", trim(substr($csv, 3))));
        $this->assertSame(['入力者', '承認者', '承認者コード', '理由'], array_slice($rows[0], 7));
        $this->assertSame(['', '', '', ''], array_slice($rows[1], 7));
        $this->assertSame(['佐藤', '高橋 <誠>', 'S001', '再測定済み'], array_slice($rows[2], 7));
    }

    public function testPicturesOnlyByAHashTheRecordNames(): void
    {
        $client = ConsoleClient::forFixture()->signIn('guest');
        $sha = hash('sha256', self::PICTURE);
        $this->assertSame(self::PICTURE, $client->get('/record/picture?id=' . self::$record . "&sha=$sha")->body);
        $this->assertSame('image/png', $client->headers['content-type']);
        foreach ([hash('sha256', 'other'), '../../../etc/passwd', strtoupper($sha), "$sha/.."] as $bad) {
            $client->get('/record/picture?id=' . self::$record . '&sha=' . rawurlencode($bad));
            $this->assertSame(404, $client->status, $bad);
        }
    }

    public function testExportsKeepFormulasAsText(): void
    {
        $client = ConsoleClient::forFixture()->signIn('chief');
        $csv = $client->get('/export/values.csv?doc=KS-1021&ver=3.2')->body;
        $this->assertStringStartsWith("\xEF\xBB\xBF", $csv);
        $this->assertStringContainsString(',"\'=HYPERLINK(""http://evil.example"",""x"")"', $csv);
        $this->assertStringContainsString(",'@SUM(A1:A2)", $csv);
        $this->assertStringContainsString(',25.012', $csv);

        $xlsx = $client->get('/export/values.xlsx?doc=KS-1021&ver=3.2')->body;
        $file = tempnam(sys_get_temp_dir(), 'xlsx');
        file_put_contents($file, $xlsx);
        $sheet = (string)shell_exec('unzip -p ' . escapeshellarg($file) . ' xl/worksheets/sheet1.xml');
        unlink($file);
        $this->assertStringNotContainsString('<f>', $sheet);
        $this->assertStringContainsString('<is><t>=HYPERLINK("http://evil.example","x")</t></is>', $sheet);
        $this->assertStringContainsString('<is><t>@SUM(A1:A2)</t></is>', $sheet);
        $this->assertStringContainsString('<c r="F2"><v>25.012</v></c>', $sheet);
        // the version is a name, not a number: 3.10 must not become 3.1
        $this->assertStringContainsString('<c r="B2" t="inlineStr"><is><t>3.2</t></is></c>', $sheet);
    }

    private function userExists(string $login): bool
    {
        $select = UploadRows::connect()->prepare('SELECT 1 FROM vmConsoleUser WHERE Login = ?');
        $select->execute([$login]);
        return $select->fetchColumn() !== false;
    }
}
