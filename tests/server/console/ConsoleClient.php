<?php

declare(strict_types=1);

namespace Velmora\Console\Tests;

// A browser's part for action tests against the running console: a session cookie, the CSRF
// token of the last page, and status, headers and body of each answer. Redirects are not
// followed, so tests see them.
final class ConsoleClient
{
    public int $status = 0;
    /** @var array<string, string> lower-case name => value */
    public array $headers = [];
    public string $body = '';
    private string $cookie = '';

    public function __construct(private readonly string $base)
    {
    }

    public static function forFixture(): self
    {
        return new self('http://127.0.0.1:' . getenv('PORT'));
    }

    public function get(string $path): self
    {
        return $this->request('GET', $path, null);
    }

    /** Posts a form; the page's CSRF token is added unless the fields carry their own (or null). */
    public function post(string $path, array $fields, bool $withToken = true): self
    {
        if ($withToken && !array_key_exists('csrf', $fields)) {
            $fields['csrf'] = $this->csrfToken();
        }
        return $this->request('POST', $path, http_build_query($fields));
    }

    public function signIn(string $login, string $password = 'console-pass-1'): self
    {
        $this->get('/signin');
        return $this->post('/signin', ['login' => $login, 'password' => $password]);
    }

    public function csrfToken(): string
    {
        if (preg_match('/name="csrf" value="([0-9a-f]+)"/', $this->body, $m) !== 1) {
            $this->get('/signin');
            preg_match('/name="csrf" value="([0-9a-f]+)"/', $this->body, $m);
        }
        return $m[1] ?? '';
    }

    private function request(string $method, string $path, ?string $form): self
    {
        $headers = $this->cookie === '' ? [] : ["Cookie: {$this->cookie}"];
        if ($form !== null) {
            $headers[] = 'Content-Type: application/x-www-form-urlencoded';
        }
        $context = stream_context_create(['http' => [
            'method' => $method, 'header' => implode("\r\n", $headers), 'content' => $form ?? '',
            'ignore_errors' => true, 'follow_location' => 0, 'timeout' => 60,
        ]]);
        $this->body = (string)file_get_contents($this->base . $path, false, $context);
        $this->headers = [];
        foreach ($http_response_header as $i => $line) {
            if ($i === 0) {
                $this->status = (int)explode(' ', $line)[1];
                continue;
            }
            [$name, $value] = array_map('trim', explode(':', $line, 2)) + [1 => ''];
            $this->headers[strtolower($name)] = $value;
            if (strtolower($name) === 'set-cookie' && str_starts_with($value, 'velmora_console=')) {
                $this->cookie = explode(';', $value)[0];
            }
        }
        return $this;
    }
}
