<?php

declare(strict_types=1);

namespace Velmora\Console\Http;

// A status, headers and a body: a text, or a function that writes the body (large exports are
// streamed row by row).
final class Response
{
    /** @param array<string, string> $headers */
    public function __construct(
        public readonly int $status,
        public array $headers,
        private readonly mixed $body,
    ) {
    }

    public static function html(string $html, int $status = 200): self
    {
        return new self($status, ['Content-Type' => 'text/html; charset=UTF-8'], $html);
    }

    public static function redirect(string $path): self
    {
        return new self(303, ['Location' => $path], '');
    }

    public static function download(string $type, string $fileName, callable $writer): self
    {
        return new self(200, [
            'Content-Type' => $type,
            'Content-Disposition' => "attachment; filename=\"$fileName\"",
        ], $writer);
    }

    public static function file(string $type, string $path, string $disposition = 'inline'): self
    {
        return new self(200, [
            'Content-Type' => $type,
            'Content-Length' => (string)filesize($path),
            'Content-Disposition' => $disposition,
        ], static function () use ($path): void {
            readfile($path);
        });
    }

    public function send(): void
    {
        http_response_code($this->status);
        foreach ($this->headers as $name => $value) {
            header("$name: $value");
        }
        if (is_callable($this->body)) {
            ($this->body)();
        } else {
            echo $this->body;
        }
    }

    public function body(): string
    {
        if (!is_callable($this->body)) {
            return (string)$this->body;
        }
        ob_start();
        ($this->body)();
        return (string)ob_get_clean();
    }
}
